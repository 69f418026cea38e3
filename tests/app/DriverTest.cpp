// End-to-end runs of the whole scene through the scripted driver.
#include "DriverFixture.h"

namespace {

using DriverTest = LumoraTest::DriverTest;
namespace fs = std::filesystem;

TEST_F(DriverTest, FirstStartCountsAndShowsTheTutorialOnce) {
    const std::string first = Run("frames 2\nprint prefs\nquit\n");
    EXPECT_NE(first.find("pref AppStartCount int 1\n"), std::string::npos) << first;
    EXPECT_NE(first.find("pref GameStartCount int 1\n"), std::string::npos);
    EXPECT_NE(first.find("pref GamesCompleteQTY int 1\n"), std::string::npos);
    EXPECT_NE(first.find("pref Language int 1\n"), std::string::npos);
    EXPECT_NE(first.find("event trigger ShowTutorial\n"), std::string::npos);
    EXPECT_NE(first.find("event enter MenuTutorial\n"), std::string::npos);
    EXPECT_LT(first.find("event enter GameplayMain"), first.find("event enter MenuTutorial"));

    const std::string second = Run("frames 2\nprint prefs\nprint panels\nquit\n");
    EXPECT_NE(second.find("pref AppStartCount int 2\n"), std::string::npos) << second;
    EXPECT_NE(second.find("pref GameStartCount int 2\n"), std::string::npos);
    EXPECT_NE(second.find("pref GamesCompleteQTY int 2\n"), std::string::npos);
    EXPECT_EQ(second.find("ShowTutorial"), std::string::npos);
    EXPECT_NE(second.find("panels\n"), std::string::npos);
}

TEST_F(DriverTest, PrefsArePrintedInByteOrderOfTheirKeys) {
    const std::string out = Run("frames 2\npref set Zeta float 0.5\npref set Alpha string \"two words\"\nprint prefs\nquit\n");
    const auto lines = Lines(out, "pref ");
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end())) << out;
    EXPECT_NE(out.find("pref Alpha string \"two words\"\n"), std::string::npos);
    EXPECT_NE(out.find("pref Zeta float 0.5\n"), std::string::npos);
}

TEST_F(DriverTest, ATapRevealsAnAnswerOverAboutFiveSeconds) {
    const std::string out = Run(kPastTutorial +
                                "print state\ntap\nframes 1\nprint state\nwait 2.5\nprint state\nwait 2.8\nprint state\nquit\n");
    const auto states = Lines(out, "state ");
    ASSERT_EQ(states.size(), 4u) << out;
    EXPECT_NE(states[0].find("gameplay=Playing screen=GameplayMain"), std::string::npos) << states[0];
    EXPECT_EQ(Answer(states[0]), "Ask a question");
    EXPECT_NE(states[1].find("gameplay=WaitingForAnswer"), std::string::npos) << states[1];
    EXPECT_NE(Answer(states[1]).find("<color=#"), std::string::npos);
    EXPECT_NE(states[2].find("gameplay=WaitingForAnswer"), std::string::npos) << states[2];
    EXPECT_NE(states[3].find("gameplay=Playing"), std::string::npos) << states[3];
    const std::string answer = Answer(states[3]);
    EXPECT_EQ(answer.find('<'), std::string::npos) << answer;
    EXPECT_FALSE(answer.empty());
    EXPECT_NE(answer, "Ask a question");
    EXPECT_EQ(answer.find("ANSWER_"), std::string::npos) << "an English text, not a key";
}

TEST_F(DriverTest, ShakeAsksLikeATapAndTwoJoltsGiveOneAnswer) {
    options.engine.platform = Platform::RuntimePlatform::Android;
    const std::string out = Run(kPastTutorial + "shake\nshake\nprint state\nwait 5.2\nprint state\nquit\n");
    EXPECT_EQ(Count(out, "event vibrate"), 1) << out;
    const auto states = Lines(out, "state ");
    ASSERT_EQ(states.size(), 2u);
    EXPECT_NE(states[0].find("gameplay=WaitingForAnswer"), std::string::npos);
    EXPECT_NE(states[1].find("gameplay=Playing"), std::string::npos) << states[1];
}

TEST_F(DriverTest, VibrationFollowsPlatformAndSwitch) {
    struct Case {
        Platform::RuntimePlatform platform;
        bool switchedOff;
        int vibrations;
    };
    const Case cases[] = {{Platform::RuntimePlatform::Android, false, 1},
                          {Platform::RuntimePlatform::IPhonePlayer, false, 1},
                          {Platform::RuntimePlatform::WebGLPlayer, false, 0},
                          {Platform::RuntimePlatform::Android, true, 0}};
    for (const auto& c : cases) {
        fs::remove(options.engine.storePath);
        options.engine.platform = c.platform;
        const std::string out =
            Run((c.switchedOff ? "pref set IsVibrationOff int 1\n" : "") + kPastTutorial + "tap\nwait 5.2\nquit\n");
        EXPECT_EQ(Count(out, "event vibrate"), c.vibrations) << out;
    }
}

