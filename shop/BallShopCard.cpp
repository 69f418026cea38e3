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
    const bool locked = remaining > 0;
    Show(textInfo, locked);
    Show(imageLocked, locked);
    Show(imageLock, locked);
    Show(progressBar, locked);
    Show(textChoose, isUnlocked && !isInUse);
    // The name of a locked skin sits in its shade.
    if (textName) textName->color = locked ? Platform::Color{0.55f, 0.52f, 0.65f, 1.0f} : Platform::Color::White();
    if (!locked) return;
    const int seen = price - remaining;
    if (textInfoAgent) {
        // The numbers first, so that the key change localises with them.
        textInfoAgent->SetTemplate(lockedDonePlaceholder, std::to_string(seen));
        textInfoAgent->SetCount(lockedCountPlaceholder, price);
        if (textInfoAgent->key() != lockedTextKey) textInfoAgent->SetKey(lockedTextKey);
    }
    if (progressBar && progressFill) {
        const float width = progressBar->size.x * static_cast<float>(seen) / static_cast<float>(price);
        progressFill->size.x = width;
        progressFill->offset.x = (width - progressBar->size.x) * 0.5f;
    }
}

void BallShopCard::FitToView(float visibleLeft, float visibleRight, float nearness) {
    const auto* own = GetComponent<Platform::RectLayout>();
    if (own) {
        const float half = own->size.x * 0.5f;
        const float left = std::clamp(visibleLeft, -half, half), right = std::clamp(visibleRight, -half, half);
        auto* shade = imageLocked ? imageLocked->gameObject().GetComponent<Platform::RectLayout>() : nullptr;
        for (Platform::RectLayout* rect : {cardBack, shade}) {
            if (!rect) continue;
            rect->size.x = std::max(0.0f, right - left);
            rect->offset.x = (left + right) * 0.5f;
        }
    }
    // Gone well before the card is a step away: a neighbour shows its face only.
    if (details) details->alpha = std::clamp(nearness * 2.0f - 1.0f, 0.0f, 1.0f);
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
