// Browser input for the engine: the first touch (or the mouse) as the pointer, device motion as the
// acceleration in g, Escape as the back key. The motion permission that iOS asks for is requested on
// the first tap, the only moment it may be asked. The pointer goes through the same router as the
// desktop's mouse: presses on controls click them, drags in the shop scroll it, the rest reaches the
// ball (a drag spins it, a tap asks).
#pragma once

#include "platform/Math.h"
#include "platform/backends/render/PointerRouter.h"

namespace Platform {
class Engine;
}

namespace Platform::Web {

class WebInput {
public:
    explicit WebInput(Engine& engine) : engine_(engine), router_(engine) {}
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // Registers the browser callbacks on the canvas `canvasSelector` ("#canvas").
    void Attach(const char* canvasSelector);
    // Once a frame before the engine steps: a scroll drag's latest position reaches its view, and the
    // keyboard focus follows the screen the last frame left.
    void BeforeStep();
    // Browsers report m/s^2 with gravity pointing out of the screen's back; the game reads g with
    // the screen lying face up as (0, 0, -1).
    static Vector3 AccelerationFromDeviceMotion(double x, double y, double z);
    // Page coordinates (CSS pixels from the canvas's top left) into drawing-buffer pixels (bottom left).
    static Vector2 ToFramebuffer(double cssX, double cssY, double cssWidth, double cssHeight, int width, int height);
    // A wheel event's deltas (DOM_DELTA_PIXEL, _LINE or _PAGE) as notches of a desktop wheel, whose
    // one notch browsers report as about 100 pixels or 3 lines; positive: on towards the end.
    static float WheelNotches(double deltaX, double deltaY, unsigned long deltaMode);

    // Used by the browser callbacks.
    void Press(double cssX, double cssY);
    void Move(double cssX, double cssY);
    void Release(double cssX, double cssY);
    void Wheel(double cssX, double cssY, float notches);
    void BackKey();
    void Motion(double x, double y, double z);
    long activeTouch = -1;
    bool mouseDown = false;

private:
    Vector2 Framebuffer(double cssX, double cssY) const;
    Render::CanvasFit Fit() const;
    Engine& engine_;
    Render::PointerRouter router_;
    const char* canvas_ = "#canvas";
    bool pressActive_ = false;
    Vector2 last_;
};

}  // namespace Platform::Web
