// The unlock message's life and the shop button's badge.
#include "ui/SkinUnlockNotice.h"

#include <algorithm>

#include "core/PrefsCenter.h"
#include "localization/LocalizationAgent.h"
#include "localization/LocalizationManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "shop/BallsContentHolder.h"

// Start subscribes to the ball holder's unlock and shop-seen events and OnDestroy drops both, so
// the holder has to exist when Start runs. An unlock refreshes the badge from the stored
// preference and restarts the message. Update then derives the message's alpha from shownFor until
// the time is up.
void SkinUnlockNotice::Start() {
    if (message) message->gameObject().SetActive(false);
    if (auto* holder = BallsContentHolder::Instance) {
        holder->onBallUnlocked.Add(this, [this] { ShowUnlock(); });
        holder->onShopSeen.Add(this, [this] { RefreshBadge(); });
    }
    // A badge raised in an earlier run is still owed.
    RefreshBadge();
}

void SkinUnlockNotice::OnDestroy() {
    if (auto* holder = BallsContentHolder::Instance) {
        holder->onBallUnlocked.Remove(this);
        holder->onShopSeen.Remove(this);
    }
}

void SkinUnlockNotice::ShowUnlock() {
    // Comes before the early return, so the badge appears even when the message can't be shown.
    RefreshBadge();
    auto* holder = BallsContentHolder::Instance;
    const BallShopCardParamSet* entry = holder ? holder->GetBallShopCardParamsSet(holder->lastUnlocked) : nullptr;
    if (!entry || !message || !messageAgent) return;
    const std::string name = entry->nameLocalizationKey.empty() || !LocalizationManager::Instance
                                 ? entry->name
                                 : LocalizationManager::Instance->GetLocalizedTextValue(entry->nameLocalizationKey);
    message->gameObject().SetActive(true);
    message->alpha = 0.0f;
    messageAgent->SetTemplate(namePlaceholder, name);
    messageAgent->SetKey(messageKey);
    // An unlock during a running message replaces it: the clock and the fade start over and the
    // new text is read out too.
    shownFor = 0.0f;
    announced = false;
}

void SkinUnlockNotice::RefreshBadge() {
    const bool badge = OrvaneGames::PrefsCenter::ShopBadge();
    if (shopBadge) shopBadge->SetActive(badge);
    if (shopButtonAgent) {
        const char* key = badge ? shopWithBadgeKey : shopKey;
        if (shopButtonAgent->key() != key) shopButtonAgent->SetKey(key);
    }
}

void SkinUnlockNotice::Update() {
    if (shownFor < 0.0f || !message) return;
    auto& engine = Platform::Engine::Get();
    shownFor += engine.time().deltaTime;
    // The page's live region reads it out, as it does the answer.
    if (!announced && shownFor >= announceDelay && messageAgent) {
        engine.device().Announce(messageAgent->localizedText);
        announced = true;
    }
    // With the default times this is 0.3 * 2 + 2.5 = 3.1 seconds.
    const float total = fadeTime * 2.0f + showTime;
    if (shownFor >= total) {
        shownFor = -1.0f;
        message->gameObject().SetActive(false);
        return;
    }
    // The smaller of the two ramps wins: at 0.15 s in is 0.5 and alpha is 0.5, from 0.3 to 2.8 s
    // it is 1, and at 2.95 s out brings it back to 0.5. A fadeTime of zero skips the division and
    // shows the message in full at once.
    const float in = fadeTime > 0.0f ? shownFor / fadeTime : 1.0f;
    const float out = fadeTime > 0.0f ? (total - shownFor) / fadeTime : 1.0f;
    message->alpha = std::clamp(std::min(in, out), 0.0f, 1.0f);
}

std::string SkinUnlockNotice::shownMessage() const {
    return shownFor >= 0.0f && messageAgent ? messageAgent->localizedText : std::string();
}

bool SkinUnlockNotice::badgeShown() const { return shopBadge && shopBadge->activeSelf(); }
