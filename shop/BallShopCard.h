// One card of the shop's carousel: a skin on a small ball model, its name, and the in-use badge.
// A locked card shows the answers seen of those that unlock it; an unlocked one not worn says it can be
// chosen.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "shop/BallShopCardParamSet.h"
#include "shop/BallType.h"

namespace Platform {
class CanvasGroup;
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
    // The text a locked card shows (in its plural forms, by the answers needed), and its placeholders for
    // the answers needed and those seen.
    static inline const std::string lockedTextKey = "UI_LOCKED";
    static inline const std::string lockedCountPlaceholder = "PARAM_COUNT";
    static inline const std::string lockedDonePlaceholder = "PARAM_DONE";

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
    // Shown on locked cards only: the answers seen of those needed.
    Platform::UITextMeshLabel* textInfo = nullptr;
    LocalizationAgent* textInfoAgent = nullptr;
    std::int32_t price = 0;
    Platform::UIText* textPrice = nullptr;
    Platform::UIButton* buttonBuy = nullptr;
    Platform::UIButton* buttonUse = nullptr;
    Platform::UIImage* imageInUse = nullptr;
    // Dims a locked card's ball under a padlock; shown while answers are still needed.
    Platform::UIImage* imageLocked = nullptr;
    Platform::UIImage* imageLock = nullptr;
    // A locked card's bar and its fill, as wide as the share of the answers seen.
    Platform::RectLayout* progressBar = nullptr;
    Platform::RectLayout* progressFill = nullptr;
    // On an unlocked card not worn: "Choose".
    Platform::UITextMeshLabel* textChoose = nullptr;
    // The card's face, and the fade of its words and marks.
    Platform::RectLayout* cardBack = nullptr;
    Platform::CanvasGroup* details = nullptr;

    void SetupParams(BallShopCardParamSet newParams);
    void UpdateState();
    void OnButtonUse();
    void OnButtonBuy() {}

    // The ball model's scale as the carousel set it; 0 without a model.
    float ballScale() const;
    // Answers still to be seen before this card unlocks; 0 when it is unlocked or in use.
    int answersToUnlock() const;
    // The carousel's view of the card: the part of it inside the view, from left to right in the card's
    // own x (its centre 0), and how near it is to its place (1 in place, 0 a card or more away). The
    // face and shade shrink to that part, so their round corners sit where the view cuts them, and the
    // words fade with the distance.
    void FitToView(float visibleLeft, float visibleRight, float nearness);
};