TEST_F(DriverTest, LanguageComesFromTheDeviceOnceThenFromTheStore) {
    const std::pair<Platform::SystemLanguage, std::string> cases[] = {
        {Platform::SystemLanguage::Ukrainian, "RUSSIAN"}, {Platform::SystemLanguage::Belarusian, "RUSSIAN"},
        {Platform::SystemLanguage::German, "GERMAN"},     {Platform::SystemLanguage::Japanese, "ENGLISH"},
        {Platform::SystemLanguage::Turkish, "TURKISH"},   {Platform::SystemLanguage::Unknown, "ENGLISH"}};
    for (const auto& [device, language] : cases) {
        fs::remove(options.engine.storePath);
        options.engine.systemLanguage = device;
        const std::string out = Run("frames 2\nprint state\nquit\n");
        EXPECT_NE(out.find("language=" + language + " "), std::string::npos) << out;
    }
    options.engine.systemLanguage = Platform::SystemLanguage::German;
    const std::string again = Run("frames 2\nprint state\nquit\n");
    EXPECT_NE(again.find("language=ENGLISH "), std::string::npos) << "the stored choice wins: " << again;
}

TEST_F(DriverTest, BackKeyOpensTheQuitPanelAndConfirmingEndsTheApp) {
    const std::string out = Run(kPastTutorial + "back\nframes 2\nprint panels\nprint state\nclick QuitYes\nframes 2\nprint state\n");
    EXPECT_NE(out.find("event trigger ShowQuit\n"), std::string::npos) << out;
    EXPECT_NE(out.find("event enter MenuQuit\n"), std::string::npos);
    EXPECT_NE(out.find("panels MenuQuit\n"), std::string::npos);
    EXPECT_NE(out.find("gameplay=Menu screen=MenuQuit"), std::string::npos);
    EXPECT_NE(out.find("event quit\n"), std::string::npos);
    EXPECT_EQ(Lines(out, "state ").size(), 1u) << "nothing runs once the app has ended";
}

TEST_F(DriverTest, ABadLineStopsTheRunBeforeAnythingChanges) {
    Run("frames 2\nquit\n");
    const std::string out = Run("frames 2\nfly away\nprint prefs\n", 2);
    EXPECT_NE(out.find("error: line 2:"), std::string::npos) << out;
    EXPECT_EQ(out.find("pref "), std::string::npos);
    const std::string after = Run("print prefs\nquit\n");
    EXPECT_NE(after.find("pref AppStartCount int 1\n"), std::string::npos) << after;
}

TEST_F(DriverTest, DamagedSettingsAndLocalisationAreLoggedAndTheGamePlaysOn) {
    struct Case {
        const char* file;
        const char* text;  // null: the file is removed
        const char* logged;
    };
    const Case cases[] = {
        {"Resources/Settings/RateData.json", nullptr, "error: Count find file at path AppResources/Settings/RateData"},
        {"Resources/Settings/AdsData.json", "", "error: Settings file AppResources/Settings/AdsData is unreadable"},
        {"Resources/Settings/LinksData.json", "{\"urlAndroid\": ", "error: Settings file AppResources/Settings/LinksData"},
        {"RawAssets/localizedText_ENGLISH.json", nullptr, "error: Cannot find file!"},
        {"RawAssets/localizedText_ENGLISH.json", "{\"items\": [", "error: "},
    };
    for (const auto& c : cases) {
        std::error_code ec;
        fs::remove_all(folder / "data", ec);
        fs::remove(options.engine.storePath, ec);
        const fs::path data = CopyData();
        if (c.text)
            std::ofstream(data / c.file, std::ios::trunc) << c.text;
        else
            fs::remove(data / c.file);
        Run("frames 2\npref set Keep int 42\nquit\n");
        const std::string out = Run(kPastTutorial + "tap\nwait 5.2\nprint state\nprint prefs\nquit\n");
        EXPECT_NE(out.find(c.logged), std::string::npos) << c.file << "\n" << out;
        EXPECT_NE(out.find("gameplay=Playing"), std::string::npos) << c.file << "\n" << out;
        EXPECT_NE(out.find("pref Keep int 42\n"), std::string::npos) << c.file;
    }
}

// A skin with an existing look is added by the data alone: the catalogue declares it and lists it.
TEST_F(DriverTest, ASkinAddedInTheCatalogueIsSoldAndWorn) {
    const fs::path data = CopyData();
    const fs::path file = data / "Shop/BallCatalogue.json";
    std::string text;
    {
        std::ifstream in(file);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::size_t open = text.find("\"balls\": [");
    const std::size_t close = text.rfind(']');
    ASSERT_NE(open, std::string::npos);
    ASSERT_NE(close, std::string::npos);
    text.insert(close, R"(, {"ballType": "NEON", "name": "Neon", "nameLocalizationKey": "BALL_NEON", "price": 0,
        "material": {"shader": "glossy", "color": [0.1, 0.9, 0.8, 1.0]}})");
    text.insert(open, R"("addedBallTypes": ["NEON"], )");
    std::ofstream(file) << text;

    const std::string out = Run(kPastTutorial + "click ShopButton\nwait 1\nprint shop\nclick BallMesh_NEON\nwait 1\n"
                                                "print state\nprint prefs\nquit\n");
    EXPECT_EQ(Count(out, "error:"), 0) << out;
    EXPECT_NE(out.find("card NEON unlocked=1"), std::string::npos) << out;
    EXPECT_NE(out.find("skin=NEON"), std::string::npos) << out;
    EXPECT_NE(out.find("NEONInUse"), std::string::npos) << out;
}

TEST_F(DriverTest, MissingLocalisationShowsKeys) {
    const fs::path data = CopyData();
    fs::remove(data / "RawAssets/localizedText_ENGLISH.json");
    const std::string out = Run(kPastTutorial + "print state\nquit\n");
    EXPECT_NE(out.find("answer=\"ANSWER_PROMPT\""), std::string::npos) << out;
}

}  // namespace
