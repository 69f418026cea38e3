// Holds the answers and draws one at random; entry 0 is never drawn.
#pragma once

#include <vector>

#include "gameplay/Answer.h"
#include "platform/Component.h"

namespace OrvaneGames::Lumora {

class AnswersHandler : public Platform::Component {
public:
    ~AnswersHandler() override;
    // The name the game's rules give this field is reserved in C++ (an underscore and a capital);
    // this is its nearest legal spelling.
    static AnswersHandler* _instance;
    // The published instance; a bare one without answers (owned by the engine) when none exists.
    static AnswersHandler& GetInstance();
    static AnswersHandler& Instance() { return GetInstance(); }

    std::vector<Answer> answerList;

    // From the stored answer source. The ball's own (the default): uniform over entries 1..n-1; with
    // fewer than two entries there is nothing to draw, the error is logged and entry 0 (or an empty
    // answer) comes back instead of reading past the list. The player's own: uniform over them. Both:
    // uniform over the ball's entries 1..n-1 and the player's together. Without own answers the ball
    // answers with its own whatever the source says.
    Answer GetAnswer();
    // Whether the last answer drawn was one of the player's own.
    bool LastAnswerWasOwn() const { return lastAnswerWasOwn; }
    // Entry `id`; an index outside the list is logged and gives an empty answer.
    Answer GetAnswer(int id);

protected:
    void Awake() override { _instance = this; }

private:
    Answer DrawBallAnswer();
    bool lastAnswerWasOwn = false;
};

}  // namespace OrvaneGames::Lumora
