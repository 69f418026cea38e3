// The history panel's objects and the game screen's History and Share controls.
#pragma once

#include <functional>

namespace Platform {
class GameObject;
}

namespace Lumora::App {

// Fills `panel` (made like the other panels) with the title, a page of rows, Newer, Close and Older.
void BuildHistoryPanel(Platform::GameObject& panel, std::function<void()> close);

// The History button in the top bar and the Share button under the ball (shown once an answer is
// whole), with the line that says what became of a share; on the gameplay overlay.
void BuildHistoryAndShareControls(Platform::GameObject& overlay, Platform::GameObject& answer,
                                  std::function<void()> showHistory);

}  // namespace Lumora::App
