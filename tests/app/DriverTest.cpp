// End-to-end runs of the whole scene through the scripted driver.
#include "DriverFixture.h"
#include "platform/Store.h"
#include "tests/shop/CatalogueFile.h"

namespace {

using DriverTest = LumoraTest::DriverTest;
namespace fs = std::filesystem;

// Plays scripts against the real scene and checks the printed states, events, prefs and errors. A
// test usually prepares the store or the data folder, calls Run one or more times and searches the
// text that comes back. Many tests depend on what an earlier Run left in the store, so the order
// of runs and the removal of the store between cases matter. Timing checks count frames at 60 per
// second.
TEST_F(DriverTest, FirstStartCountsAndShowsTheTutorialOnce) {
    struct Case {
        const char* name;
        bool startedBefore;  // one plain run of the app came first
        const char* stored;  // counters set before this run starts
        const char* count;   // AppStartCount, GameStartCount and GamesCompleteQTY afterwards
        bool tutorial;
    };
    const Case cases[] = {
        {"first start", false, "", "1", true},
        {"second start", true, "", "2", false},
        {"negative counters count from 0", false,
         "pref set AppStartCount int -3\npref set GameStartCount int -4\npref set GamesCompleteQTY int -2\n", "1",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has to begin without a store, or the counters of the case before would add to
        // its own.
        fs::remove(options.engine.storePath);
        if (c.startedBefore) Run("frames 2\nquit\n");
        // The stored values are set before the first frames, and the counting happens during those
        // frames. So -3 must be taken as 0 and end at 1, not at -2.
        const std::string out = Run(std::string(c.stored) + "frames 2\nprint prefs\nprint panels\nquit\n");
        for (const char* counter : {"AppStartCount", "GameStartCount", "GamesCompleteQTY"})
            EXPECT_NE(out.find(std::string("pref ") + counter + " int " + c.count + "\n"), std::string::npos)
                << counter << "\n"
                << out;
        EXPECT_NE(out.find("pref Language int 1\n"), std::string::npos);
        if (c.tutorial) {
            EXPECT_NE(out.find("event trigger ShowTutorial\n"), std::string::npos);
            EXPECT_NE(out.find("event enter MenuTutorial\n"), std::string::npos);
            // A missing GameplayMain event gives npos, the largest value, so this check fails for
            // a missing event as well as for a wrong order.
            EXPECT_LT(out.find("event enter GameplayMain"), out.find("event enter MenuTutorial"));
        } else {
            EXPECT_EQ(out.find("ShowTutorial"), std::string::npos);
            // The bare word followed by a newline means that no panel is open; an open panel's
            // name would follow on the same line.
            EXPECT_NE(out.find("panels\n"), std::string::npos);
        }
    }
}

TEST_F(DriverTest, PrefsArePrintedInByteOrderOfTheirKeys) {
    const std::string out =
        Run("frames 2\npref set Zeta float 0.5\npref set Alpha string \"two words\"\nprint prefs\nquit\n");
    const auto lines = Lines(out, "pref ");
    ASSERT_FALSE(lines.empty());
    // Sorting whole lines agrees with sorting keys: the prefix is the same everywhere, and the
    // space after a key sorts before letters and digits, so a key comes ahead of a longer one that
    // starts with it.
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end())) << out;
    EXPECT_NE(out.find("pref Alpha string \"two words\"\n"), std::string::npos);
    EXPECT_NE(out.find("pref Zeta float 0.5\n"), std::string::npos);
}

