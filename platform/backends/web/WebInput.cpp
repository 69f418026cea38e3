// html5.h callbacks feeding the engine's input queue.
#include "platform/backends/web/WebInput.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>

#include "platform/Engine.h"
#include "platform/Screen.h"
#include "platform/backends/render/KeyboardFocus.h"

namespace {

// Divisor that turns the browser's m/s^2 into g: a reading of 9.80665 becomes 1.0.
constexpr double kStandardGravity = 9.80665;

// iOS hands out motion events only after DeviceMotionEvent.requestPermission(), and only from
// inside a user gesture: the first touch or click on the page asks once.
// clang-format off
EM_JS(void, lumora_ask_motion_permission_on_first_tap, (), {
    if (typeof DeviceMotionEvent === "undefined" || typeof DeviceMotionEvent.requestPermission !== "function") return;
    const ask = function() {
        // One tap can raise touchend and then click, so whichever comes first removes both
        // listeners and the question is asked once. The `true` must match the one given to
        // addEventListener, or the removal does nothing.
        window.removeEventListener("touchend", ask, true);
        window.removeEventListener("click", ask, true);
        DeviceMotionEvent.requestPermission().catch(function(e) { console.warn("motion permission: " + e); });
        // clang-format on
    };
    window.addEventListener("touchend", ask, true);
    window.addEventListener("click", ask, true);
});

// `userData` is the `this` that Attach registers, so the WebInput has to stay alive at the same
// address while the callbacks can fire.
Platform::Web::WebInput& Of(void* userData) { return *static_cast<Platform::Web::WebInput*>(userData); }

// Serves all three mouse events of the canvas. EM_TRUE tells Emscripten to suppress the browser's
// default action, EM_FALSE leaves it to the page.
EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* userData) {
    auto& input = Of(userData);
    // A touch screen also sends compatibility mouse events; the touch already counted.
    if (input.activeTouch >= 0) return EM_TRUE;
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (e->button != 0) return EM_FALSE;
            input.mouseDown = true;
            input.Press(static_cast<double>(e->targetX), static_cast<double>(e->targetY));
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            // Moves count only while the button is held; plain hovering is left to the browser.
            if (input.mouseDown) input.Move(static_cast<double>(e->targetX), static_cast<double>(e->targetY));
            return input.mouseDown ? EM_TRUE : EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (!input.mouseDown || e->button != 0) return EM_FALSE;
            // Cleared here, before the same event bubbles up to the window, so OnWindowMouseUp
            // finds no press left to end.
            input.mouseDown = false;
            input.Release(static_cast<double>(e->targetX), static_cast<double>(e->targetY));
            return EM_TRUE;
        default: return EM_FALSE;
    }
}

// Mouse up outside the canvas still ends the press: the window listens for it.
EM_BOOL OnWindowMouseUp(int, const EmscriptenMouseEvent* e, void* userData) {
    auto& input = Of(userData);
    if (!input.mouseDown || e->button != 0) return EM_FALSE;
    input.mouseDown = false;
    // Window coordinates mean nothing to the canvas: release where the pointer last was.
    input.Release(-1.0, -1.0);
    // The release happened elsewhere on the page, so the browser's own handling of it goes on.
    return EM_FALSE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* userData) {
    auto& input = Of(userData);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list holds the other fingers still on the screen too; only those marked as changed
        // belong to this event.
        if (!t.isChanged) continue;
        const double x = static_cast<double>(t.targetX);
        const double y = static_cast<double>(t.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            // The first finger is the pointer; others are ignored until it lifts.
            if (input.activeTouch >= 0) continue;
            // The browser keeps a finger's identifier until it lifts, so later events are matched
            // by it and not by their place in the list.
            input.activeTouch = t.identifier;
            input.Press(x, y);
        } else if (t.identifier == input.activeTouch) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                input.Move(x, y);
            } else {
                // Reached for touchend and touchcancel alike: a touch the system takes away must
                // end the press too, or it would stay held.
                input.Release(x, y);
                // Only a new touchstart can claim the pointer now; a second finger already resting
                // on the screen does not inherit it.
                input.activeTouch = -1;
            }
        }
    }
    // Taken: no page scrolling, zooming or synthesised mouse clicks on the canvas.
    return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* userData) {
    const float notches = Platform::Web::WebInput::WheelNotches(e->deltaX, e->deltaY, e->deltaMode);
    Of(userData).Wheel(static_cast<double>(e->mouse.targetX), static_cast<double>(e->mouse.targetY), notches);
    // Taken: the page itself never scrolls under the canvas.
    return EM_TRUE;
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* userData) {
    // Holding Escape down counts once, as repeats are dropped. Other keys stay with the browser,
    // so its shortcuts keep working.
    if (std::strcmp(e->key, "Escape") != 0 || e->repeat) return EM_FALSE;
    Of(userData).BackKey();
    return EM_TRUE;
}

