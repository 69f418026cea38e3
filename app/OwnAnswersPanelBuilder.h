// The own-answers panel's objects on the reference canvas, wired to its component.
#pragma once

#include <functional>

namespace Platform {
class GameObject;
}

namespace Lumora::App {

// Fills `panel` (made like the other panels, with its state machine and backdrop); `close` hides it.
void BuildOwnAnswersPanel(Platform::GameObject& panel, std::function<void()> close);

}  // namespace Lumora::App
