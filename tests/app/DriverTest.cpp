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

// A damaged store neither stops the app nor resets it: the run plays on with what could be read.
TEST_F(DriverTest, ADamagedStoreIsSalvagedAndTheRunPlaysOn) {
    std::string fill = "pref set AppStartCount int 50\npref set AnswersShown int 200\npref set MuteMusic string ON\n";
    for (int i = 0; i < 50; ++i)
        fill += "pref set filler" + std::to_string(100 + i) + " string " + std::string(1500, 'x') + "\n";
    const std::string store = options.engine.storePath;
    struct Case {
        const char* name;
        bool keepsProgress;
    };
    for (const Case c : {Case{"one damaged page", true}, Case{"random bytes", false}}) {
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(store + suffix);
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().string().find(".damaged-") != std::string::npos) fs::remove(entry.path());
        Run(kPastTutorial + fill + "quit\n");
        {
            std::fstream file(store, std::ios::binary | std::ios::in | std::ios::out);
            if (c.keepsProgress) {
                file.seekp(14 * 4096);
                file << std::string(4096, '\x5a');
            } else {
                file << std::string(8192, '\x13');
            }
        }
        const std::string out = Run("frames 2\nprint prefs\nquit\n");
        EXPECT_NE(out.find("error: Store: " + store + " was damaged"), std::string::npos) << c.name << "\n" << out;
        if (c.keepsProgress) {
            EXPECT_NE(out.find("pref AppStartCount int 51\n"), std::string::npos) << c.name << "\n" << out;
            EXPECT_NE(out.find("pref AnswersShown int 200\n"), std::string::npos) << c.name;
            EXPECT_NE(out.find("pref MuteMusic string \"ON\"\n"), std::string::npos) << c.name;
        } else {
            EXPECT_NE(out.find("pref AppStartCount int 1\n"), std::string::npos) << c.name << "\n" << out;
        }
        const std::string again = Run("frames 2\nprint prefs\nquit\n");
        EXPECT_EQ(again.find("error: Store:"), std::string::npos) << c.name << "\n" << again;
    }
}

// A wait counts its frames as an int: one that cannot be counted is a bad line, not a run that waits nothing.
TEST_F(DriverTest, AWaitBeyondAnyFrameCountIsABadLine) {
    for (const char* seconds : {"4e7", "1e30", "3e38"}) {
        const std::string out = Run(std::string("frames 1\nwait ") + seconds + "\nprint prefs\n", 2);
        EXPECT_NE(out.find("error: line 2: wait: " + std::string(seconds)), std::string::npos) << out;
        EXPECT_EQ(out.find("pref "), std::string::npos) << "nothing ran";
    }
}

// Counters stored at the largest int stay there: one more start, game or answer does not wrap them.
TEST_F(DriverTest, CountersAtTheLargestValueStayThere) {
    Run(kPastTutorial + "pref set AppStartCount int 2147483647\npref set GameStartCount int 2147483647\n"
        "pref set GamesCompleteQTY int 2147483647\npref set AnswersShown int 2147483647\nquit\n");
    const std::string out = Run("frames 2\nwait 0.6\ntap\nwait 5.2\ntap\nwait 5.2\nprint prefs\nquit\n");
    for (const char* counter : {"AppStartCount", "GameStartCount", "GamesCompleteQTY", "AnswersShown"})
        EXPECT_NE(out.find("pref " + std::string(counter) + " int 2147483647\n"), std::string::npos) << counter << "\n" << out;
}

// A command that fails as it runs is logged with its line, the run goes on to its end, and the run fails.
TEST_F(DriverTest, ACommandThatFailsAsItRunsFailsTheRun) {
    struct Case {
        const char* command;
        const char* logged;
    };
    const Case cases[] = {
        {"click NoSuchButton", "error: line 3: click: no control is called \"NoSuchButton\""},
        {"click CloseShop", "error: line 3: click: the control \"CloseShop\" is not on screen"},
        {"trigger NoSuchTrigger", "error: line 3: trigger: the menu has no trigger \"NoSuchTrigger\""},
        {"scroll 0.5", "error: line 3: scroll: the shop is not on screen"},
    };
    for (const auto& c : cases) {
        const std::string out = Run(std::string("frames 2\nwait 0.6\n") + c.command + "\nprint state\nquit\n", 1);
        EXPECT_NE(out.find(c.logged), std::string::npos) << c.command << "\n" << out;
        EXPECT_NE(out.find("state "), std::string::npos) << "the rest of the script ran";
        EXPECT_NE(out.find("error: the script failed at line 3\n"), std::string::npos) << out;
    }
    Run("frames 2\ntrigger ShowSettings\nframes 2\nquit\n", 0);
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
        // The first run had the first game and its tutorial.
        const std::string out = Run("frames 2\nwait 0.6\ntap\nwait 5.2\nprint state\nprint prefs\nquit\n");
        EXPECT_NE(out.find(c.logged), std::string::npos) << c.file << "\n" << out;
        EXPECT_NE(out.find("gameplay=Playing"), std::string::npos) << c.file << "\n" << out;
        EXPECT_NE(out.find("pref Keep int 42\n"), std::string::npos) << c.file;
    }
}

TEST_F(DriverTest, MissingLocalisationShowsKeys) {
    const fs::path data = CopyData();
    fs::remove(data / "RawAssets/localizedText_ENGLISH.json");
    const std::string out = Run(kPastTutorial + "print state\nquit\n");
    EXPECT_NE(out.find("answer=\"ANSWER_PROMPT\""), std::string::npos) << out;
}

}  // namespace
