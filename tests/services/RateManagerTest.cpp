// The rate prompt: its schedule over games started, the answers it stores, the triggers it raises,
// and the shipped rate settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "core/GameManager.h"
#include "core/InitData.h"
#include "core/PrefsCenter.h"
#include "platform/Scene.h"
#include "platform/StateMachine.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "services/LinksManager.h"
#include "services/RateManager.h"
#include "ui/GameStateParametersManager.h"

using OrvaneGames::PrefsCenter;
using Status = OrvaneGames::PrefsCenter::RateUsStatus;

namespace {

// Checks when the rate prompt is offered and what each answer stores, using the trigger names that
// reach the menu's state machine as evidence. ShowRatePanel reads the stored game count and status
// again, and raises "ShowRate" when the status still allows it and the count lies a whole number
// of intervals from the initial period. ResponseRatePanel stores the answer and raises "HideRate".
// Both reach the state machine through GameStateParametersManager. No prompt is offered until
// InitRate has accepted the settings, or a test has set the initialized flag by hand.
class RateManagerTest : public ::testing::Test {
protected:
    void SetUp() override { StartEngine(LUMORA_TEST_DATA); }
    void TearDown() override { engine.reset(); }

    void StartEngine(const std::string& dataFolder) {
        engine.reset();
        // Cleared after the old engine has gone, so that nothing it raised while closing is left
        // in the list.
        triggers.clear();
        Platform::Headless::Options options;
        options.dataFolder = dataFolder;
        options.platform = Platform::RuntimePlatform::Android;
        engine = Platform::Headless::CreateEngine(options);
        // Kept inactive until the state machine, the parameters manager and the rate manager are
        // connected, so that none of them starts half wired.
        auto& menu = engine->scene().CreateObject("Menu", nullptr, false);
        machine = &menu.AddComponent<Platform::StateMachine>();
        // The handler writes into this fixture, so the list must exist for as long as the engine
        // does.
        machine->onTriggerSet.push_back([this](const std::string& name) { triggers.push_back(name); });
        menu.AddComponent<GameStateParametersManager>().gameStateMachine = machine;
        rate = &menu.AddComponent<RateManager>();
        menu.SetActive(true);
    }

    // Stores the counters as an earlier run would have left them.
    static void Store(int gameStartCount, Status status) {
        PrefsCenter::SetGameStartCount(gameStartCount);
        PrefsCenter::SetRateUs(status);
    }

    int Raised(const std::string& name) const {
        // A count rather than a yes or no, so that a trigger raised twice is noticed.
        return static_cast<int>(std::count(triggers.begin(), triggers.end(), name));
    }

    // The counts in [from, to] at which a game start raises "ShowRate".
    std::vector<int> OffersBetween(int from, int to) {
        std::vector<int> offers;
        for (int count = from; count <= to; ++count) {
            PrefsCenter::SetGameStartCount(count);
            // Emptied for each count, so an offer is credited only to the count that raised it.
            // The stored status is left alone: the scan runs under whatever status the caller
            // stored.
            triggers.clear();
            rate->ShowRatePanel();
            if (Raised("ShowRate") > 0) offers.push_back(count);
        }
        return offers;
    }

