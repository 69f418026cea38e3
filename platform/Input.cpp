// Input latching: what was queued since the last frame becomes this frame's state.
#include "platform/Input.h"

#include <algorithm>

namespace Platform {

// Reads answer from the latched state alone, so input queued in mid-frame stays unseen until Latch
// replaces that state.
bool Input::GetKeyDown(KeyCode key) const {
    return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

float Input::GetAxis(std::string_view name) const {
    if (name == "Mouse X") return axes_.x;
    if (name == "Mouse Y") return axes_.y;
    return 0.0f;
}

void Input::QueuePointerMove(Vector2 screen, Vector2 axisDelta) {
    queuedPosition_ = screen;
    // Several moves between two frames add up, while only the last position counts.
    queuedAxes_ = queuedAxes_ + axisDelta;
}

void Input::Latch(std::vector<PointerEvent>& pointerEvents) {
    acceleration_ = queuedAcceleration_;
    // The swap reuses both buffers; last frame's keys land in the queue and are cleared there.
    keysDown_.swap(queuedKeys_);
    queuedKeys_.clear();
    axes_ = queuedAxes_;
    queuedAxes_ = {};
    pointerEvents.clear();
    pointerEvents.swap(queuedPointer_);
    const Vector2 before = position_;
    position_ = queuedPosition_;
    for (const auto& e : pointerEvents) {
        // The last event decides: a press and release within one frame leave held_ false, yet both
        // events are delivered.
        held_ = e.kind == PointerEventKind::Down;
        position_ = e.screen;
    }
    queuedPosition_ = position_;
    anyKeyOrPointer_ = !keysDown_.empty() || !pointerEvents.empty() || axes_.x != 0.0f || axes_.y != 0.0f ||
                       position_.x != before.x || position_.y != before.y;
}

}  // namespace Platform
