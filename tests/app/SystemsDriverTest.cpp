// End-to-end runs of the rate prompt, the mute switches, the shop, the links and the adverts.
#include <cmath>

#include "DriverFixture.h"
#include "tests/shop/CatalogueFile.h"

namespace {

using DriverTest = LumoraTest::DriverTest;

// n new games: each trip through the settings panel and back enters the game screen again.
std::string Games(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "trigger ShowSettings\nframes 2\ntrigger HideSettings\nframes 2\n";
    return s;
}

TEST_F(DriverTest, RatePromptComesOnItsScheduleAndEachAnswerIsKept) {
    struct Case {
        const char* answer;
        const char* stored;
        int promptsAfterTenMoreGames;
    };
    const Case cases[] = {{"RateLater", "Later", 1}, {"RateNo", "BannedToShow", 0}, {"RateRate", "Rated", 0}};
    for (const auto& c : cases) {
        std::filesystem::remove(options.engine.storePath);
        options.engine.platform = Platform::RuntimePlatform::Android;
        // Four games already started: this run's first game is the fifth, the second sees five.
        const std::string out =
            Run("pref set GameStartCount int 4\nframes 2\nprint state\n" + Games(1) + "print state\nclick " + c.answer +
                "\nframes 3\nprint state\nprint prefs\n" + Games(10) + "quit\n");
        const auto states = Lines(out, "state ");
        ASSERT_EQ(states.size(), 3u) << out;
        EXPECT_NE(states[0].find("screen=GameplayMain"), std::string::npos) << "four games seen: not yet";
        EXPECT_NE(states[1].find("gameplay=Menu screen=MenuRate"), std::string::npos) << states[1];
        EXPECT_NE(states[2].find("screen=GameplayMain"), std::string::npos) << c.answer << ": " << states[2];
        EXPECT_NE(out.find(std::string("pref RateUsStatus string \"") + c.stored + "\"\n"), std::string::npos) << out;
        EXPECT_EQ(Count(out, "event enter MenuRate"), 1 + c.promptsAfterTenMoreGames) << c.answer;
        EXPECT_EQ(Count(out, "event open-url https://example.com/lumora/store/android"),
                  c.stored == std::string("Rated") ? 1 : 0);
    }
}

TEST_F(DriverTest, BackKeyOnTheRatePromptMeansLater) {
    const std::string out =
        Run("pref set GameStartCount int 5\nframes 2\nback\nframes 3\nprint state\nprint prefs\nquit\n");
    EXPECT_NE(out.find("event trigger HideRate"), std::string::npos) << out;
    EXPECT_NE(out.find("pref RateUsStatus string \"Later\""), std::string::npos);
    EXPECT_NE(out.find("pref LaterRateGameStart int 6"), std::string::npos) << "the game under way is counted";
}

TEST_F(DriverTest, RatingOpensThePlatformsStorePageAndTheWebPlayerNone) {
    const std::pair<Platform::RuntimePlatform, std::string> cases[] = {
        {Platform::RuntimePlatform::Android, "event open-url https://example.com/lumora/store/android"},
        {Platform::RuntimePlatform::IPhonePlayer, "event open-url https://example.com/lumora/store/ios"},
        {Platform::RuntimePlatform::Other, "event open-url https://example.com/lumora/store/android"},
        {Platform::RuntimePlatform::WebGLPlayer, ""}};
    for (const auto& [platform, expected] : cases) {
        std::filesystem::remove(options.engine.storePath);
        options.engine.platform = platform;
        const std::string out = Run("pref set GameStartCount int 5\nframes 2\nclick RateRate\nframes 2\nquit\n");
        if (expected.empty())
            EXPECT_EQ(Count(out, "event open-url"), 0) << out;
        else
            EXPECT_EQ(Count(out, expected), 1) << out;
    }
}

TEST_F(DriverTest, AboutLinksPerPlatform) {
    struct Case {
        Platform::RuntimePlatform platform;
        const char* control;
        const char* address;  // empty: nothing opens
    };
    const Case cases[] = {
        {Platform::RuntimePlatform::Android, "StorePageButton", "https://example.com/lumora/store/android"},
        {Platform::RuntimePlatform::IPhonePlayer, "StorePageButton", "https://example.com/lumora/store/ios"},
        {Platform::RuntimePlatform::Android, "PrivacyButton", "https://example.com/lumora/privacy-policy"},
        {Platform::RuntimePlatform::Other, "OurPageButton", "https://example.com/lumora/"},
        {Platform::RuntimePlatform::WebGLPlayer, "PrivacyButton", ""},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(options.engine.storePath);
        options.engine.platform = c.platform;
        const std::string out =
            Run(kPastTutorial + "click SettingsButton\nwait 0.5\nclick AboutButton\nwait 0.5\nprint panels\nclick " +
                c.control + "\nframes 1\nquit\n");
        EXPECT_NE(out.find("panels MenuSettings MenuAbout\n"), std::string::npos) << out;
        if (*c.address)
            EXPECT_EQ(Count(out, std::string("event open-url ") + c.address + "\n"), 1) << c.control << "\n" << out;
        else
            EXPECT_EQ(Count(out, "event open-url"), 0) << out;
    }
}

TEST_F(DriverTest, MuteSwitchesAreStoredAndHoldAcrossRuns) {
    const std::string first = Run("frames 2\nprint prefs\nprint audio\nquit\n");
    EXPECT_NE(first.find("pref MuteMusic string \"OFF\"\n"), std::string::npos) << first;
    EXPECT_NE(first.find("pref MuteSFX string \"OFF\"\n"), std::string::npos);
    EXPECT_NE(first.find("audio music=0 playing=1 arrived=1 muteMusic=0 muteSFX=0"), std::string::npos) << first;

    const std::string muting = Run("frames 2\nwait 0.6\nclick SettingsButton\nwait 0.5\nclick MusicToggle\nframes "
                                   "1\nprint audio\nprint prefs\nquit\n");
    EXPECT_NE(muting.find("audio music=0 playing=0 arrived=1 muteMusic=1"), std::string::npos) << muting;
    EXPECT_NE(muting.find("pref MuteMusic string \"ON\"\n"), std::string::npos);

    const std::string after = Run("frames 2\nwait 1\nprint audio\nquit\n");
    EXPECT_NE(after.find("playing=0 arrived=0 muteMusic=1 muteSFX=0"), std::string::npos) << after;
}

TEST_F(DriverTest, EffectsPlayUnlessMuted) {
    const std::string out = Run("frames 2\nclick TutorialOk\nprint audio\nwait 0.6\nclick SettingsButton\nwait 0.5\n"
                                "click SoundToggle\nwait 0.5\nclick CloseSettings\nprint audio\nquit\n");
    const auto lines = Lines(out, "audio ");
    ASSERT_EQ(lines.size(), 2u) << out;
    // The tutorial's opening sound may still be playing beside the click.
    EXPECT_NE(lines[0].find("ButtonClick"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("muteSFX=1"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[1].find("ButtonClick"), std::string::npos) << lines[1];
}

TEST_F(DriverTest, PanelsTheRevealAndAChosenSkinSoundTheirEffects) {
    // Each print comes a few frames after what should sound: the effect is still playing then.
    const std::string out =
        Run("frames 5\nprint audio\nwait 0.5\nclick TutorialOk\nframes 3\nprint audio\nwait 1\ntap\nframes 3\n"
            "print audio\nwait 6\nclick ShopButton\nwait 0.5\nclick BallMesh_KNITTED\nframes 2\n"
            "print audio\nquit\n");
    const auto lines = Lines(out, "audio ");
    ASSERT_EQ(lines.size(), 4u) << out;
    const char* expected[] = {"PanelOpen", "PanelClose", "AnswerReveal", "SkinChosen"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string effects = lines[i].substr(lines[i].find("effects="));
        EXPECT_NE(effects.find(expected[i]), std::string::npos) << lines[i];
    }
    // A panel shown for the first time is started and reset into its first state at once: one chime.
    EXPECT_EQ(lines[0].find("PanelOpen"), lines[0].rfind("PanelOpen")) << lines[0];
    // Nothing sounds by itself: before the tap there was no reveal chime.
    EXPECT_EQ(lines[1].find("AnswerReveal"), std::string::npos) << lines[1];
}

TEST_F(DriverTest, ChoosingASkinStoresEveryFlagAndTheNextGameWearsIt) {
    const std::string out =
        Run(kPastTutorial + "click ShopButton\nwait 0.5\nclick BallMesh_KNITTED\nframes 2\nprint shop\n"
                            "click CloseShop\nwait 0.5\nprint state\nprint prefs\nquit\n");
    const auto prefs = Lines(out, "pref ");
    int inUseOnes = 0, unlocked = 0, inUse = 0;
    for (const auto& line : prefs) {
        if (line.find("InUse int") != std::string::npos) {
            ++inUse;
            if (line.size() > 2 && line.substr(line.size() - 2) == " 1") ++inUseOnes;
        }
        if (line.find("Unlocked int") != std::string::npos) ++unlocked;
    }
    const int skins = static_cast<int>(CatalogueFile::Skins(options.engine.dataFolder).size());
    EXPECT_EQ(inUse, skins) << out;
    EXPECT_EQ(unlocked, skins);
    EXPECT_EQ(inUseOnes, 1);
    EXPECT_NE(out.find("pref KNITTEDInUse int 1\n"), std::string::npos);
    EXPECT_NE(out.find("card KNITTED unlocked=1 inuse=1"), std::string::npos);
    EXPECT_NE(out.find("state gameplay=Playing screen=GameplayMain language=ENGLISH skin=KNITTED"), std::string::npos)
        << out;
    // The choice holds in the next run.
    const std::string again = Run("frames 2\nprint state\nquit\n");
    EXPECT_NE(again.find("skin=KNITTED"), std::string::npos) << again;
}

TEST_F(DriverTest, SkinsEarnedByAnswersAreStoredOnlyWithAChoice) {
    auto skinKeys = [](const std::string& out) {
        std::vector<std::string> keys;
        for (const auto& line : Lines(out, "pref "))
            if (line.find("Unlocked int") != std::string::npos || line.find("InUse int") != std::string::npos)
                keys.push_back(line);
        return keys;
    };
    // Twelve answers are past the prices of XMAS and KAZ.
    const std::string first = Run("pref set AnswersShown int 12\n" + kPastTutorial + "print prefs\nquit\n");
    EXPECT_NE(first.find("info: Ball skin unlocked: KAZ after 12 answers"), std::string::npos) << first;
    EXPECT_TRUE(skinKeys(first).empty()) << first;

    const std::string visit = Run("frames 2\nclick ShopButton\nwait 0.5\nprint shop\nprint prefs\nquit\n");
    EXPECT_NE(visit.find("card KAZ unlocked=1 inuse=0"), std::string::npos) << visit;
    EXPECT_NE(visit.find("card INDIAN unlocked=0 inuse=0"), std::string::npos);
    EXPECT_TRUE(skinKeys(visit).empty()) << "a visit of the shop writes none either: " << visit;

    const std::string choice =
        Run("frames 2\nclick ShopButton\nwait 0.5\nclick BallMesh_KAZ\nframes 2\nprint prefs\nquit\n");
    EXPECT_EQ(skinKeys(choice).size(), 2 * CatalogueFile::Skins(options.engine.dataFolder).size()) << choice;
    for (const char* key :
         {"KAZInUse int 1", "KAZUnlocked int 1", "XMASUnlocked int 1", "DEFAULTInUse int 0", "INDIANUnlocked int 0"})
        EXPECT_NE(choice.find(std::string("pref ") + key + "\n"), std::string::npos) << key << "\n" << choice;
}

TEST_F(DriverTest, ShopSnapsToTheNearestCardAndEnlargesIt) {
    const std::string out = Run(kPastTutorial + "click ShopButton\nwait 0.5\nscroll 0.52\nwait 1\nprint shop\nquit\n");
    const auto cards = Lines(out, "card ");
    const auto skins = CatalogueFile::Skins(options.engine.dataFolder);
    ASSERT_EQ(cards.size(), skins.size()) << out;
    ASSERT_GT(cards.size(), 2u);
    // The cards stand a step of 1/(cards - 1) apart: 0.52 lies nearest to one just past the middle.
    const std::size_t nearest = static_cast<std::size_t>(std::lround(0.52 * static_cast<double>(cards.size() - 1)));
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const bool focused = cards[i].find("scale=250") != std::string::npos;
        EXPECT_EQ(focused, i == nearest) << cards[i];
        EXPECT_EQ(cards[i].rfind("card " + skins[i] + " ", 0), 0u) << "the cards follow the catalogue";
    }
}

TEST_F(DriverTest, InterstitialsAreSpacedByTheFrequency) {
    // Every entry of the game screen after the first considers one, before that game is counted:
    // with a frequency of 3 they are due once 3, 6 and 9 games have been played. The rate prompt is
    // answered for good so that it does not stop the trips through the settings.
    const std::string out = Run("pref set RateUsStatus string BannedToShow\n" + kPastTutorial + Games(8) + "quit\n");
    EXPECT_EQ(Count(out, "info: <color=lime>InterstitialAdShow</color>"), 3) << out;
    EXPECT_GE(Count(out, "event ad interstitial-show"), 3);
}

// Counters from a store at the ends of their range: the games since the last advert are as far apart
// as the two numbers are, not what a wrapped subtraction makes of them.
TEST_F(DriverTest, InterstitialGapAcrossTheWholeCounterRange) {
    Run("pref set GamesCompleteQTY int 2147483647\nquit\n");
    const std::string out = Run("pref set RateUsStatus string BannedToShow\n" + kPastTutorial +
                                "pref set GamesCompleteQTY int -2147483648\n" + Games(1) + "quit\n");
    EXPECT_EQ(Count(out, "info: <color=lime>InterstitialAdShow</color>"), 1) << out;
}

}  // namespace

namespace {

TEST_F(DriverTest, AShownInterstitialCoversTheGameUntilItIsClosed) {
    std::string script = "pref set RateUsStatus string BannedToShow\n" + kPastTutorial;
    for (int i = 0; i < 3; ++i) script += "trigger ShowSettings\nframes 2\ntrigger HideSettings\nframes 2\n";
    script += "frames 2\nclick AdClose\nframes 2\nclick AdClose\nquit\n";
    const std::string out = Run(script, 1);
    EXPECT_EQ(Count(out, "event ad interstitial-opening"), 1) << out;
    EXPECT_EQ(Count(out, "event ad interstitial-closed"), 1);
    EXPECT_LT(out.find("event ad interstitial-opening"), out.find("event ad interstitial-closed"));
    EXPECT_NE(out.find(": click: the control \"AdClose\" is not on screen"), std::string::npos)
        << "the close control goes with the advert";
}

TEST_F(DriverTest, DeleteProgressAsksFirstAndOnlyDeleteErases) {
    // A player with progress: answers seen, a skin worn and music muted.
    const std::string setup = "pref set AnswersShown int 12\npref set MuteMusic string \"ON\"\n"
                              "frames 2\nclick TutorialOk\nwait 0.6\nclick SettingsButton\nwait 0.5\n";
    const std::string kept = Run(setup + "click DeleteProgressButton\nframes 1\nprint panels\nprint prefs\n"
                                         "click DeleteConfirmKeep\nframes 1\nprint panels\nprint prefs\nquit\n");
    const auto panels = Lines(kept, "panels");
    ASSERT_EQ(panels.size(), 2u) << kept;
    EXPECT_EQ(panels[0], "panels MenuSettings DeleteConfirmPanel") << "the button only asks";
    EXPECT_EQ(panels[1], "panels MenuSettings");
    EXPECT_EQ(Count(kept, "pref AnswersShown int 12\n"), 2) << kept;
    EXPECT_EQ(Count(kept, "pref MuteMusic string \"ON\"\n"), 2) << kept;

    // The store of that run is kept; Delete erases it, and the panel closes on the settings.
    const std::string erased = Run("frames 2\nclick SettingsButton\nwait 0.5\nclick DeleteProgressButton\nframes 1\n"
                                   "click DeleteConfirmDelete\nframes 1\nprint panels\nprint prefs\nquit\n");
    EXPECT_NE(erased.find("panels MenuSettings\n"), std::string::npos) << erased;
    EXPECT_EQ(erased.find("pref AnswersShown"), std::string::npos) << erased;
    EXPECT_EQ(erased.find("pref MuteMusic string \"ON\""), std::string::npos) << erased;
    EXPECT_NE(erased.find("pref AppStartCount int 1\n"), std::string::npos)
        << "one start counted, as on a fresh install";

    // The confirmation is not a control of the settings until it is open; the back key closes it and
    // leaves the settings open, and it closes with its panel. (The erased store shows the tutorial
    // again.) Only the click on the closed confirmation fails.
    const std::string closed =
        Run("frames 2\nclick TutorialOk\nwait 0.6\nclick SettingsButton\nwait 0.5\n"
            "click DeleteConfirmDelete\nclick DeleteProgressButton\nframes 1\nback\nwait 0.5\n"
            "print panels\nclick DeleteProgressButton\nframes 1\ntrigger HideSettings\nwait 0.5\n"
            "click SettingsButton\nwait 0.5\nprint panels\nprint prefs\nquit\n",
            1);
    EXPECT_NE(closed.find("error: line 6: click: the control \"DeleteConfirmDelete\" is not on screen"),
              std::string::npos)
        << closed;
    EXPECT_NE(closed.find("error: the script failed at line 6\n"), std::string::npos) << closed;
    EXPECT_EQ(Lines(closed, "panels"), (std::vector<std::string>{"panels MenuSettings", "panels MenuSettings"}))
        << closed;
}

}  // namespace
