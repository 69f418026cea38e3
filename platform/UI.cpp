// Interface widget behaviour: button presses and the scroll view's drag and inertia.
#include "platform/UI.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/Utf8.h"

namespace Platform {

// Turns presses, typing and frame time into widget state, and fires each widget's events once that
// state is up to date. Buttons test that they are interactable and enabled before every event. The
// text field counts its limit in code points but keeps its caret in bytes, relying on the Utf8
// helpers for the steps between. The scroll view measures a velocity while dragged, which Update
// carries on after the drag ends.
void UIButton::PointerDown() {
    if (!interactable || !isActiveAndEnabled()) return;
    onPointerDown.Invoke();
}

void UIButton::Click() {
    if (!interactable || !isActiveAndEnabled()) return;
    onClick.Invoke();
}

// Each half checks the state anew, so an onPointerDown handler that clears interactable also stops
// the click.
void UIButton::Tap() {
    PointerDown();
    Click();
}

void UITextField::BeginEditing() {
    if (!isActiveAndEnabled()) return;
    editing = true;
    if (caret > text.size()) caret = text.size();
}

void UITextField::Insert(std::string_view utf8) {
    std::string clean;
    const std::size_t length = Utf8::Length(text);
    // Text already over the limit leaves no room; a plain subtraction would wrap to a huge number.
    std::size_t room = maxLength > length ? maxLength - length : 0;
    char32_t cp = 0;
    for (std::size_t at = 0; at < utf8.size() && room > 0;) {
        // Next moves on even when it fails, so skipping a bad byte cannot stall the loop, and it
        // uses up no room.
        if (!Utf8::Next(utf8, at, cp)) continue;
        if (cp == U'\n' || cp == U'\r' || cp == U'\t') cp = U' ';
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) continue;
        Utf8::Append(clean, cp);
        --room;
    }
    if (clean.empty()) return;
    // Both fields are public, so text may have shrunk under the caret, and insert throws past the
    // end.
    if (caret > text.size()) caret = text.size();
    text.insert(caret, clean);
    caret += clean.size();
    onChanged.Invoke();
}

void UITextField::Backspace() {
    if (caret == 0 || caret > text.size()) return;
    const std::size_t from = Utf8::Previous(text, caret);
    text.erase(from, caret - from);
    caret = from;
    onChanged.Invoke();
}

void UITextField::DeleteForward() {
    if (caret >= text.size()) return;
    text.erase(caret, Utf8::After(text, caret) - caret);
    onChanged.Invoke();
}

void UITextField::MoveCaret(int direction) {
    if (direction < 0)
        caret = Utf8::Previous(text, caret);
    else if (direction > 0)
        caret = Utf8::After(text, caret);
}

void UITextField::SetText(std::string value, std::size_t caretAt) {
    const bool changed = value != text;
    text = std::move(value);
    // The default npos exceeds any size and so lands at the end.
    caret = caretAt > text.size() ? text.size() : caretAt;
    // A browser counts in UTF-16 and may land inside a sequence: back to the code point's start.
    while (caret > 0 && caret < text.size() && (static_cast<unsigned char>(text[caret]) & 0xC0) == 0x80) --caret;
    if (changed) onChanged.Invoke();
}

void ScrollView::BeginDrag() {
    dragging = true;
    velocity = 0.0f;
}

void ScrollView::DragTo(float normalizedPosition) {
    const float dt = Engine::Get().time().deltaTime;
    // Moving from 0.2 to 0.25 in 0.02 s gives 2.5 per second. A frame of no duration keeps the
    // last velocity.
    if (dt > 0.0f) velocity = (normalizedPosition - horizontalNormalizedPosition) / dt;
    horizontalNormalizedPosition = normalizedPosition;
    onValueChanged.Invoke();
}

void ScrollView::EndDrag() { dragging = false; }

void ScrollView::Update() {
    if (dragging || !inertia || velocity == 0.0f) return;
    const float dt = Engine::Get().time().deltaTime;
    // The rate is the share of velocity left after one second, whatever the frame rate: 0.135 over
    // half a second leaves about 0.37.
    velocity *= std::pow(decelerationRate, dt);
    // Decay alone only creeps towards zero, and onValueChanged would go on firing every frame.
    if (std::fabs(velocity) < 0.001f) velocity = 0.0f;
    horizontalNormalizedPosition += velocity * dt;
    if (horizontalNormalizedPosition < 0.0f || horizontalNormalizedPosition > 1.0f) {
        horizontalNormalizedPosition = horizontalNormalizedPosition < 0.0f ? 0.0f : 1.0f;
        velocity = 0.0f;
    }
    onValueChanged.Invoke();
}

}  // namespace Platform
