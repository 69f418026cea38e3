// The chime of the answer reveal: the scene's answer to the game starting to reveal an answer, as an
// animation event of the ball would be.
#pragma once

#include <string>

#include "core/GameplayState.h"
#include "platform/Component.h"

namespace Lumora::App {

class RevealChime : public Platform::Component {
public:
    std::string soundName = "AnswerReveal";

protected:
    void Update() override;

private:
    GameplayState last_ = GameplayState::Menu;
};

}  // namespace Lumora::App
