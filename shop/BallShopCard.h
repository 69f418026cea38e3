// One card of the shop's carousel: a skin on a small ball model, its name, and the in-use badge.
// A locked card says how many more answers unlock it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "shop/BallShopCardParamSet.h"
#include "shop/BallType.h"

namespace Platform {
class GameObject;
class MeshRenderer;
class RectLayout;
class UIButton;
class UIImage;
class UIText;
class UITextMeshLabel;
}  // namespace Platform

class LocalizationAgent;

class BallShopCard : public Platform::Component {
public:
    // The text key a locked card shows, and the placeholder it fills with the answers still needed.
    static inline const std::string lockedTextKey = "UI_LOCKED";
    static inline const std::string lockedCountPlaceholder = "PARAM_COUNT";

    BallType ballType = BallType::DEFAULT;
    bool isUnlocked = false;
    bool isInUse = false;
    // Set in the card template.
    Platform::GameObject* ballMesh = nullptr;
    Platform::RectLayout* ballMeshRect = nullptr;
    // The platform keeps a model's mesh on its renderer, so the mesh holder is the renderer.
    Platform::MeshRenderer* ballMeshFilter = nullptr;
    Platform::MeshRenderer* ballMeshRenderer = nullptr;
    Platform::UIButton* ballButton = nullptr;
    std::string noImage;
    Platform::UITextMeshLabel* textName = nullptr;
    LocalizationAgent* textNameAgent = nullptr;
    // Shown on locked cards only, with the answers still needed.
    Platform::UITextMeshLabel* textInfo = nullptr;
    LocalizationAgent* textInfoAgent = nullptr;
    std::int32_t price = 0;
    Platform::UIText* textPrice = nullptr;
    Platform::UIButton* buttonBuy = nullptr;
    Platform::UIButton* buttonUse = nullptr;
    Platform::UIImage* imageInUse = nullptr;
    // Dims a locked card's ball under a padlock; shown while answers are still needed.
    Platform::UIImage* imageLocked = nullptr;

    void SetupParams(BallShopCardParamSet newParams);
    void UpdateState();
    void OnButtonUse();
    void OnButtonBuy() {}

    // The ball model's scale as the carousel set it; 0 without a model.
    float ballScale() const;
    // Answers still to be seen before this card unlocks; 0 when it is unlocked or in use.
    int answersToUnlock() const;
};
