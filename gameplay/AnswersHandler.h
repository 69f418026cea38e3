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

    // Uniform over entries 1..n-1. With fewer than two entries there is nothing to draw: the
    // error is logged and entry 0 (or an empty answer) comes back instead of reading past the list.
    Answer GetAnswer();
    // Entry `id`; an index outside the list is logged and gives an empty answer.
    Answer GetAnswer(int id);

protected:
    void Awake() override { _instance = this; }
};

}  // namespace OrvaneGames::Lumora
