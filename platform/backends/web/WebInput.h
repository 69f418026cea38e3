// Browser input for the engine: the first touch (or the mouse) as the pointer, device motion as the
// acceleration in g, Escape as the back key. The motion permission that iOS asks for is requested on
// the first tap, the only moment it may be asked.
#pragma once

#include <functional>

#include "platform/Math.h"

namespace Platform {
class Engine;
}

namespace Platform::Web {

enum class PointerPhase { Down, Move, Up };

class WebInput {
public:
    // A press that lands on an interface control goes to the interface, not to the scene: the
    // router says whether it took the press (and then gets the rest of that gesture).
    using Router = std::function<bool(PointerPhase phase, Vector2 screen)>;

    explicit WebInput(Engine& engine) : engine_(engine) {}
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // Registers the browser callbacks on the canvas `canvasSelector` ("#canvas").
    void Attach(const char* canvasSelector);
    void SetRouter(Router router) { router_ = std::move(router); }

    // "Mouse X" / "Mouse Y" units per reference pixel of the 1080x1920 canvas: the axis of a drag
    // across the whole width is 108, whatever the screen's resolution.
    static constexpr float kAxisPerReferencePixel = 0.1f;
    // Browsers report m/s^2 with gravity pointing out of the screen's back; the game reads g with
    // the screen lying face up as (0, 0, -1).
    static Vector3 AccelerationFromDeviceMotion(double x, double y, double z);
    // Page coordinates (CSS pixels from the canvas's top left) into engine screen pixels (bottom left).
    static Vector2 ToScreen(double cssX, double cssY, double cssWidth, double cssHeight, int width, int height);

    // Used by the browser callbacks.
    void Press(double cssX, double cssY);
    void Move(double cssX, double cssY);
    void Release(double cssX, double cssY);
    void BackKey();
    void Motion(double x, double y, double z);
    long activeTouch = -1;
    bool mouseDown = false;

private:
    Vector2 Screen(double cssX, double cssY) const;
    Engine& engine_;
    Router router_;
    const char* canvas_ = "#canvas";
    bool pressActive_ = false;
    bool pressRouted_ = false;
    Vector2 last_;
};

}  // namespace Platform::Web
