// Answer drawing.
#include "gameplay/AnswersHandler.h"

#include <algorithm>

#include "core/PrefsCenter.h"
#include "gameplay/OwnAnswerRules.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace OrvaneGames::Lumora {

AnswersHandler* AnswersHandler::_instance = nullptr;

AnswersHandler::~AnswersHandler() {
    // A later Awake may have published another handler; destroying the older one must not
    // unpublish it.
    if (_instance == this) _instance = nullptr;
}

AnswersHandler& AnswersHandler::GetInstance() {
    // The engine's fallback is cached here until a handler's Awake overwrites the pointer.
    if (!_instance) _instance = &Platform::Engine::Get().Lazy<AnswersHandler>();
    return *_instance;
}

namespace {
// The player's answers as stored, less any the panel would have refused (a store changed by hand or
// damaged): such a one could hide the answer or show stand-in glyphs. It stays stored and listed, so
// that the player can remove it.
std::vector<std::string> DrawableOwnAnswers() {
    std::vector<std::string> own;
    for (auto& text : PrefsCenter::OwnAnswers()) {
        if (OwnAnswerRules::Check(text, {}) == OwnAnswerRefusal::NONE)
            own.push_back(std::move(text));
        else
            Platform::LogError("AnswersHandler: the stored own answer \"" + text + "\" cannot be shown; left out");
    }
    return own;
}
}  // namespace

Answer AnswersHandler::GetAnswer() {
    using Source = PrefsCenter::AnswerSource;
    const Source source = PrefsCenter::GetAnswerSource();
    const std::vector<std::string> own = source == Source::BALL ? std::vector<std::string>{} : DrawableOwnAnswers();
    // Cleared before the early return, so a ball answer never inherits true from the previous
    // draw.
    lastAnswerWasOwn = false;
    if (own.empty()) return DrawBallAnswer();
    const int ownCount = static_cast<int>(own.size());
    // Entry 0 is left out of the count, and max keeps an empty list from giving -1.
    const int ballCount = source == Source::BOTH ? std::max(static_cast<int>(answerList.size()) - 1, 0) : 0;
    // One draw covers both lists, ball entries first. With 21 ball entries and 3 own answers the
    // range is 0 to 22: 0-19 give entries 1-20, and 20-22 give own answers 0-2, each equally
    // likely.
    const int drawn = Platform::Engine::Get().random().Range(0, ballCount + ownCount);
    if (drawn < ballCount) return answerList[static_cast<std::size_t>(drawn + 1)];
    lastAnswerWasOwn = true;
    return Answer{own[static_cast<std::size_t>(drawn - ballCount)], true};
}

Answer AnswersHandler::DrawBallAnswer() {
    const int count = static_cast<int>(answerList.size());
    if (count < 2) {
        Platform::LogError("AnswersHandler needs at least two answers, has " + std::to_string(count));
        return count == 1 ? answerList[0] : Answer{};
    }
    return answerList[static_cast<std::size_t>(Platform::Engine::Get().random().Range(1, count))];
}

// Unlike the random draw, this can return entry 0, and it leaves lastAnswerWasOwn as it was.
Answer AnswersHandler::GetAnswer(int id) {
    if (id < 0 || id >= static_cast<int>(answerList.size())) {
        Platform::LogError("AnswersHandler has no answer " + std::to_string(id));
        return {};
    }
    return answerList[static_cast<std::size_t>(id)];
}

}  // namespace OrvaneGames::Lumora
