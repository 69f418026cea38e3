// The interstitial decision: how often it falls due, and that switched-off ads never show one; the
// progress reset leaves a store that reads as a fresh install's.
#include "core/GameManager.h"

#include <string>

#include "CoreFixtures.h"
#include "core/PrefsCenter.h"
#include "platform/Scene.h"
#include "platform/Store.h"
#include "tests/platform/LogSearch.h"

namespace {

using OrvaneGames::PrefsCenter;

// Runs a GameManager on settings and a store prepared by the test, and judges its ad decisions by
// counting log lines. Start writes the ad settings, builds a new engine on that folder, stores the
// number of games played and only then adds the manager, which takes both in during its first
// frame. Progress is changed and read back through PrefsCenter, on the same store.
class GameManagerTest : public LumoraTest::EngineTest {
protected:
    void Start(const std::string& adsJson, int gamesPlayed) {
        folder.Write("Resources/Settings/AdsData.json", adsJson);
        Platform::Headless::Options options;
        options.dataFolder = folder.path();
        MakeEngine(options);
        // Must be stored before the manager is added, as its first frame takes this number as
        // already seen.
        store().SetInt("GamesCompleteQTY", gamesPlayed);
        manager = &engine->scene().CreateObject("Game").AddComponent<GameManager>();
        Frames(1);
    }
    std::size_t Shown() const { return TestLog::Count(engine->log(), "InterstitialAdShow"); }

    LumoraTest::TempFolder folder;
    GameManager* manager = nullptr;
};

TEST_F(GameManagerTest, InterstitialsFallDueByTheGamesPlayedSinceTheLastOne) {
    struct Case {
        const char* ads;
        int shownOnTheSameCount;  // of three calls without a game played in between
        int afterThreeMoreGames;  // one more call, three games later
    };
    // Starting from 5 games, a frequency of 0 makes every call due: 3 shown, then 4. With a
    // frequency of 3 the first calls see 5 - 5 = 0 games and show nothing, and at 8 games 8 - 5 =
    // 3 is enough for one. The last row would always be due but is switched off.
    const Case cases[] = {
        {R"({"isAdmobEnabled": true, "interAdFreq": 0, "admobId_Interstitial_Android": "unit"})", 3, 4},
        {R"({"isAdmobEnabled": true, "interAdFreq": 3, "admobId_Interstitial_Android": "unit"})", 0, 1},
        {R"({"isAdmobEnabled": false, "interAdFreq": 0, "admobId_Interstitial_Android": "unit"})", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ads);
        // Builds a new engine for each row, so the log count starts at 0 again.
        Start(c.ads, 5);
        ASSERT_EQ(manager->interAdCount, 5) << "the games played at start count as seen";
        for (int i = 0; i < 3; ++i) manager->InterstitialAdShow();
        EXPECT_EQ(Shown(), static_cast<std::size_t>(c.shownOnTheSameCount));
        PrefsCenter::SetGamesCompleteQTY(8);
        manager->InterstitialAdShow();
        EXPECT_EQ(Shown(), static_cast<std::size_t>(c.afterThreeMoreGames));
        // The third row never shows an ad, so its count stays at 5 although 8 games have been
        // played.
        EXPECT_EQ(manager->interAdCount, c.afterThreeMoreGames > c.shownOnTheSameCount ? 8 : 5)
            << "moves on only when one is shown";
    }
}

TEST_F(GameManagerTest, AfterDeleteProgressTheRateScheduleAndTheSkinReadAsOnAFreshInstall) {
    Start(R"({"isAdmobEnabled": false})", 9);
    PrefsCenter::SetRateUs(PrefsCenter::RateUsStatus::Later);
    // The values set here differ from a fresh store's, so each zero or false read below must come
    // from the reset.
    PrefsCenter::SetLaterRateGameStartSaved(14);
    PrefsCenter::SetGameStartCount(20);
    PrefsCenter::SetIsBallUnlocked("PUMPKIN", true);
    PrefsCenter::SetIsBallInUse("PUMPKIN", true);
    manager->DeleteProgress();
    EXPECT_EQ(PrefsCenter::RateUs(), PrefsCenter::RateUsStatus::NotShownYet);
    EXPECT_EQ(PrefsCenter::LaterRateGameStartSaved(), 0);
    EXPECT_EQ(PrefsCenter::GameStartCount(), 0) << "so the tutorial and the rate prompt's first period come again";
    EXPECT_EQ(PrefsCenter::GamesCompleteQTY(), 0);
    EXPECT_FALSE(PrefsCenter::GetIsBallUnlocked("PUMPKIN"));
    EXPECT_FALSE(PrefsCenter::GetIsBallInUse("PUMPKIN"));
    EXPECT_EQ(PrefsCenter::AppStartCount(), 1) << "this start counts, as a fresh install's first";
}

}  // namespace
