// Card view: filled from a catalogue entry, its controls shown for its flags, the user's choice passed on.
#include "shop/BallShopCard.h"

#include <algorithm>
#include <limits>

#include "core/PrefsCenter.h"
#include "localization/LocalizationAgent.h"
#include "platform/GameObject.h"
#include "platform/Rendering.h"
#include "platform/UI.h"
#include "shop/BallsContentHolder.h"
#include "ui/UI_Manager.h"

namespace {
void Show(Platform::Component* element, bool show) {
    if (element) element->gameObject().SetActive(show);
}
}  // namespace

void BallShopCard::SetupParams(BallShopCardParamSet newParams) {
    ballType = newParams.ballType;
    isUnlocked = newParams.isUnlocked;
    isInUse = newParams.isInUse;
    if (ballMeshRenderer) {
        if (newParams.ballMaterial)
            ballMeshRenderer->materials = {newParams.ballMaterial};
        else
            ballMeshRenderer->materials.clear();
    }
    if (!newParams.nameLocalizationKey.empty()) {
        if (textNameAgent) textNameAgent->SetKey(newParams.nameLocalizationKey);
        // The ball is the card's control: it is read out by the skin's name.
        if (auto* ballAgent = ballMesh ? ballMesh->GetComponent<LocalizationAgent>() : nullptr)
            ballAgent->SetKey(newParams.nameLocalizationKey);
    } else if (textName) {
        textName->text = newParams.name;
    }
    price = newParams.price;
    if (textPrice) textPrice->text = std::to_string(price);
    UpdateState();
}

void BallShopCard::UpdateState() {
    Show(buttonBuy, false);
    Show(buttonUse, false);
    Show(imageInUse, isInUse);
    Show(textPrice, false);
    if (ballButton) ballButton->interactable = isInUse || isUnlocked;

    const int remaining = answersToUnlock();
    Show(textInfo, remaining > 0);
    Show(imageLocked, remaining > 0);
    if (remaining > 0 && textInfoAgent) {
        // The count first, so that the key change localises with the right number.
        textInfoAgent->SetTemplate(lockedCountPlaceholder, std::to_string(remaining));
        if (textInfoAgent->key() != lockedTextKey) textInfoAgent->SetKey(lockedTextKey);
    }
}

void BallShopCard::OnButtonUse() {
    // A locked skin is not for choosing; its button is off, but a control bound elsewhere must not unlock it.
    if (!isUnlocked && !isInUse) return;
    const bool wasInUse = isUnlocked && isInUse;
    isUnlocked = true;
    isInUse = true;
    if (BallsContentHolder::Instance) BallsContentHolder::Instance->SetParamsFromCard(*this);
    if (wasInUse && UI_Manager::Instance) UI_Manager::Instance->ReactOnButton("ESCAPE");
}

float BallShopCard::ballScale() const { return ballMeshRect ? ballMeshRect->transform().localScale.x : 0.0f; }

int BallShopCard::answersToUnlock() const {
    if (isUnlocked || isInUse || price <= 0) return 0;
    // In 64 bits: a stored count far below zero (or far above the price) must not overflow.
    const long long left = static_cast<long long>(price) - OrvaneGames::PrefsCenter::AnswersShown();
    return static_cast<int>(std::clamp<long long>(left, 0, std::numeric_limits<int>::max()));
}
