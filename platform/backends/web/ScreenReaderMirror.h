// The page's screen-reader mirror: a small, visually hidden DOM beside the canvas. Real buttons for
// the controls on screen (their labels, their switch state), which press the same control a tap
// would; a polite live region that reads out what the game announces; the page's language following
// the game's. The browser's own focus landing on a mirrored button moves the keyboard focus (and its
// ring) onto the control, so that Tab through the page is Tab through the game.
#pragma once

#include <string>

namespace Platform {
class Engine;
}

namespace Platform::Web {

class ScreenReaderMirror {
public:
    explicit ScreenReaderMirror(Engine& engine);
    ScreenReaderMirror(const ScreenReaderMirror&) = delete;
    ScreenReaderMirror& operator=(const ScreenReaderMirror&) = delete;

    // Once a frame after the engine steps: the buttons follow the controls on screen (the DOM is
    // touched only when something changed).
    void Sync();
    // A mirrored button was activated, or took the browser's focus; `id` is what Sync gave it. A
    // control no longer on screen is ignored.
    bool Press(double id);
    void Focus(double id);
    // The page's input for a text field changed: its whole value, and the caret as a UTF-8 offset.
    void FieldText(double id, const std::string& text, int caret);
    // Only the caret moved there (an arrow key, a tap into the text).
    void FieldCaret(double id, int caret);
    // The input took the browser's focus from a tap or click (editing, without the keyboard's ring),
    // or lost it (editing ends).
    void EditField(double id, bool editing);
    // A key the page did not handle itself: the game's, as in the window.
    bool Key(int keyCode);

private:
    Engine& engine_;
    std::string lastSignature_;
};

}  // namespace Platform::Web