    // Declared before the engine and so destroyed after it, because the engine's state machine
    // holds a handler that appends here.
    std::vector<std::string> triggers;
    std::unique_ptr<Platform::Engine> engine;
    // This pointer and the next belong to the scene and are renewed by StartEngine, so copies must
    // not be kept across it.
    Platform::StateMachine* machine = nullptr;
    RateManager* rate = nullptr;
};

TEST_F(RateManagerTest, ShippedRateSettingsGiveTheDefaultSchedule) {
    OrvaneGames::InitData data;
    ASSERT_NE(data.Rate(), nullptr);
    EXPECT_TRUE(data.Rate()->isEnabled);
    EXPECT_EQ(data.Rate()->initialPeriod, 5);
    EXPECT_EQ(data.Rate()->interval, 10);
}

TEST_F(RateManagerTest, PublishesItselfAndClearsOnDestroy) {
    EXPECT_EQ(RateManager::Instance, rate);
    engine->scene().Destroy(rate->gameObject());
    engine->Step(1.0f / 60.0f);
    EXPECT_EQ(RateManager::Instance, nullptr);
}

TEST_F(RateManagerTest, InitRateTakesTheRecordAndTheStoredCounters) {
    ServicesTest::TempDataFolder folder;
    folder.WriteSettings("RateData", R"({"isEnabled": true, "initialPeriod": 2, "interval": 3})");
    // SetUp has already started an engine on the shipped settings; this one replaces it so that
    // the test's own file is read.
    StartEngine(folder.path());
    // Stored after the restart and before InitRate, which copies both values into the manager.
    Store(7, Status::Later);
    rate->InitRate(OrvaneGames::InitData{});
    EXPECT_TRUE(rate->initialized);
    EXPECT_EQ(rate->rateInitialPeriod, 2);
    EXPECT_EQ(rate->rateInterval, 3);
    EXPECT_EQ(rate->gameStartCount, 7);
    EXPECT_EQ(rate->rateStatus, Status::Later);
    // From 2 in steps of 3. Count 0 is not due, since 0 - 2 = -2 is not a multiple of 3, and the
    // next offer, 14, lies outside the range.
    EXPECT_EQ(OffersBetween(0, 12), (std::vector<int>{2, 5, 8, 11}));
}

TEST_F(RateManagerTest, ScheduleByCountAndStatus) {
    struct Case {
        int period, interval;
        Status status;
        int count;
        bool due;
    };
    // An offer is due when count minus period is a multiple of the interval: 15 - 5 = 10 is due at
    // interval 10, 14 - 5 = 9 is not. Below the period the same rule holds: count 0 gives -5, due
    // at interval 5 but not at 10, and count -5 gives -10, which is due. Banned and rated are
    // refused even on due counts.
    const Case cases[] = {
        {5, 10, Status::NotShownYet, 0, false},
        {5, 10, Status::NotShownYet, 4, false},
        {5, 10, Status::NotShownYet, 5, true},
        {5, 10, Status::NotShownYet, 6, false},
        {5, 10, Status::NotShownYet, 14, false},
        {5, 10, Status::NotShownYet, 15, true},
        {5, 10, Status::NotShownYet, 25, true},
        {5, 10, Status::Later, 5, true},
        {5, 10, Status::Later, 15, true},
        {5, 10, Status::Later, 16, false},
        {5, 10, Status::BannedToShow, 5, false},
        {5, 10, Status::BannedToShow, 15, false},
        {5, 10, Status::Rated, 5, false},
        {5, 10, Status::Rated, 25, false},
        // A difference that is a negative whole multiple of the interval counts too.
        {5, 5, Status::NotShownYet, 0, true},
        {5, 10, Status::NotShownYet, -5, true},
        {0, 1, Status::Later, 3, true},
    };
    // Set by hand in place of InitRate, so that the table can choose the period and interval
    // itself.
    rate->initialized = true;
    for (const auto& c : cases) {
        SCOPED_TRACE("period " + std::to_string(c.period) + " interval " + std::to_string(c.interval) + " status " +
                     std::string(PrefsCenter::RateUsStatusName(c.status)) + " count " + std::to_string(c.count));
        rate->rateInitialPeriod = c.period;
        rate->rateInterval = c.interval;
        Store(c.count, c.status);
        triggers.clear();
        rate->ShowRatePanel();
        EXPECT_EQ(Raised("ShowRate"), c.due ? 1 : 0);
        // The manager's copies must follow the stored values, which shows that they are read again
        // on each call.
        EXPECT_EQ(rate->gameStartCount, c.count);
        EXPECT_EQ(rate->rateStatus, c.status);
    }
}

TEST_F(RateManagerTest, DefaultsOfferAtFiveFifteenTwentyFive) {
    rate->InitRate(OrvaneGames::InitData{});
    EXPECT_EQ(OffersBetween(0, 30), (std::vector<int>{5, 15, 25}));
}

TEST_F(RateManagerTest, UninitialisedManagerNeverOffers) {
    // Count 5 with this status would be due under the default schedule, so only the missing
    // InitRate holds the prompt back.
    Store(5, Status::NotShownYet);
    EXPECT_TRUE(OffersBetween(0, 40).empty());
}

TEST_F(RateManagerTest, DisabledRecordKeepsThePromptOffThroughStartUp) {
    ServicesTest::TempDataFolder folder;
    // The period and interval are the usual ones, so the flag alone accounts for the result.
    folder.WriteSettings("RateData", R"({"isEnabled": false, "initialPeriod": 5, "interval": 10})");
    StartEngine(folder.path());
    // InitRate is not called here; the game manager's own start-up has to respect the flag.
    engine->scene().CreateObject("Game").AddComponent<GameManager>();
    engine->Step(1.0f / 60.0f);
    // Shows that start-up got as far as loading the settings; otherwise the flag below could be
    // false merely because nothing had run.
    ASSERT_NE(GameManager::Instance->InitDataObj(), nullptr);
    EXPECT_FALSE(rate->initialized);
    EXPECT_TRUE(OffersBetween(0, 40).empty());
}

TEST_F(RateManagerTest, NonPositiveIntervalKeepsTheDefaultAndIsLogged) {
    // Zero cannot be divided by, and a negative step is no schedule. Both are rejected the same
    // way.
    for (const char* interval : {"0", "-3"}) {
        SCOPED_TRACE(interval);
        ServicesTest::TempDataFolder folder;
        folder.WriteSettings("RateData",
                             std::string(R"({"isEnabled": true, "initialPeriod": 5, "interval": )") + interval + "}");
        StartEngine(folder.path());
        rate->InitRate(OrvaneGames::InitData{});
        // A bad interval does not switch the prompt off: the default of 10 stays, and the initial
        // period from the file still applies.
        EXPECT_TRUE(rate->initialized);
        EXPECT_EQ(rate->rateInterval, 10);
        EXPECT_TRUE(TestLog::Has(engine->log(), Platform::LogLevel::Error, "rate interval"));
        EXPECT_EQ(OffersBetween(0, 30), (std::vector<int>{5, 15, 25}));
    }
}

TEST_F(RateManagerTest, MissingRateFileLeavesThePromptOff) {
    ServicesTest::TempDataFolder folder;
    StartEngine(folder.path());
    // With no record there is nothing to accept, so the manager stays uninitialised, unlike the
    // bad interval above.
    rate->InitRate(OrvaneGames::InitData{});
    EXPECT_FALSE(rate->initialized);
    EXPECT_TRUE(TestLog::Has(engine->log(), Platform::LogLevel::Error, "no rate data"));
    EXPECT_TRUE(OffersBetween(0, 30).empty());
}

TEST_F(RateManagerTest, ExtremeCountsDoNotOverflowTheSchedule) {
    rate->initialized = true;
    // From 1 in steps of 2 only odd counts are due, and the lowest int, -2147483648, is even.
    rate->rateInitialPeriod = 1;
    rate->rateInterval = 2;
    // INT_MIN - 1 would overflow in 32 bits; the true difference is odd, so no offer.
    Store(std::numeric_limits<int>::min(), Status::NotShownYet);
    rate->ShowRatePanel();
    EXPECT_EQ(Raised("ShowRate"), 0);
}

TEST_F(RateManagerTest, AnswersAreStoredAndCloseThePanel) {
    struct Case {
        std::string choice;
        Status stored;
        int laterCountAfter;  // "LaterRateGameStart" after the answer; 7 is what an earlier answer left
        bool logged;
    };
    // Answers are matched exactly, so "later" counts as unknown. An unknown answer is stored as
    // Later, leaving the prompt open for another time, but only the real "Later" also saves the
    // current count of 15.
    const Case cases[] = {
        {"Rate", Status::Rated, 7, false}, {"No", Status::BannedToShow, 7, false}, {"Later", Status::Later, 15, false},
        {"later", Status::Later, 7, true}, {"Maybe", Status::Later, 7, true},      {"", Status::Later, 7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("choice \"" + c.choice + "\"");
        StartEngine(LUMORA_TEST_DATA);
        Store(15, Status::NotShownYet);
        // Differs from the current count, so that an untouched value (7) can be told from a newly
        // saved one (15).
        PrefsCenter::SetLaterRateGameStartSaved(7);
        rate->ResponseRatePanel(c.choice);
        EXPECT_EQ(PrefsCenter::RateUs(), c.stored);
        EXPECT_EQ(rate->rateStatus, c.stored);
        EXPECT_EQ(PrefsCenter::LaterRateGameStartSaved(), c.laterCountAfter);
        // The panel closes exactly once for every answer, including the unknown ones, so the
        // player is not left stuck in it.
        EXPECT_EQ(triggers, std::vector<std::string>{"HideRate"});
        // Looks for this message alone, because "Rate" logs a different error here: the scene has
        // no LinksManager.
        EXPECT_EQ(TestLog::Has(engine->log(), Platform::LogLevel::Error, "unknown rate answer"), c.logged);
    }
}

TEST_F(RateManagerTest, RateOpensTheStorePageOfThePlatform) {
    auto& services = engine->scene().CreateObject("Services", nullptr, false);
    services.AddComponent<GameManager>();
    services.AddComponent<LinksManager>();
    services.SetActive(true);
    // A frame for the game manager to read the settings, since the address is looked up in its
    // links record.
    engine->Step(1.0f / 60.0f);
    ServicesTest::EventRecorder opened(*engine, "open-url");
    rate->ResponseRatePanel("Rate");
    // The expected address is taken from the loaded record, so the test holds whatever the shipped
    // link is.
    EXPECT_EQ(opened.details(), std::vector<std::string>{GameManager::Instance->InitDataObj()->Links()->urlAndroid});
}

TEST_F(RateManagerTest, RateWithoutLinksManagerStillStoresAndCloses) {
    // The fixture's scene has no links manager. The failure to open the page must not stop the
    // answer from being stored or the panel from closing.
    rate->ResponseRatePanel("Rate");
    EXPECT_EQ(PrefsCenter::RateUs(), Status::Rated);
    EXPECT_EQ(triggers, std::vector<std::string>{"HideRate"});
    EXPECT_TRUE(TestLog::Has(engine->log(), Platform::LogLevel::Error, "no LinksManager"));
}

TEST_F(RateManagerTest, LaterKeepsTheScheduleAndEndingAnswersStopIt) {
    rate->InitRate(OrvaneGames::InitData{});
    PrefsCenter::SetGameStartCount(15);
    rate->ShowRatePanel();
    rate->ResponseRatePanel("Later");
    EXPECT_EQ(PrefsCenter::LaterRateGameStartSaved(), 15);
    // Later does not shift the schedule to start from the answer: after 15 the next offers are
    // still 25 and 35, the latter on the inclusive end of the range.
    EXPECT_EQ(OffersBetween(16, 35), (std::vector<int>{25, 35}));

    rate->ResponseRatePanel("No");
    // Counting again from 0 passes 5, 15 and so on up to 55, all due by number, so the stored
    // refusal alone keeps them quiet.
    EXPECT_TRUE(OffersBetween(0, 60).empty());
}

TEST_F(RateManagerTest, MissingMenuParametersAreLoggedNotFatal) {
    auto* params = GameStateParametersManager::Instance;
    ASSERT_NE(params, nullptr);
    // Removes only the parameters component; the state machine and the rate manager stay on the
    // menu object.
    engine->scene().Destroy(*params);
    engine->Step(1.0f / 60.0f);
    ASSERT_EQ(GameStateParametersManager::Instance, nullptr);
    rate->InitRate(OrvaneGames::InitData{});
    // A due count, so that ShowRatePanel really tries to raise its trigger and meets the missing
    // manager.
    PrefsCenter::SetGameStartCount(5);
    rate->ShowRatePanel();
    rate->ResponseRatePanel("No");
    // The answer is stored even though the panel cannot be told to close.
    EXPECT_EQ(PrefsCenter::RateUs(), Status::BannedToShow);
    EXPECT_TRUE(
        TestLog::Has(engine->log(), Platform::LogLevel::Error, "no GameStateParametersManager for trigger ShowRate"));
    EXPECT_TRUE(
        TestLog::Has(engine->log(), Platform::LogLevel::Error, "no GameStateParametersManager for trigger HideRate"));
}

}  // namespace
