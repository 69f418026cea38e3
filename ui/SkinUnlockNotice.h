// The game screen's word when play unlocks a skin: a short message that fades in and out, and a badge on
// the shop button (with the button's spoken name saying so) until the shop is opened.
#pragma once

#include <string>

#include "platform/Component.h"

namespace Platform {
class CanvasGroup;
class GameObject;
}  // namespace Platform

class LocalizationAgent;

class SkinUnlockNotice : public Platform::Component {
public:
    // Set by the scene: the message's fade and its text, the badge, and the shop button's spoken name.
    Platform::CanvasGroup* message = nullptr;
    LocalizationAgent* messageAgent = nullptr;
    Platform::GameObject* shopBadge = nullptr;
    LocalizationAgent* shopButtonAgent = nullptr;
    // Seconds: the message in full view, and each of its fades.
    float showTime = 2.5f;
    float fadeTime = 0.3f;
    // Seconds after it appears that the message is read out: the answer, announced in the same frame,
    // is read first instead of being cut off by it.
    float announceDelay = 1.2f;

    static inline const char* const messageKey = "UI_SKIN_UNLOCKED";
    static inline const char* const namePlaceholder = "PARAM_NAME";
    static inline const char* const shopKey = "UI_SHOP";
    static inline const char* const shopWithBadgeKey = "UI_SHOP_NEW";

    // The message on screen now (faded in, fading or in full); empty when none.
    std::string shownMessage() const;
    bool badgeShown() const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowUnlock();
    void RefreshBadge();

    // Seconds since the message began; negative while none is showing.
    float shownFor = -1.0f;
    bool announced = false;
};
