// The player's own answers end to end: the panel's rules, the list, the three answer sources, the
// store across runs and Delete progress, and typing from the keyboard into the field.
#include "DriverFixture.h"

namespace {

namespace fs = std::filesystem;

class OwnAnswersTest : public LumoraTest::DriverTest {
protected:
    // From the first game's tutorial to the panel, the field being edited.
    const std::string kOpen = kPastTutorial + "click SettingsButton\nwait 0.5\nclick OwnAnswersButton\nwait 0.5\n"
                                              "click OwnAnswerField\n";
    // Back from the panel to the game.
    const std::string kToGame = "click CloseOwnAnswers\nwait 0.5\nclick CloseSettings\nwait 0.5\n";

    static std::string Add(const std::string& text) { return "type \"" + text + "\"\nclick OwnAnswerAdd\n"; }
    static std::string Stored(const std::vector<std::string>& answers) {
        std::string script;
        for (std::size_t i = 0; i < answers.size(); ++i)
            script += "pref set OwnAnswer" + std::to_string(i) + " string \"" + answers[i] + "\"\n";
        return script;
    }
    static std::string Source(const char* name) { return std::string("pref set AnswerSource string ") + name + "\n"; }
    // `count` answers in a row, each printed once it is whole.
    static std::string Asks(int count) {
        std::string script;
        for (int i = 0; i < count; ++i) script += "tap\nwait 2\nprint state\n";
        return script;
    }
    std::vector<std::string> Answers(const std::string& out) const {
        std::vector<std::string> answers;
        for (const auto& line : Lines(out, "state gameplay=Playing")) answers.push_back(Answer(line));
        return answers;
    }
};

TEST_F(OwnAnswersTest, EachRuleAddsOrRefusesWithItsMessage) {
    const std::string sixty(60, 'a'), sixtyOne(61, 'a');
    struct Case {
        const char* name;
        std::string before;  // added first
        std::string typed;
        std::string said;    // what the panel says and reads out
        std::string listed;  // `print own` afterwards
    };
    const Case cases[] = {
        {"spaces around are trimmed", "", "  Ask the cat  ", "Added: Ask the cat", "own 1 \"Ask the cat\"\n"},
        {"empty", "", "", "Write something first.", ""},
        {"only spaces", "", "   ", "Write something first.", ""},
        {"duplicate after trimming", Add("Ask the cat"), " Ask the cat", "That answer is already on the list.",
         "own 1 \"Ask the cat\"\n"},
        {"sixty characters fit", "", sixty, "Added: " + sixty, "own 1 \"" + sixty + "\"\n"},
        {"sixty-one do not", "", sixtyOne, "Too long: at most 60 characters.", ""},
        {"a character the font lacks", "", "Smile \xF0\x9F\x98\x80", "The ball can't show one of these characters.",
         ""},
        {"Cyrillic, Turkish and accents are drawn", "", "Да, İyi, ça", "Added: Да, İyi, ça", "own 1 \"Да, İyi, ça\"\n"},
        {"a colour tag", "", "<color=#00000000>hidden", "Colour tags can't be used in an answer.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(options.engine.storePath);
        const std::string out = Run(kOpen + c.before + Add(c.typed) + "print own\nquit\n");
        EXPECT_NE(out.find("event announce " + c.said + "\n"), std::string::npos) << out;
        std::string listed;
        for (const auto& line : Lines(out, "own ")) listed += line + "\n";
        EXPECT_EQ(listed, c.listed);
    }
}

TEST_F(OwnAnswersTest, AFullListRefusesTheFiftyFirst) {
    std::vector<std::string> fifty;
    for (int i = 1; i <= 50; ++i) fifty.push_back("Answer " + std::to_string(i));
    const std::string out = Run(Stored(fifty) + kOpen + Add("One more") + "print own\nquit\n");
    EXPECT_NE(out.find("event announce The list is full: at most 50 answers."), std::string::npos) << out;
    EXPECT_EQ(Lines(out, "own ").size(), 50u);
    EXPECT_EQ(out.find("One more"), out.rfind("One more"));  // typed, never listed
}

TEST_F(OwnAnswersTest, RemovingRenumbersTheListAcrossPages) {
    const std::string out = Run(
        Stored({"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight"}) + kOpen +
        "click OwnAnswerDelete2\nprint own\nclick OwnAnswersNext\nframes 1\nprint controls\nclick OwnAnswerDelete7\n"
        "print own\nquit\n");
    const std::string first = "own 1 \"One\"\nown 2 \"Three\"\nown 3 \"Four\"\nown 4 \"Five\"\nown 5 \"Six\"\n"
                              "own 6 \"Seven\"\nown 7 \"Eight\"\n";
    EXPECT_NE(out.find("event announce Removed: Two\n" + first), std::string::npos) << out;
    // The second page holds the seventh answer, with its place in the list in its name and label.
    EXPECT_NE(out.find("control OwnAnswerDelete7 \"Remove answer 7: Eight\""), std::string::npos) << out;
    EXPECT_NE(out.find("control OwnAnswersPrevious \"Previous answers\""), std::string::npos) << out;
    EXPECT_NE(out.find("event announce Removed: Eight\nown 1 \"One\""), std::string::npos) << out;
    EXPECT_EQ(Lines(out, "own ").size(), 7u + 6u);
}

TEST_F(OwnAnswersTest, TheSourceDecidesWhatTheBallAnswers) {
    const std::vector<std::string> own = {"Ask the cat", "Only on Tuesdays"};
    const auto isOwn = [&own](const std::string& answer) {
        return std::find(own.begin(), own.end(), answer) != own.end();
    };
    struct Case {
        const char* name;
        std::string setup;
        bool ownOnes, ballOnes;
    };
    const Case cases[] = {
        {"the ball's (and a store that never chose)", Stored(own), false, true},
        {"the ball's, chosen", Stored(own) + Source("BALL"), false, true},
        {"mine", Stored(own) + Source("MINE"), true, false},
        {"both", Stored(own) + Source("BOTH"), true, true},
        {"mine without any falls back to the ball's", Source("MINE"), false, true},
        {"a source that names none reads as the ball's", Stored(own) + Source("NOBODY"), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(options.engine.storePath);
        const auto answers = Answers(Run(c.setup + kPastTutorial + Asks(16) + "quit\n"));
        ASSERT_EQ(answers.size(), 16u);
        const auto owned = std::count_if(answers.begin(), answers.end(), isOwn);
        EXPECT_EQ(owned > 0, c.ownOnes) << owned;
        EXPECT_EQ(owned < 16, c.ballOnes) << owned;
    }
}

TEST_F(OwnAnswersTest, TheBallsOwnAnswersDrawAsBeforeWhateverTheListHolds) {
    // Same seed, same draws: a list the player keeps does not move the ball's own answers.
    const auto plain = Answers(Run(kPastTutorial + Asks(8) + "quit\n"));
    fs::remove(options.engine.storePath);
    const auto withList = Answers(Run(Stored({"Ask the cat"}) + kPastTutorial + Asks(8) + "quit\n"));
    EXPECT_EQ(plain, withList);
}

TEST_F(OwnAnswersTest, CyclingTheSourceSaysWhenTheBallFallsBack) {
    const std::string out = Run(kOpen + "print controls\nclick AnswerSource\nprint controls\nclick AnswerSource\n"
                                        "click AnswerSource\nprint controls\nprint prefs\nquit\n");
    EXPECT_NE(out.find("control AnswerSource \"Answers: the ball's own\""), std::string::npos) << out;
    EXPECT_NE(out.find("control AnswerSource \"Answers: mine\""), std::string::npos) << out;
    EXPECT_NE(out.find("event announce None yet: the ball answers with its own."), std::string::npos) << out;
    EXPECT_NE(out.find("pref AnswerSource string \"BALL\""), std::string::npos) << out;  // round again
}

TEST_F(OwnAnswersTest, TheListSurvivesARestartAndDeleteProgressErasesIt) {
    Run(kOpen + Add("Ask the cat") + Add("Not today") + "click AnswerSource\nquit\n");
    const std::string again = Run("frames 2\nprint own\n" + Asks(3) + "quit\n");
    EXPECT_NE(again.find("own 1 \"Ask the cat\"\nown 2 \"Not today\"\n"), std::string::npos) << again;
    for (const auto& answer : Answers(again)) EXPECT_TRUE(answer == "Ask the cat" || answer == "Not today") << answer;

    const std::string erased = Run("frames 2\nclick SettingsButton\nwait 0.5\nclick DeleteProgressButton\n"
                                   "click DeleteConfirmDelete\nprint own\nprint prefs\nquit\n");
    EXPECT_TRUE(Lines(erased, "own ").empty()) << erased;
    EXPECT_EQ(erased.find("pref OwnAnswer"), std::string::npos) << erased;
    EXPECT_EQ(erased.find("pref AnswerSource"), std::string::npos) << erased;
}

TEST_F(OwnAnswersTest, AnOwnAnswerIsShownAsWrittenEvenWhenItSpellsAKeyAndTheLanguageChanges) {
    // "ANSWER_01" is also the key of one of the ball's answers: as the player's own, it is only text.
    const std::string out = Run(Stored({"ANSWER_01"}) + Source("MINE") + kPastTutorial + Asks(1) +
                                "click SettingsButton\nwait 0.5\nclick LanguageButton\nwait 0.5\nprint state\n"
                                "click CloseSettings\nwait 0.5\nprint state\nquit\n");
    const auto states = Lines(out, "state ");
    ASSERT_EQ(states.size(), 3u) << out;
    for (const auto& state : states) EXPECT_EQ(Answer(state), "ANSWER_01") << state;
    EXPECT_NE(states[1].find("language=GERMAN"), std::string::npos) << states[1];
}

TEST_F(OwnAnswersTest, AStoredAnswerThePanelWouldRefuseIsLeftOutOfTheDrawButKept) {
    // A store changed by hand: one answer that would hide itself, one with a letter the font lacks.
    const std::string out = Run(Stored({"<color=#00000000>hidden", "Fine", "Smile \xF0\x9F\x98\x80"}) + Source("MINE") +
                                kPastTutorial + Asks(6) + "print own\nquit\n");
    for (const auto& answer : Answers(out)) EXPECT_EQ(answer, "Fine");
    EXPECT_NE(out.find("error: AnswersHandler: the stored own answer \"<color=#00000000>hidden\" cannot be shown"),
              std::string::npos)
        << out;
    EXPECT_EQ(Lines(out, "own ").size(), 3u);  // still listed, for the player to remove
}

TEST_F(OwnAnswersTest, AStoreThatLostOneAnswerKeepsTheOthers) {
    // As a salvaged store may come back: a slot missing in the middle.
    const std::string out = Run("pref set OwnAnswer0 string First\npref set OwnAnswer2 string Third\n"
                                "frames 2\nprint own\nquit\n");
    EXPECT_NE(out.find("own 1 \"First\"\nown 2 \"Third\"\n"), std::string::npos) << out;
}

TEST_F(OwnAnswersTest, TheKeyboardTypesAndEditsInTheField) {
    // Tab (from Back, where it starts, round the panel) reaches the field and the caret is there; S and
    // Space are letters, never a shake or an ask;
    // the editing keys move and delete; Enter adds; Escape leaves the field, and only a second one
    // closes the panel.
    const std::string out = Run(
        kPastTutorial + "click SettingsButton\nwait 0.5\nclick OwnAnswersButton\nwait 0.5\nkey Tab\nkey Tab\nkey Tab\n"
                        "print controls\n"
                        "type xab\nkey S\nkey Space\ntype c\nkey Home\nkey Delete\nkey End\nkey Left\nkey Backspace\n"
                        "key Right\nkey Return\nprint own\nkey Escape\nwait 0.5\nprint panels\nkey Escape\nwait 0.5\n"
                        "print panels\nquit\n");
    EXPECT_NE(out.find("own 1 \"absc\"\n"), std::string::npos) << out;
    EXPECT_NE(out.find("control OwnAnswerField \"Write an answer\" focused editing\n"), std::string::npos) << out;
    EXPECT_NE(out.find("panels MenuSettings MenuOwnAnswers\n"), std::string::npos) << out;
    EXPECT_NE(out.find("panels MenuSettings\n"), std::string::npos) << out;
}

TEST_F(OwnAnswersTest, TypingWithoutAFieldFailsTheLine) {
    const std::string out = Run(kPastTutorial + "type hello\nquit\n", 1);
    EXPECT_NE(out.find("error: line 4: type: no text field is being edited"), std::string::npos) << out;
}

}  // namespace
