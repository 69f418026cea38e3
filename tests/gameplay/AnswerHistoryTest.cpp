// The answer history in the store: order, the limit of a hundred, entries that cannot be read.
#include "gameplay/AnswerHistory.h"

#include "platform/Engine.h"
#include "platform/Store.h"
#include "tests/core/CoreFixtures.h"
#include "tests/platform/LogSearch.h"

namespace {

using OrvaneGames::Lumora::AnswerHistory;
using OrvaneGames::Lumora::HistoryEntry;

// Runs the static AnswerHistory functions against the store of a headless engine made fresh for
// each test. Record() numbers an answer and writes it under a slot key, and Entries() reads the
// slots back, newest first. The tests also reach into the store directly, to count keys or to
// spoil single slots.
class AnswerHistoryTest : public LumoraTest::EngineTest {
protected:
    void SetUp() override { MakeEngine(); }
};

TEST_F(AnswerHistoryTest, AnswersComeBackNewestFirstWithWhatWasShown) {
    AnswerHistory::Record("Count on it", "DEFAULT", false);
    Frames(121);  // the first frame starts the clock; two seconds follow
    AnswerHistory::Record("Sí, claro \"ya\"", "TOON", true);
    const auto entries = AnswerHistory::Entries();
    // ASSERT rather than EXPECT, because the lines below index the list and must not run on a
    // shorter one.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, "Sí, claro \"ya\"");
    EXPECT_EQ(entries[0].skin, "TOON");
    EXPECT_TRUE(entries[0].own);
    EXPECT_EQ(entries[0].time, Platform::WallClock::kFixedStart + 2);
    EXPECT_EQ(entries[1].text, "Count on it");
    EXPECT_FALSE(entries[1].own);
    EXPECT_EQ(entries[1].time, Platform::WallClock::kFixedStart);
}

TEST_F(AnswerHistoryTest, TheHundredAndFirstAnswerTakesThePlaceOfTheFirst) {
    // Answers 101 to 105 overwrite the slots of 1 to 5, so 6 to 105 remain.
    for (int i = 1; i <= 105; ++i) AnswerHistory::Record("answer " + std::to_string(i), "DEFAULT", false);
    const auto entries = AnswerHistory::Entries();
    ASSERT_EQ(entries.size(), 100u);
    EXPECT_EQ(entries.front().text, "answer 105");
    EXPECT_EQ(entries.back().text, "answer 6");
    int keys = 0;
    // rfind() with position 0 is a starts-with test, and its bool result adds 0 or 1. A hundred
    // keys show that old slots are reused, not left behind.
    for (const auto& [key, value] : store().entries()) keys += key.rfind(AnswerHistory::kKeyPrefix, 0) == 0;
    EXPECT_EQ(keys, 100);
}

TEST_F(AnswerHistoryTest, AnEntryThatCannotBeReadCostsOnlyItself) {
    for (int i = 1; i <= 4; ++i) AnswerHistory::Record("answer " + std::to_string(i), "DEFAULT", false);
    HistoryEntry misplaced;
    misplaced.number = 9;  // belongs in slot 08
    misplaced.text = "from elsewhere";
    const std::pair<int, std::string> damage[] = {
        {1, "not json"},
        {2, R"({"n": 3, "time": 1, "text": 5, "skin": "DEFAULT", "own": false})"},
        {3, AnswerHistory::Encode(misplaced)},
    };
    // Slots count from 0 and answers from 1, so the damage hits answers 2 to 4 and only answer 1
    // in slot 00 stays readable. Slot 2 is valid JSON whose text is a number, and slot 3 is a
    // sound entry whose number does not fit its slot.
    for (const auto& [slot, text] : damage) store().SetString(AnswerHistory::SlotKey(slot), text);
    const auto entries = AnswerHistory::Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, "answer 1");
    EXPECT_TRUE(TestLog::Has(engine->log(), Platform::LogLevel::Error, "History.01, History.02, History.03"));
    // Said once, not at every read.
    AnswerHistory::Entries();
    EXPECT_EQ(TestLog::Count(engine->log(), Platform::LogLevel::Error, "History: left out"), 1u);
    // The next answer follows the newest one that can be read, into its own slot.
    AnswerHistory::Record("answer next", "DEFAULT", false);
    // The newest readable answer is number 1, so this one becomes number 2 and replaces the
    // damaged text in slot 01.
    EXPECT_EQ(AnswerHistory::Entries().front().text, "answer next");
    EXPECT_EQ(AnswerHistory::Entries().size(), 2u);
}

TEST_F(AnswerHistoryTest, TextThatIsNotUtf8IsKeptReadable) {
    AnswerHistory::Record(std::string("bad \xff byte"), "DEFAULT", false);
    const auto entries = AnswerHistory::Entries();
    ASSERT_EQ(entries.size(), 1u);
    // The byte 0xFF never occurs in UTF-8, and U+FFFD, encoded as EF BF BD, takes its place. The
    // space after the escape matters: a hex escape would swallow a following "b" as another digit.
    EXPECT_EQ(entries[0].text, "bad \xEF\xBF\xBD byte");
}

}  // namespace
