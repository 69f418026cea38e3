// Drawing an answer: entry 0 is never drawn, the rest evenly; a list too short to draw from is logged.
#include "gameplay/AnswersHandler.h"

#include <map>
#include <string>

#include "platform/Scene.h"
#include "tests/core/CoreFixtures.h"
#include "tests/platform/LogSearch.h"

namespace {

using OrvaneGames::Lumora::AnswersHandler;

// Puts one AnswersHandler into the scene of a new engine and leaves its answer list empty, so that
// each test fills in what it needs. GetAnswer() draws from that list, while GetInstance() finds
// the handler without being given it.
class AnswersHandlerTest : public LumoraTest::EngineTest {
protected:
    void SetUp() override {
        MakeEngine();
        handler = &engine->scene().CreateObject("Answers").AddComponent<AnswersHandler>();
    }
    AnswersHandler* handler = nullptr;
};

TEST_F(AnswersHandlerTest, ThreeEntriesOnlyEverYieldTheLastTwoInEqualShares) {
    handler->answerList = {{"Zero"}, {"One"}, {"Two"}};
    std::map<std::string, int> drawn;
    constexpr int kDraws = 4000;
    // operator[] starts a missing key at 0, so the first draw of an answer counts as 1.
    for (int i = 0; i < kDraws; ++i) ++drawn[handler->GetAnswer().key];
    // count() looks without inserting, so an entry 0 that was never drawn stays absent from the
    // map.
    EXPECT_EQ(drawn.count("Zero"), 0u);
    // A fair coin over 4000 draws stays within 1800..2200 but once in about 10^10 runs.
    EXPECT_GT(drawn["One"], 1800);
    EXPECT_GT(drawn["Two"], 1800);
    // The sum turns the two lower bounds into upper ones as well: if one share is above 1800, the
    // other is below 2200.
    EXPECT_EQ(drawn["One"] + drawn["Two"], kDraws);
}

TEST_F(AnswersHandlerTest, AListTooShortToDrawFromIsLoggedAndGivesWhatItHas) {
    // Errors logged while the engine was set up are left out by comparing with this count.
    const std::size_t before = engine->log().CountErrors();
    EXPECT_EQ(handler->GetAnswer().key, "");
    handler->answerList = {{"Only"}};
    EXPECT_EQ(handler->GetAnswer().key, "Only");
    // One error for the empty list and one for the single entry, which is returned although it is
    // entry 0.
    EXPECT_EQ(engine->log().CountErrors(), before + 2);
    EXPECT_TRUE(TestLog::Has(engine->log(), Platform::LogLevel::Error, "at least two answers"));
}

TEST_F(AnswersHandlerTest, TheSceneInstanceIsPublishedAndABareOneStandsInWithout) {
    handler->answerList = {{"Zero"}, {"One"}};
    EXPECT_EQ(&AnswersHandler::GetInstance(), handler);
    engine->scene().Destroy(handler->gameObject());
    // Destroy() takes effect at the end of a frame, so one has to run first. The handler pointer
    // must not be used after it.
    Frames(1);
    EXPECT_EQ(AnswersHandler::_instance, nullptr) << "the destroyed one is no longer published";
    EXPECT_TRUE(AnswersHandler::GetInstance().answerList.empty());
}

}  // namespace
