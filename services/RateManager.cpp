// The rate prompt's schedule and the handling of the player's answer.
#include "services/RateManager.h"

#include <cstdint>

#include "core/InitData.h"
#include "platform/Log.h"
#include "services/LinksManager.h"
#include "ui/GameStateParametersManager.h"

using OrvaneGames::PrefsCenter;

RateManager* RateManager::Instance = nullptr;

RateManager::~RateManager() {
    if (Instance == this) Instance = nullptr;
}

void RateManager::InitRate(const OrvaneGames::InitData& initDataObj) {
    const OrvaneGames::RateData* rate = initDataObj.Rate();
    if (!rate) {
        // Without a schedule the prompt stays off rather than guessing one.
        Platform::LogError("RateManager: no rate data; the rate prompt stays off");
        return;
    }
    rateInitialPeriod = rate->initialPeriod;
    if (rate->interval >= 1) {
        rateInterval = rate->interval;
    } else {
        // The schedule divides by the interval: a zero or negative one would break every later offer.
        Platform::LogError("RateManager: rate interval " + std::to_string(rate->interval) +
                           " is not positive; keeping " + std::to_string(rateInterval));
    }
    gameStartCount = PrefsCenter::GameStartCount();
    rateStatus = PrefsCenter::RateUs();
    initialized = true;
}

bool RateManager::IsDue(int count, PrefsCenter::RateUsStatus status) const {
    using Status = PrefsCenter::RateUsStatus;
    if (status == Status::NotShownYet && count == rateInitialPeriod) return true;
    if (status != Status::NotShownYet && status != Status::Later) return false;
    if (rateInterval < 1) return false;
    // Wide arithmetic so that extreme stored counts cannot overflow; % truncates toward zero, so a
    // difference that is a negative multiple of the interval also counts.
    const std::int64_t difference = static_cast<std::int64_t>(count) - rateInitialPeriod;
    return difference % rateInterval == 0;
}

void RateManager::ShowRatePanel() {
    if (!initialized) return;
    gameStartCount = PrefsCenter::GameStartCount();
    rateStatus = PrefsCenter::RateUs();
    if (IsDue(gameStartCount, rateStatus)) SetMenuTrigger("ShowRate");
}

void RateManager::ResponseRatePanel(const std::string& choice) {
    if (choice == "Rate") {
        PrefsCenter::SetRateUs(PrefsCenter::RateUsStatus::Rated);
        if (LinksManager::Instance)
            LinksManager::Instance->Rate();
        else
            Platform::LogError("RateManager: no LinksManager to open the rating page");
    } else if (choice == "No") {
        PrefsCenter::SetRateUs(PrefsCenter::RateUsStatus::BannedToShow);
    } else if (choice == "Later") {
        PrefsCenter::SetLaterRateGameStartSaved(PrefsCenter::GameStartCount());
        PrefsCenter::SetRateUs(PrefsCenter::RateUsStatus::Later);
    } else {
        Platform::LogError("RateManager: unknown rate answer \"" + choice + "\"; taken as Later");
        PrefsCenter::SetRateUs(PrefsCenter::RateUsStatus::Later);
    }
    rateStatus = PrefsCenter::RateUs();
    SetMenuTrigger("HideRate");
}

void RateManager::SetMenuTrigger(const std::string& name) {
    if (GameStateParametersManager::Instance)
        GameStateParametersManager::Instance->SetTrigger(name);
    else
        Platform::LogError("RateManager: no GameStateParametersManager for trigger " + name);
}
