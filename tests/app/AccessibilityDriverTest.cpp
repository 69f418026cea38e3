// The whole game played from the keyboard alone, what a screen reader is given, and reduced motion,
// through the scripted driver.
#include "DriverFixture.h"

namespace {

using DriverTest = LumoraTest::DriverTest;

// Waits long enough for the launch fade and a panel's show or hide to end.
const std::string kSettle = "wait 1\n";

TEST_F(DriverTest, KeyboardAloneAsksReadsChangesSettingsAndChoosesASkin) {
    const std::string out = Run(
        // The tutorial's one control, then Space asks: the focus has moved onto the ball.
        kSettle + "print controls\nkey Tab\nkey Return\nprint audio\n" + kSettle + "key Space\nwait 6\nprint state\n" +
        // Tab goes on from the ball to the settings button (top left), Enter opens it with the focus on
        // Close, and Tab (round to the first switch) and Space switch music off.
        "key Tab\nprint controls\nkey Return\n" + kSettle + "key Tab\nkey Space\nprint controls\nprint prefs\n" +
        // Escape goes back, onto the settings button again; Tab goes on past the history to the shop.
        "key Escape\n" + kSettle + "print controls\nkey Tab\nkey Tab\nkey Enter\n" + kSettle +
        // The shop opens with the focus on Close; Right turns it by one card, Tab walks round to that
        // card's ball, Enter chooses its skin.
        "key Right\nframes 3\nprint controls\nkey Tab\nkey Return\nframes 2\nprint state\nquit\n");

    EXPECT_NE(out.find("control TutorialOk \"Got it\"\n"), std::string::npos) << out;
    EXPECT_NE(out.find("event trigger HideTutorial\n"), std::string::npos);
    // A control pressed from the keyboard sounds as a clicked one does.
    const auto audio = Lines(out, "audio ");
    ASSERT_EQ(audio.size(), 1u) << out;
    EXPECT_NE(audio[0].find("effects=ButtonClick"), std::string::npos) << audio[0];
    // The answer is announced once it is whole, with the text the ball shows.
    const auto states = Lines(out, "state ");
    ASSERT_EQ(states.size(), 2u) << out;
    const std::string answer = Answer(states[0]);
    EXPECT_NE(answer, "Ask a question");
    EXPECT_NE(states[0].find("gameplay=Playing"), std::string::npos) << states[0];
    EXPECT_EQ(Count(out, "event announce " + answer + "\n"), 1) << out;
    // The ball is the first control, read as what it does; the focus ring then sits on the settings
    // button, read by its name, and comes back to it when the settings close. Share, under the ball,
    // comes last.
    EXPECT_NE(out.find("control Ball \"Ask\"\ncontrol SettingsButton \"Settings\" focused\ncontrol HistoryButton "
                       "\"History\"\ncontrol ShopButton \"Shop\"\ncontrol ShareButton \"Share\"\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(Count(out, "control SettingsButton \"Settings\" focused\n"), 2) << out;
    EXPECT_NE(out.find("event enter MenuSettings\n"), std::string::npos);
    // While settings are open only their controls are in reach, the switches with their state.
    EXPECT_NE(out.find("control MusicToggle \"Music\" off focused\ncontrol SoundToggle \"Sound\" on\n"),
              std::string::npos);
    EXPECT_NE(out.find("pref MuteMusic string \"ON\"\n"), std::string::npos) << out;
    EXPECT_NE(out.find("event enter MenuShop\n"), std::string::npos);
    // The carousel has turned to the second card; the neighbours are clipped by the panel, so its ball
    // comes first, and choosing it puts its skin on the ball.
    EXPECT_NE(out.find("control BallMesh_CLASSIC \"Classic\"\ncontrol CloseShop \"Close\" focused\n"),
              std::string::npos)
        << out;
    EXPECT_NE(states[1].find("skin=CLASSIC"), std::string::npos) << states[1];
}

TEST_F(DriverTest, KeysThatFindNothingToDoChangeNothing) {
    const std::string out = Run(kPastTutorial + kSettle +
                                // No shop on screen: the arrows leave everything as it is; Tab with the
                                // launch fade gone walks on, and Enter then presses, it does not ask.
                                "key Left\nkey Right\nframes 2\nprint state\n"
                                "key Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nprint controls\n"
                                "key Return\nframes 2\nprint state\nquit\n");
    const auto states = Lines(out, "state ");
    ASSERT_EQ(states.size(), 2u) << out;
    EXPECT_NE(states[0].find("gameplay=Playing screen=GameplayMain"), std::string::npos) << out;
    // Six Tabs over four controls (the ball first) come round to the second again.
    EXPECT_NE(out.find("control SettingsButton \"Settings\" focused\n"), std::string::npos) << out;
    EXPECT_NE(out.find("event trigger ShowSettings\n"), std::string::npos);
    EXPECT_EQ(out.find("WaitingForAnswer"), std::string::npos);
}

TEST_F(DriverTest, TheQuitPanelIsAnsweredFromTheKeyboard) {
    // Escape asks; its two answers sit on one line, read left to right, and the focus is on "Stay",
    // which Enter presses.
    const std::string out = Run(kPastTutorial + kSettle + "key Escape\n" + kSettle + "print controls\nkey Return\n" +
                                kSettle + "print state\nquit\n");
    EXPECT_NE(out.find("control QuitYes \"Quit\"\ncontrol QuitNo \"Stay\" focused\n"), std::string::npos) << out;
    EXPECT_NE(out.find("event trigger HideQuit\n"), std::string::npos) << out;
    EXPECT_NE(out.find("screen=GameplayMain"), std::string::npos) << out;
    EXPECT_EQ(out.find("event quit"), std::string::npos);
}

TEST_F(DriverTest, SpaceAsksOnTheGameScreenWhateverPanelWasOpenedBefore) {
    const struct {
        const char* what;
        std::string script;
    } cases[] = {
        // The ball is the first stop of Tab: Enter asks, Escape opens the quit panel on Stay, and Space
        // there leaves it with the focus back on the ball.
        {"keyboard", "frames 2\nclick TutorialOk\nwait 1\nkey Tab\nkey Return\nwait 1\nkey Escape\nwait 1.5\n"
                     "key Space\nwait 2.5\nkey Space\nwait 2.5\nprint state\nprint controls\n"},
        // Settings opened with a press and closed with Escape leave no control focused.
        {"pointer then Escape", kPastTutorial +
                                    "click SettingsButton\nwait 1\nkey Escape\nwait 1\nkey Space\nwait 2.5\n"
                                    "print state\nprint controls\n"},
    };
    for (const auto& c : cases) {
        options.engine.storePath = (folder / (std::string(c.what) + ".db")).string();
        const std::string out = Run(c.script + "quit\n");
        const auto states = Lines(out, "state ");
        ASSERT_EQ(states.size(), 1u) << c.what << "\n" << out;
        EXPECT_NE(states[0].find("screen=GameplayMain"), std::string::npos) << c.what << "\n" << states[0];
        EXPECT_NE(Answer(states[0]), "Ask a question") << c.what << "\n" << states[0];
        EXPECT_EQ(out.find("event trigger ShowSettings\nevent enter MenuSettings\nevent trigger HideSettings\n"
                           "event enter GameplayMain\nevent trigger ShowSettings"),
                  std::string::npos)
            << c.what;
        EXPECT_EQ(Count(out, "event announce "), 1) << c.what << "\n" << out;
    }
}

TEST_F(DriverTest, TheFocusGoesIntoEachPanelOntoItsSafeActionAndBackToItsOpener) {
    // Tab past the ball to Settings; in the settings Shift+Tab from Close reaches Delete progress, whose
    // confirmation opens on Keep. Escape closes the confirmation only, back on Delete progress; Escape
    // again closes the settings, back on their button, which Space opens again.
    const std::string out =
        Run(kPastTutorial + kSettle + "key Tab\nkey Tab\nkey Return\n" + kSettle + "print controls\n" +
            "key Shift+Tab\nkey Return\n" + kSettle + "print panels\nprint controls\nkey Escape\n" + kSettle +
            "print panels\nprint controls\nkey Escape\n" + kSettle + "print controls\nkey Space\n" + kSettle +
            "print panels\nquit\n");
    EXPECT_NE(out.find("control CloseSettings \"Close\" focused\n"), std::string::npos) << out;
    EXPECT_EQ(Lines(out, "panels"), (std::vector<std::string>{"panels MenuSettings DeleteConfirmPanel",
                                                              "panels MenuSettings", "panels MenuSettings"}))
        << out;
    EXPECT_NE(out.find("control DeleteConfirmKeep \"Keep\" focused\ncontrol DeleteConfirmDelete \"Delete\"\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("control DeleteProgressButton \"Delete progress\" focused\n"), std::string::npos) << out;
    EXPECT_NE(out.find("control Ball \"Ask\"\ncontrol SettingsButton \"Settings\" focused\n"), std::string::npos)
        << out;
    EXPECT_EQ(Count(out, "event enter MenuSettings\n"), 2) << out;
    EXPECT_EQ(out.find("WaitingForAnswer"), std::string::npos);
}

TEST_F(DriverTest, UnderAnInterstitialTheKeysReachOnlyItsCloseControl) {
    std::string script = "pref set RateUsStatus string BannedToShow\n" + kPastTutorial;
    for (int i = 0; i < 3; ++i) script += "trigger ShowSettings\nframes 2\ntrigger HideSettings\nframes 2\n";
    script += "frames 2\nkey Space\nframes 2\nprint state\nkey Tab\nprint controls\nkey Return\nframes 2\nquit\n";
    const std::string out = Run(script);
    ASSERT_EQ(Count(out, "event ad interstitial-opening"), 1) << out;
    EXPECT_NE(out.find("gameplay=Playing"), std::string::npos) << out;  // Space asked nothing
    EXPECT_NE(out.find("control AdClose \"Close\" focused\n"), std::string::npos) << out;
    EXPECT_EQ(Count(out, "control "), 1) << out;
    EXPECT_EQ(Count(out, "event ad interstitial-closed"), 1) << out;
}

TEST_F(DriverTest, AnUnknownKeyNameStopsTheScriptBeforeItRuns) {
    const std::string out = Run("frames 2\nkey Banana\n", 2);
    EXPECT_NE(out.find("line 2: key: unknown key \"Banana\""), std::string::npos) << out;
    EXPECT_EQ(out.find("event enter"), std::string::npos);
}

TEST_F(DriverTest, TheInterfaceLanguageIsReportedWhenItChanges) {
    const std::string out =
        Run(kPastTutorial + "click SettingsButton\n" + kSettle + "click LanguageButton\nwait 0.5\nquit\n");
    ASSERT_NE(out.find("event language en\n"), std::string::npos) << out;
    EXPECT_LT(out.find("event language en\n"), out.find("event language de\n")) << out;
}

TEST_F(DriverTest, ReducedMotionShowsTheSameAnswerWithinHalfASecond) {
    const std::string script = kPastTutorial + kSettle + "key Space\nwait 0.5\nprint state\nwait 6\nquit\n";
    const std::string moving = Run(script);
    options.reducedMotion = true;
    options.engine.storePath = (folder / "still.db").string();  // a first start again
    const std::string still = Run(script);

    const auto movingStates = Lines(moving, "state "), stillStates = Lines(still, "state ");
    ASSERT_EQ(stillStates.size(), 1u) << still;
    ASSERT_EQ(movingStates.size(), 1u) << moving;
    // Moving, half a second in, the old answer is still going; still, the new one is whole and read out.
    EXPECT_NE(movingStates[0].find("gameplay=WaitingForAnswer"), std::string::npos) << moving;
    EXPECT_NE(stillStates[0].find("gameplay=Playing"), std::string::npos) << still;
    EXPECT_EQ(Answer(stillStates[0]).find('<'), std::string::npos) << stillStates[0];
    // The same events in the same order, the same answer.
    EXPECT_EQ(Lines(moving, "event "), Lines(still, "event "));
    EXPECT_NE(still.find("event announce " + Answer(stillStates[0]) + "\n"), std::string::npos) << still;
}

}  // namespace
