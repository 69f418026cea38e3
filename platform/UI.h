// Interface widgets laid out on a 1080x1920 reference canvas. The game sets them; a backend draws them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"

namespace Platform {

class GameObject;

// Position and size on the reference canvas (origin bottom left), relative to the parent's rectangle.
class RectLayout : public Component {
public:
    Vector2 anchor{0.5f, 0.5f};  // where in the parent the centre sits, 0..1
    Vector2 offset;              // reference pixels from the anchor
    Vector2 size{100.0f, 100.0f};
};

// Fades a whole panel; multiplies into every widget below it.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
};

class UIImage : public Component {
public:
    std::string sprite;
    Color color = Color::White();
};

class UIText : public Component {
public:
    std::string text;
    Color color = Color::White();
    float fontSize = 48.0f;
};

// The richer label; the localisation agents fill it before a plain UIText. Text that does not fit its
// rectangle shrinks; words are never split.
class UITextMeshLabel : public Component {
public:
    std::string text;
    Color color = Color::White();
    float fontSize = 48.0f;
    bool alignLeft = false;   // lines start at the rectangle's left edge instead of its centre
    bool singleLine = false;  // never wraps: shrinks until the one line fits the width
    bool balance = false;     // wrapped lines of even length, no word alone on the last one
};

// On an interface object, a control the pointer presses. On a model in the world (an object with a
// SphereCollider outside the interface), the model itself as a control: the keyboard and a screen
// reader reach it, the pointer presses the model as before, and its focus ring rounds its disc.
class UIButton : public Component {
public:
    // A switch reports its state to assistive technology; a plain control has none.
    enum class ToggleState { None, Off, On };

    bool interactable = true;
    // The control's name for a screen reader, where it shows no text of its own (an icon, a switch).
    std::string accessibleLabel;
    ToggleState toggleState = ToggleState::None;
    // Keyboard focus is on it: the renderer draws its focus ring.
    bool focused = false;
    // Where the focus lands when its screen opens, and where Tab starts on it: the screen's safe action.
    bool defaultFocus = false;
    // The Tab order puts lower values first; equal ones go in reading order.
    int focusOrder = 0;
    Event onPointerDown;  // the pointer went down on the control
    Event onClick;        // and came up again over it
    // The pointer going down on the control; a click comes with the release.
    void PointerDown();
    // A press on the control: what a tap or a scripted click does.
    void Click();
    // The pointer going down on the control and coming up over it, as a tap: for presses that come
    // without a pointer (a scripted click, a key, the web page's mirrored button).
    void Tap();
};

// A one-line text entry. While `editing`, the keyboard focus hands it typed text and the editing keys
// (see platform/backends/render/KeyboardFocus.h), and a browser's own input element feeds it whole;
// the renderer draws the text (the placeholder while it is empty) and, while editing, the caret. It
// shares its object with a UIButton, which is how a pointer or the keyboard reaches it.
class UITextField : public Component {
public:
    std::string text;
    std::string placeholder;  // also its name for a screen reader
    Color color = Color::White();
    Color placeholderColor{1.0f, 1.0f, 1.0f, 0.5f};
    float fontSize = 48.0f;
    // Code points; typing or pasting beyond it is cut off there.
    std::size_t maxLength = 200;
    // Byte offset into `text`, always on a code point boundary.
    std::size_t caret = 0;
    bool editing = false;
    Event onSubmit;   // Enter while editing
    Event onChanged;  // the text changed

    void BeginEditing();
    void EndEditing() { editing = false; }
    // At the caret. Line breaks and tabs become spaces; other control characters and bytes that are
    // not UTF-8 are left out.
    void Insert(std::string_view utf8);
    void Backspace();
    void DeleteForward();
    // One code point left (negative) or right.
    void MoveCaret(int direction);
    void CaretHome() { caret = 0; }
    void CaretEnd() { caret = text.size(); }
    // The whole text at once (a browser's input element), the caret at a byte offset or the end.
    void SetText(std::string value, std::size_t caretAt = std::string::npos);

protected:
    void OnDisable() override { editing = false; }
};

class ScrollView : public Component {
public:
    GameObject* content = nullptr;
    float horizontalNormalizedPosition = 0.0f;
    float velocity = 0.0f;  // normalised units per second
    float decelerationRate = 0.135f;
    bool inertia = true;
    float wheelStep = 120.0f;  // content pixels one notch of a mouse wheel moves

    bool dragging = false;
    Event onValueChanged;

    void BeginDrag();
    void DragTo(float normalizedPosition);
    void EndDrag();

protected:
    void Update() override;
};

}  // namespace Platform
