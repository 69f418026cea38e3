// Turns one pointer (a mouse button or a finger) into what the engine expects: presses on interface
// buttons click them, horizontal drags inside a scroll view move it, and everything else goes to the
// world as pointer events with "Mouse X" / "Mouse Y" movement. Positions are framebuffer pixels with
// the origin at the bottom left; the canvas fit maps them onto the interface.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/UI.h"
#include "platform/backends/render/CanvasFit.h"
#include "platform/backends/render/UiLayout.h"

namespace Platform {
class Engine;
}

namespace Platform::Render {

class PointerRouter {
public:
    enum class Target { None, World, Button, Scroll, Blocked };

    // Axis units per reference-canvas pixel of movement: a 100 px drag spins the ball well, while a
    // tap that wobbles a few pixels stays a tap.
    static constexpr float kAxisPerCanvasPixel = 0.035f;
    // Movement (reference pixels) after which a press on a button inside a scroll view becomes a drag.
    static constexpr float kDragThreshold = 16.0f;
    // Frames without a notch after which a wheel's scroll view is let go.
    static constexpr int kWheelSettleFrames = 6;

    explicit PointerRouter(Engine& engine) : engine_(engine) {}

    void Press(Vector2 framebuffer, const CanvasFit& fit);
    void Move(Vector2 framebuffer, const CanvasFit& fit);
    void Release(Vector2 framebuffer, const CanvasFit& fit);
    // Wheel notches over a scroll view (positive: on towards the content's end). The view is held as
    // in a drag while notches come, and let go a few frames after the last, so that what snaps on
    // release snaps once.
    void Wheel(Vector2 framebuffer, float notches, const CanvasFit& fit);
    // Hands a drag's latest position to its scroll view; once a frame, before the engine steps, so
    // that the view's velocity is measured over a whole frame.
    void BeforeStep();

    Target target() const { return target_; }

private:
    Vector2 ToScreen(Vector2 framebuffer, const CanvasFit& fit) const;
    void StartDrag();
    // Content width beyond the view, in canvas pixels, and the view's scale on the canvas.
    float Overflow(const UiHit& hit, float* scale = nullptr) const;
    void StepWheel();
    void EndWheel();

    Engine& engine_;
    Target target_ = Target::None;
    Vector2 pressCanvas_;
    Vector2 lastCanvas_;
    ComponentRef<UIButton> button_;
    ComponentRef<ScrollView> scroll_;
    float scrollStart_ = 0.0f;
    float scrollOverflow_ = 0.0f;  // content width beyond the view, canvas pixels
    bool dragging_ = false;
    bool dragPending_ = false;
    float dragPosition_ = 0.0f;
    std::vector<UiNode> nodes_;
    ComponentRef<ScrollView> wheelScroll_;
    float wheelTarget_ = 0.0f;
    bool wheelMoved_ = false;
    bool wheelHolding_ = false;
    int wheelQuietFrames_ = 0;
};

}  // namespace Platform::Render
