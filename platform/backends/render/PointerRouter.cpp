// Pointer routing between the interface and the world.
#include "platform/backends/render/PointerRouter.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Screen.h"
#include "platform/backends/render/KeyboardFocus.h"

namespace Platform::Render {

Vector2 PointerRouter::ToScreen(Vector2 framebuffer, const CanvasFit& fit) const {
    // The engine's screen is normally the framebuffer itself; scale in case a backend keeps another size.
    const Screen& screen = engine_.screen();
    return {framebuffer.x * static_cast<float>(screen.width) / static_cast<float>(fit.width),
            framebuffer.y * static_cast<float>(screen.height) / static_cast<float>(fit.height)};
}

// How much wider the content is than its view, in canvas units; zero or less means there is
// nothing to scroll, as does a view without content. `hit.scroll` must be set and `hit` must come
// from the current `nodes_`, which `scrollNode` indexes. Content 1000 wide at scale 0.5 in a view
// 300 wide gives 500 - 300 = 200.
float PointerRouter::Overflow(const UiHit& hit, float* scale) const {
    const UiNode& view = nodes_[static_cast<std::size_t>(hit.scrollNode)];
    const auto* content = hit.scroll->content ? hit.scroll->content->GetComponent<RectLayout>() : nullptr;
    const float contentWidth = content ? content->size.x * std::fabs(view.scale.x) : view.rect.width;
    if (scale) *scale = std::fabs(view.scale.x);
    return contentWidth - view.rect.width;
}

// Settles who owns the gesture until `Release`: a button first, then a scroll view, then whatever
// blocks, and the world only when the interface takes nothing.
void PointerRouter::Press(Vector2 framebuffer, const CanvasFit& fit) {
    if (target_ != Target::None) return;  // a second button while one is held changes nothing
    // Lets go of a view the wheel still holds, so that its hold cannot overlap a drag begun by
    // this press.
    EndWheel();
    KeyboardFocus::Of(engine_).PointerUsed(engine_);
    const Vector2 canvas = fit.ToCanvas(framebuffer);
    pressCanvas_ = lastCanvas_ = canvas;
    dragging_ = dragPending_ = false;
    ComputeUiLayout(engine_.scene(), nodes_);
    const UiHit hit = HitTest(nodes_, canvas);
    button_ = hit.button;
    scroll_ = hit.scroll;
    // Noted even when a button was hit, because a press on a button inside a scroll view can still
    // turn into a drag.
    if (hit.scroll) {
        scrollOverflow_ = Overflow(hit);
        scrollStart_ = hit.scroll->horizontalNormalizedPosition;
    }
    if (hit.button) {
        target_ = Target::Button;
        hit.button->PointerDown();
    } else if (hit.scroll) {
        target_ = Target::Scroll;
    } else if (hit.blocked) {
        target_ = Target::Blocked;
    } else {
        target_ = Target::World;
        engine_.input().QueuePointerDown(ToScreen(framebuffer, fit));
    }
}

void PointerRouter::StartDrag() {
    ScrollView* scroll = scroll_.get();
    if (!scroll) return;
    dragging_ = true;
    button_ = nullptr;  // a drag is never also a click
    scroll->BeginDrag();
}

void PointerRouter::Move(Vector2 framebuffer, const CanvasFit& fit) {
    const Vector2 canvas = fit.ToCanvas(framebuffer);
    const Vector2 delta = canvas - lastCanvas_;
    // Updated on each move whatever the target, so `delta` covers only the step since the last
    // one.
    lastCanvas_ = canvas;
    if (target_ == Target::World) {
        engine_.input().QueuePointerMove(ToScreen(framebuffer, fit), delta * kAxisPerCanvasPixel);
        return;
    }
    if (target_ != Target::Button && target_ != Target::Scroll) return;
    const float dx = canvas.x - pressCanvas_.x, dy = canvas.y - pressCanvas_.y;
    // The drag starts only once the movement is at least as much sideways as up or down, so a
    // mostly vertical one leaves the press a click.
    if (!dragging_ && scroll_ && std::fabs(dx) >= kDragThreshold && std::fabs(dx) >= std::fabs(dy)) StartDrag();
    if (dragging_ && scrollOverflow_ > 0.0f) {
        // Measured from the press rather than summed up move by move. With an overflow of 400 and
        // a start of 0.5, moving 100 to the right gives 0.5 - 0.25 = 0.25.
        dragPosition_ = scrollStart_ - dx / scrollOverflow_;
        dragPending_ = true;
    }
}

// Applies only the latest drag position, however many moves came in since the last call.
void PointerRouter::BeforeStep() {
    StepWheel();
    if (!dragPending_) return;
    dragPending_ = false;
    if (ScrollView* scroll = scroll_.get()) scroll->DragTo(dragPosition_);
}

void PointerRouter::Wheel(Vector2 framebuffer, float notches, const CanvasFit& fit) {
    if (target_ != Target::None || notches == 0.0f || !std::isfinite(notches)) return;
    ComputeUiLayout(engine_.scene(), nodes_);
    const UiHit hit = HitTest(nodes_, fit.ToCanvas(framebuffer));
    if (!hit.scroll) return;
    float scale = 1.0f;
    const float overflow = Overflow(hit, &scale);
    if (overflow <= 0.0f) return;
    // Further notches on the same view add to the target already set, so quick ones are not lost;
    // another view starts from where it stands.
    if (wheelScroll_.get() != hit.scroll) {
        EndWheel();
        wheelScroll_ = hit.scroll;
        wheelTarget_ = hit.scroll->horizontalNormalizedPosition;
    }
    // With a step of 100, scale 1 and an overflow of 400, one notch adds 0.25; from 0.9 that would
    // be 1.15, held at 1.
    wheelTarget_ = std::clamp(wheelTarget_ + notches * hit.scroll->wheelStep * scale / overflow, 0.0f, 1.0f);
    wheelMoved_ = true;
}

// The first call after a notch takes hold of the view, and later notches move it under the same
// hold. Calls without a new notch are counted, and `kWheelSettleFrames` of them in a row let it
// go.
void PointerRouter::StepWheel() {
    ScrollView* scroll = wheelScroll_.get();
    if (!scroll) return;
    if (wheelMoved_) {
        if (!wheelHolding_) scroll->BeginDrag();
        wheelHolding_ = true;
        wheelMoved_ = false;
        wheelQuietFrames_ = 0;
        scroll->DragTo(wheelTarget_);
    } else if (++wheelQuietFrames_ >= kWheelSettleFrames) {
        EndWheel();
    }
}

// Also called with no wheel movement under way, when it only resets the state.
void PointerRouter::EndWheel() {
    ScrollView* scroll = wheelScroll_.get();
    if (scroll && wheelHolding_) {
        // A notch places the content; it does not fling it.
        scroll->velocity = 0.0f;
        scroll->EndDrag();
    }
    wheelScroll_ = nullptr;
    wheelMoved_ = wheelHolding_ = false;
    wheelQuietFrames_ = 0;
}

void PointerRouter::Release(Vector2 framebuffer, const CanvasFit& fit) {
    const Vector2 canvas = fit.ToCanvas(framebuffer);
    switch (target_) {
        case Target::World: engine_.input().QueuePointerUp(ToScreen(framebuffer, fit)); break;
        case Target::Button:
        case Target::Scroll:
            if (dragging_) {
                // Puts the last pending move in place before the drag ends. The wheel part does
                // nothing here, as `Press` ended it and `Wheel` ignores notches while a press is
                // held.
                BeforeStep();
                if (ScrollView* scroll = scroll_.get()) scroll->EndDrag();
            } else if (UIButton* button = button_.get()) {
                // A click counts where it was released over the control it was pressed on.
                ComputeUiLayout(engine_.scene(), nodes_);
                if (HitTest(nodes_, canvas).button == button) button->Click();
            }
            break;
        case Target::Blocked:
        case Target::None: break;
    }
    target_ = Target::None;
    dragging_ = dragPending_ = false;
    button_ = nullptr;
    scroll_ = nullptr;
}

}  // namespace Platform::Render