// The answer's letters as shown: each with the alpha of the colour tag before it (opaque when untagged).
struct ShownLetters {
    std::string plain;
    bool anyShown = false;
    // Starts true and is cleared by the first letter that is not opaque, so a text without letters
    // counts as wholly shown.
    bool allShown = true;
};
// Walks the text once, carrying the alpha of the latest tag forward to the letters after it.
// Anything that is not an eight-digit colour tag is taken as text.
ShownLetters Shown(const std::string& tagged) {
    ShownLetters out;
    int alpha = 255;
    for (std::size_t i = 0; i < tagged.size();) {
        // A tag is 17 characters: 8 of opening, 8 hex digits and the closing bracket at offset 16.
        // The last two digits, at offset 14, are the alpha, so <color=#FFFFFF80> gives 128. The
        // length test keeps the index inside the string.
        if (tagged.compare(i, 8, "<color=#") == 0 && i + 17 <= tagged.size() && tagged[i + 16] == '>') {
            alpha = std::stoi(tagged.substr(i + 14, 2), nullptr, 16);
            i += 17;
            continue;
        }
        const char c = tagged[i++];
        out.plain += c;
        // Spaces have nothing to show, and UTF-8 continuation bytes (binary 10xxxxxx) belong to a
        // letter already judged by its first byte. Both still go into the plain text.
        if (c == ' ' || (static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
        out.anyShown = out.anyShown || alpha > 0;
        out.allShown = out.allShown && alpha == 255;
    }
    return out;
}

TEST_F(DriverTest, ATapRevealsAnAnswerWithinTwoSecondsAndTheNextQuestionIsTakenAtOnce) {
    // A state line every frame for 2.3 s from the tap, then a second tap.
    std::string script = kPastTutorial + "print state\ntap\n";
    // 2.3 s at 60 frames per second is 138 frames.
    constexpr int kFrames = 138;
    // One frame per state line makes the index in the list equal to the frames since the tap;
    // index 0 is the state before it.
    for (int i = 0; i < kFrames; ++i) script += "frames 1\nprint state\n";
    script += "tap\nframes 1\nprint state\nquit\n";
    const auto states = Lines(Run(script), "state ");
    // One line before the tap, one for each of the 138 frames, and one after the second tap.
    ASSERT_EQ(states.size(), static_cast<std::size_t>(kFrames + 2));
    EXPECT_EQ(Answer(states[0]), "Ask a question");
    EXPECT_NE(states[1].find("gameplay=WaitingForAnswer"), std::string::npos) << states[1];
    EXPECT_NE(Answer(states[1]).find("<color=#"), std::string::npos);
    // -1 means not seen yet; each variable keeps the first frame at which its condition held.
    int firstLetter = -1, whole = -1, playing = -1;
    for (int i = 1; i <= kFrames; ++i) {
        const ShownLetters shown = Shown(Answer(states[static_cast<std::size_t>(i)]));
        // While the old prompt is still on screen its letters may be visible or whole, so they
        // must not count as the new answer's.
        const bool isNew = shown.plain != "Ask a question";
        if (firstLetter < 0 && isNew && shown.anyShown) firstLetter = i;
        if (whole < 0 && isNew && shown.allShown) whole = i;
        if (playing < 0 && states[static_cast<std::size_t>(i)].find("gameplay=Playing") != std::string::npos)
            playing = i;
    }
    // Frame i is i/60 s after the tap.
    ASSERT_GT(firstLetter, 0);
    EXPECT_LE(firstLetter, 72) << "the first new letter shows within 1.2 s";
    ASSERT_GT(whole, 0);
    EXPECT_LE(whole, 120) << "the answer is whole by 2.0 s";
    ASSERT_GT(playing, 0);
    EXPECT_LE(playing, kFrames) << "a new question is taken by 2.3 s";
    // The last state before the second tap. By then neither a colour tag nor a raw localisation
    // key may be left in the answer.
    const std::string answer = Answer(states[kFrames]);
    EXPECT_EQ(answer.find('<'), std::string::npos) << answer;
    EXPECT_EQ(answer.find("ANSWER_"), std::string::npos) << "an English text, not a key";
    // The tap at 2.3 s asks again.
    EXPECT_NE(states.back().find("gameplay=WaitingForAnswer"), std::string::npos) << states.back();
    std::printf("first new letter %.2f s, whole %.2f s, next question from %.2f s\n", firstLetter / 60.0, whole / 60.0,
                playing / 60.0);
}

TEST_F(DriverTest, ShakeAsksLikeATapAndTwoJoltsGiveOneAnswer) {
    // A platform that vibrates is needed, since the vibrate event is how the number of answers is
    // counted here.
    options.engine.platform = Platform::RuntimePlatform::Android;
    // The second shake arrives while the first answer is still awaited and must be ignored. The
    // long wait then gives a wrongly queued second answer time to show up as another vibration.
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
    // The last row repeats Android with the switch set, so only the stored pref can explain the
    // missing vibration.
    const Case cases[] = {{Platform::RuntimePlatform::Android, false, 1},
                          {Platform::RuntimePlatform::IPhonePlayer, false, 1},
                          {Platform::RuntimePlatform::WebGLPlayer, false, 0},
                          {Platform::RuntimePlatform::Android, true, 0}};
    for (const auto& c : cases) {
        // Brings the tutorial back for every case. The shared opening clicks TutorialOk, and a
        // click on a control that is not on screen makes the run end with status 1.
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
        // Without this the language stored by the case before would win over the device's.
        fs::remove(options.engine.storePath);
        options.engine.systemLanguage = device;
        const std::string out = Run("frames 2\nprint state\nquit\n");
        // The space after the name makes the whole word match, not just its beginning.
        EXPECT_NE(out.find("language=" + language + " "), std::string::npos) << out;
    }
    // Relies on the last row of the table: its run left ENGLISH in the store, which is kept here
    // on purpose. The device now says German, yet the stored language has to stay.
    options.engine.systemLanguage = Platform::SystemLanguage::German;
    const std::string again = Run("frames 2\nprint state\nquit\n");
    EXPECT_NE(again.find("language=ENGLISH "), std::string::npos) << "the stored choice wins: " << again;
}

TEST_F(DriverTest, BackKeyOpensTheQuitPanelAndConfirmingEndsTheApp) {
    // The script asks for the state twice, before and after confirming. Only the first may be
    // answered, because the quit ends the run even though lines remain.
    const std::string out =
        Run(kPastTutorial + "back\nframes 2\nprint panels\nprint state\nclick QuitYes\nframes 2\nprint state\n");
    EXPECT_NE(out.find("event trigger ShowQuit\n"), std::string::npos) << out;
    EXPECT_NE(out.find("event enter MenuQuit\n"), std::string::npos);
    EXPECT_NE(out.find("panels MenuQuit\n"), std::string::npos);
    EXPECT_NE(out.find("gameplay=Menu screen=MenuQuit"), std::string::npos);
    EXPECT_NE(out.find("event quit\n"), std::string::npos);
    EXPECT_EQ(Lines(out, "state ").size(), 1u) << "nothing runs once the app has ended";
}

TEST_F(DriverTest, ABadLineStopsTheRunBeforeAnythingChanges) {
    // Makes a store with one counted start, so that a start counted by the bad script would show
    // up as 2.
    Run("frames 2\nquit\n");
    const std::string out = Run("frames 2\nfly away\nprint prefs\n", 2);
    EXPECT_NE(out.find("error: line 2:"), std::string::npos) << out;
    EXPECT_EQ(out.find("pref "), std::string::npos);
    // Prints without running a frame first, so this run does not count a start of its own and the
    // 1 left by the first run can be read back.
    const std::string after = Run("print prefs\nquit\n");
    EXPECT_NE(after.find("pref AppStartCount int 1\n"), std::string::npos) << after;
}

// A folder where the store should be: the game plays, the player is told once, the run ends with
// status 1 because nothing was saved; once the folder is gone the next run saves as usual and shows
// no notice.
TEST_F(DriverTest, AStoreThatCannotBeUsedIsToldOnceAndThePlayGoesOn) {
    // A directory at the store's path makes it impossible to open a file there.
    fs::create_directory(options.engine.storePath);
    const std::string script = "frames 2\nprint panels\nclick StoreNoticeClose\nframes 2\nprint panels\n"
                               "click TutorialOk\nwait 0.6\ntap\nwait 5.5\ntap\nwait 5.5\nprint prefs\nquit\n";
    const std::string out = Run(script, 1);
    EXPECT_EQ(Count(out, "event notice UI_SAVE_UNAVAILABLE"), 1) << out;
    EXPECT_EQ(Count(out, "it is a folder, not a store file"), 1) << out;
    // No line error means that each click found its control, including the one that closes the
    // notice.
    EXPECT_EQ(out.find("error: line"), std::string::npos) << "the notice closes and the game plays\n" << out;
    // Both answers are counted and can be printed although nothing can be written: prefs work
    // within the run without a usable store.
    EXPECT_NE(out.find("pref AnswersShown int 2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("error: Store: the settings of this run could not be saved"), std::string::npos);

    // Removes the directory only if it is empty and throws otherwise, so it also shows that the
    // run left nothing inside.
    fs::remove(options.engine.storePath);
    const std::string again = Run("frames 2\nclick TutorialOk\nwait 0.6\ntap\nwait 5.5\nprint prefs\nquit\n");
    EXPECT_EQ(Count(again, "event notice"), 0) << again;
    EXPECT_EQ(Run("print prefs\nquit\n").find("error:"), std::string::npos);
}

// Another window has the store: a scripted run on it stops before it plays, with status 1.
TEST_F(DriverTest, AStoreInUseByAnotherWindowStopsAScriptedRun) {
    // Holds the store open from the test itself, playing the part of the other window, until the
    // reset below.
    auto window = Platform::SqliteStore::Open(options.engine.storePath);
    window->SetInt("AnswersShown", 7);
    ASSERT_TRUE(window->Save());
    const std::string out = Run("frames 2\nprint state\nquit\n", 1);
    EXPECT_NE(out.find("is in use by another Lumora window"), std::string::npos) << out;
    // The script would have printed a state after two frames, so its absence shows that the run
    // stopped before playing.
    EXPECT_EQ(out.find("state "), std::string::npos) << out;
    // Has to come before the next Run, which needs the store to be free. That run then finds the 7
    // saved here, untouched by the refused one.
    window.reset();
    EXPECT_NE(Run("print prefs\nquit\n").find("pref AnswersShown int 7\n"), std::string::npos);
}

// A damaged store neither stops the app nor resets it: the run plays on with what could be read.
TEST_F(DriverTest, ADamagedStoreIsSalvagedAndTheRunPlaysOn) {
    // The 50 long values add 75,000 bytes, which is more than 18 pages of 4096 bytes. That gives
    // the file enough pages for damage at page offset 14 to fall inside it and leave others
    // readable.
    std::string fill = "pref set AppStartCount int 50\npref set AnswersShown int 200\npref set MuteMusic string ON\n";
    for (int i = 0; i < 50; ++i)
        fill += "pref set filler" + std::to_string(100 + i) + " string " + std::string(1500, 'x') + "\n";
    const std::string store = options.engine.storePath;
    struct Case {
        const char* name;
        std::size_t at, length;  // the bytes overwritten
        bool keepsProgress;
    };
    // The leaf pages that still read come back even when the first pages (the header, the tree's top) are gone.
    for (const Case c :
         {Case{"one damaged page", 14 * 4096, 4096, true}, Case{"the first two pages overwritten", 0, 8192, true},
          Case{"every byte overwritten", 0, 0, false}}) {
        // The -wal and -shm files belong to the database beside them; left behind, they could be
        // applied to the new store of the next case.
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(store + suffix);
        // Also clears the .damaged- files an earlier case left in the folder.
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().string().find(".damaged-") != std::string::npos) fs::remove(entry.path());
        Run(kPastTutorial + fill + "quit\n");
        {
            // A length of 0 stands for the whole file. The enclosing block closes the stream, so
            // the damage is on disk before the next Run opens the store.
            const std::size_t length = c.length ? c.length : static_cast<std::size_t>(fs::file_size(store));
            // Opening for both reading and writing does not truncate, so the bytes outside the
            // damaged range stay as they were.
            std::fstream file(store, std::ios::binary | std::ios::in | std::ios::out);
            file.seekp(static_cast<std::streamoff>(c.at));
            file << std::string(length, '\x5a');
        }
        const std::string out = Run("frames 2\nprint prefs\nquit\n");
        EXPECT_NE(out.find("error: Store: " + store + " was damaged"), std::string::npos) << c.name << "\n" << out;
        if (c.keepsProgress) {
            // The 50 set before the damage plus the start of this run. AnswersShown stays at 200,
            // because this script never taps.
            EXPECT_NE(out.find("pref AppStartCount int 51\n"), std::string::npos) << c.name << "\n" << out;
            EXPECT_NE(out.find("pref AnswersShown int 200\n"), std::string::npos) << c.name;
            EXPECT_NE(out.find("pref MuteMusic string \"ON\"\n"), std::string::npos) << c.name;
        } else {
            EXPECT_NE(out.find("pref AppStartCount int 1\n"), std::string::npos) << c.name << "\n" << out;
        }
        // The damage is reported by one run only; the next finds a store it can use without an
        // error.
        const std::string again = Run("frames 2\nprint prefs\nquit\n");
        EXPECT_EQ(again.find("error: Store:"), std::string::npos) << c.name << "\n" << again;
    }
}

// A wait counts its frames as an int: one that cannot be counted is a bad line, not a run that waits nothing.
TEST_F(DriverTest, AWaitBeyondAnyFrameCountIsABadLine) {
    // An int holds up to 2147483647 frames, about 35.8 million seconds at 60 per second. 4e7 s
    // would need 2.4 billion and is just past that, while 3e38 is close to the largest float.
    for (const char* seconds : {"4e7", "1e30", "3e38"}) {
        const std::string out = Run(std::string("frames 1\nwait ") + seconds + "\nprint prefs\n", 2);
        EXPECT_NE(out.find("error: line 2: wait: " + std::string(seconds)), std::string::npos) << out;
        EXPECT_EQ(out.find("pref "), std::string::npos) << "nothing ran";
    }
}

// Counters stored at the largest int stay there: one more start, game or answer does not wrap them.
TEST_F(DriverTest, CountersAtTheLargestValueStayThere) {
    // Sets the counters after the game has started, so this run does not count on top of them. The
    // next run is the one that tries to go past the limit.
    Run(kPastTutorial + "pref set AppStartCount int 2147483647\npref set GameStartCount int 2147483647\n"
                        "pref set GamesCompleteQTY int 2147483647\npref set AnswersShown int 2147483647\nquit\n");
    // There is no tutorial to close here, since this is not the first game. The start and the two
    // taps give every counter a reason to grow, and a wrapped one would print as negative.
    const std::string out = Run("frames 2\nwait 0.6\ntap\nwait 5.2\ntap\nwait 5.2\nprint prefs\nquit\n");
    for (const char* counter : {"AppStartCount", "GameStartCount", "GamesCompleteQTY", "AnswersShown"})
        EXPECT_NE(out.find("pref " + std::string(counter) + " int 2147483647\n"), std::string::npos) << counter << "\n"
                                                                                                     << out;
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
    // The counterpart: a trigger the menu does have leaves the status at 0.
    Run("frames 2\ntrigger ShowSettings\nframes 2\nquit\n", 0);
}

TEST_F(DriverTest, DamagedSettingsAndLocalisationAreLoggedAndTheGamePlaysOn) {
    struct Case {
        const char* file;
        const char* text;  // null: the file is removed
        const char* logged;
    };
    // A null text removes the file and an empty one leaves it with no content; the other rows cut
    // the JSON off in the middle.
    const Case cases[] = {
        {"Resources/Settings/RateData.json", nullptr, "error: Count find file at path AppResources/Settings/RateData"},
        {"Resources/Settings/AdsData.json", "", "error: Settings file AppResources/Settings/AdsData is unreadable"},
        {"Resources/Settings/LinksData.json",
         "{\"urlAndroid\": ", "error: Settings file AppResources/Settings/LinksData"},
        {"RawAssets/localizedText_ENGLISH.json", nullptr, "error: Cannot find file!"},
        {"RawAssets/localizedText_ENGLISH.json", "{\"items\": [", "error: "},
    };
    for (const auto& c : cases) {
        std::error_code ec;
        // CopyData needs its target to be absent, so the damaged copy of the case before goes
        // first. The store goes too, so that the run below is the first game again.
        fs::remove_all(folder / "data", ec);
        fs::remove(options.engine.storePath, ec);
        const fs::path data = CopyData();
        if (c.text)
            std::ofstream(data / c.file, std::ios::trunc) << c.text;
        else
            fs::remove(data / c.file);
        // This run already plays on the damaged data and stores a value of its own; finding 42 in
        // the second run shows that the damage did not reset the store.
        Run("frames 2\npref set Keep int 42\nquit\n");
        // The first run had the first game and its tutorial.
        const std::string out = Run("frames 2\nwait 0.6\ntap\nwait 5.2\nprint state\nprint prefs\nquit\n");
        EXPECT_NE(out.find(c.logged), std::string::npos) << c.file << "\n" << out;
        EXPECT_NE(out.find("gameplay=Playing"), std::string::npos) << c.file << "\n" << out;
        EXPECT_NE(out.find("pref Keep int 42\n"), std::string::npos) << c.file;
    }
}

// A skin with an existing look is added by the data alone: the catalogue declares it and lists it, and
// the shop sells it beside the others, stores its flags with theirs and snaps to it.
TEST_F(DriverTest, ASkinAddedInTheCatalogueIsSoldAndWorn) {
    const fs::path data = CopyData();
    // Counted from the catalogue, so the checks below hold however many skins are shipped.
    const std::size_t shipped = CatalogueFile::Skins(data).size();
    // Inserted at index 0, which is why it must be the first card. Its price is 0, and the card is
    // expected to be unlocked without a purchase.
    ASSERT_TRUE(CatalogueFile::AddSkin(data, nlohmann::json::parse(R"({"ballType": "NEON", "name": "Neon",
        "nameLocalizationKey": "BALL_NEON", "price": 0, "material": {"shader": "glossy", "color": [0.1, 0.9, 0.8, 1.0]}})"),
                                       0));
    ASSERT_EQ(CatalogueFile::Skins(data).size(), shipped + 1);

    const std::string out = Run(kPastTutorial + "click ShopButton\nwait 1\nprint shop\nclick BallMesh_NEON\nwait 1\n"
                                                "print state\nprint prefs\nscroll 1\nwait 2\n"
                                                "print shop\nquit\n");
    EXPECT_EQ(Count(out, "error:"), 0) << out;
    const auto cards = Lines(out, "card ");
    // The shop is printed twice, before the new skin is chosen and after scrolling, with one card
    // per skin each time.
    ASSERT_EQ(cards.size(), 2 * (shipped + 1)) << out;
    EXPECT_EQ(cards[0].rfind("card NEON unlocked=1", 0), 0u) << "it stands where the file puts it: " << out;
    EXPECT_NE(out.find("skin=NEON"), std::string::npos) << out;
    // Each skin stores two flags, Unlocked and InUse, so the new one must add exactly two.
    int stored = 0;
    for (const auto& line : Lines(out, "pref "))
        if (line.find("Unlocked int") != std::string::npos || line.find("InUse int") != std::string::npos) ++stored;
    EXPECT_EQ(stored, static_cast<int>(2 * (shipped + 1))) << out;
    EXPECT_NE(out.find("pref NEONInUse int 1\n"), std::string::npos) << out;
    // Scrolled to the end, the last card is the one in focus, drawn larger than the rest.
    auto scale = [](const std::string& card) { return std::stof(card.substr(card.find("scale=") + 6)); };
    EXPECT_NEAR(scale(cards.back()), 250.0f, 0.01f) << cards.back();
    EXPECT_LT(scale(cards[cards.size() - 2]), 200.0f) << cards[cards.size() - 2];
}

TEST_F(DriverTest, MissingLocalisationShowsKeys) {
    // Works on a copy, because the next line deletes a file from it.
    const fs::path data = CopyData();
    fs::remove(data / "RawAssets/localizedText_ENGLISH.json");
    const std::string out = Run(kPastTutorial + "print state\nquit\n");
    // The prompt appears as its key. The tutorial is still closed, since clicks go by control name
    // and not by the text shown.
    EXPECT_NE(out.find("answer=\"ANSWER_PROMPT\""), std::string::npos) << out;
}

}  // namespace