EM_BOOL OnMotion(int, const EmscriptenDeviceMotionEvent* e, void* userData) {
    // Emscripten 3.1.6 never fills in supportedFields; a reading the browser lacks arrives as NaN.
    if (!std::isfinite(e->accelerationIncludingGravityX) || !std::isfinite(e->accelerationIncludingGravityY) ||
        !std::isfinite(e->accelerationIncludingGravityZ))
        return EM_FALSE;
    Of(userData).Motion(e->accelerationIncludingGravityX, e->accelerationIncludingGravityY,
                        e->accelerationIncludingGravityZ);
    return EM_FALSE;
}

}  // namespace

namespace Platform::Web {

// Each axis is negated and scaled: a device lying face up reports about (0, 0, 9.80665), which
// becomes (0, 0, -1).
Vector3 WebInput::AccelerationFromDeviceMotion(double x, double y, double z) {
    return {static_cast<float>(-x / kStandardGravity), static_cast<float>(-y / kStandardGravity),
            static_cast<float>(-z / kStandardGravity)};
}

// Scales each axis by buffer size over CSS size, then flips y. With a 400 x 300 canvas and an 800
// x 600 buffer, (100, 50) becomes (200, 600 - 100) = (200, 500). A canvas without a size uses
// scale 1, which avoids dividing by zero.
Vector2 WebInput::ToFramebuffer(double cssX, double cssY, double cssWidth, double cssHeight, int width, int height) {
    const double sx = cssWidth > 0.0 ? width / cssWidth : 1.0;
    const double sy = cssHeight > 0.0 ? height / cssHeight : 1.0;
    return {static_cast<float>(cssX * sx), static_cast<float>(height - cssY * sy)};
}

// Adds both axes, so a sideways wheel scrolls as well: 120 pixels give 1.2 notches, 3 lines give
// 1, and in page mode each page is one notch. A result that is not finite becomes 0.
float WebInput::WheelNotches(double deltaX, double deltaY, unsigned long deltaMode) {
    const double perNotch = deltaMode == 0 ? 100.0 : deltaMode == 1 ? 3.0 : 1.0;
    const double notches = (deltaX + deltaY) / perNotch;
    return std::isfinite(notches) ? static_cast<float>(notches) : 0.0f;
}

Vector2 WebInput::Framebuffer(double cssX, double cssY) const {
    // Both coordinates negative means "no usable position", as OnWindowMouseUp passes it; a single
    // negative one is still converted.
    if (cssX < 0.0 && cssY < 0.0) return last_;
    double cssWidth = 0.0, cssHeight = 0.0;
    // Asked anew for each event, so a canvas that was laid out differently since the last one
    // still maps correctly.
    emscripten_get_element_css_size(canvas_, &cssWidth, &cssHeight);
    const auto& screen = engine_.screen();
    return ToFramebuffer(cssX, cssY, cssWidth, cssHeight, screen.width, screen.height);
}

Render::CanvasFit WebInput::Fit() const {
    return Render::CanvasFit::ForFramebuffer(engine_.screen().width, engine_.screen().height);
}

// Only the pointer to the selector is kept, and Framebuffer uses it on later events, so the string
// must outlive this object.
void WebInput::Attach(const char* canvasSelector) {
    canvas_ = canvasSelector;
    emscripten_set_mousedown_callback(canvas_, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(canvas_, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(canvas_, this, EM_TRUE, OnMouse);
    // Not in the capture phase, unlike the canvas's callbacks: the canvas must see the mouse up
    // first.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnWindowMouseUp);
    emscripten_set_touchstart_callback(canvas_, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(canvas_, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(canvas_, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(canvas_, this, EM_TRUE, OnTouch);
    emscripten_set_wheel_callback(canvas_, this, EM_TRUE, OnWheel);
    // On the window, because a canvas gets key events only while it has the focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnKeyDown);
    emscripten_set_devicemotion_callback(this, EM_FALSE, OnMotion);
    lumora_ask_motion_permission_on_first_tap();
}

void WebInput::Press(double cssX, double cssY) {
    last_ = Framebuffer(cssX, cssY);
    pressActive_ = true;
    router_.Press(last_, Fit());
}

void WebInput::Move(double cssX, double cssY) {
    // A move without a press, such as one after the release, never reaches the router.
    if (!pressActive_) return;
    last_ = Framebuffer(cssX, cssY);
    router_.Move(last_, Fit());
}

void WebInput::Release(double cssX, double cssY) {
    if (!pressActive_) return;
    // For a release outside the canvas this leaves last_ as it was, so the router gets the last
    // known position.
    last_ = Framebuffer(cssX, cssY);
    pressActive_ = false;
    router_.Release(last_, Fit());
}

void WebInput::Wheel(double cssX, double cssY, float notches) {
    // The wheel is ignored during a press, so it cannot scroll while a drag is under way. It also
    // leaves last_ alone, which belongs to the press.
    if (pressActive_) return;
    router_.Wheel(Framebuffer(cssX, cssY), notches, Fit());
}

void WebInput::BeforeStep() {
    router_.BeforeStep();
    Render::KeyboardFocus::Of(engine_).Sync(engine_);
}

// Only the key down is queued; no callback for the key's release is registered.
void WebInput::BackKey() { engine_.input().QueueKeyDown(KeyCode::Escape); }

void WebInput::Motion(double x, double y, double z) {
    engine_.input().SetAcceleration(AccelerationFromDeviceMotion(x, y, z));
}

}  // namespace Platform::Web
