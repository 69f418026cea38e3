// Decides when to offer the rate-the-app panel, from the games started and the player's earlier answer,
// and records the answer the panel hands back.
#pragma once

#include <string>

#include "core/PrefsCenter.h"
#include "platform/Component.h"

namespace OrvaneGames {
class InitData;
}

class RateManager : public Platform::Component {
public:
    ~RateManager() override;
    static RateManager* Instance;

    bool initialized = false;
    int rateInitialPeriod = 5;
    int rateInterval = 10;
    int gameStartCount = 0;
    OrvaneGames::PrefsCenter::RateUsStatus rateStatus = OrvaneGames::PrefsCenter::RateUsStatus::NotShownYet;

    // Takes the schedule from the rate record and the counters from the stored settings.
    void InitRate(const OrvaneGames::InitData& initDataObj);
    // Called at the start of every game, before it is counted; raises "ShowRate" when the prompt is due.
    void ShowRatePanel();
    // "Rate", "No" or "Later" from the panel's buttons (the back key answers "Later").
    void ResponseRatePanel(const std::string& choice);

    // Whether the schedule offers the prompt at `count` games started with the player's answer `status`.
    bool IsDue(int count, OrvaneGames::PrefsCenter::RateUsStatus status) const;

protected:
    void Awake() override { Instance = this; }

private:
    static void SetMenuTrigger(const std::string& name);
};
