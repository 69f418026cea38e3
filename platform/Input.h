// Device input latched once per frame: acceleration, keys, the pointer and its movement axes.
// Backends (and the scripted driver) queue what happened; the engine latches it at the frame's start.
#pragma once

#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace Platform {

// BackTab is Tab with Shift held: a backend folds the modifier in, the game never reads modifiers.
// The editing keys after Right matter only to a text field being edited.
enum class KeyCode { Escape, S, Space, Return, Tab, BackTab, Left, Right, Backspace, Delete, Home, End };

class Input {
public:
    // What the game reads during a frame.
    Vector3 acceleration() const { return acceleration_; }
    bool GetKeyDown(KeyCode key) const;
    // "Mouse X" and "Mouse Y": pointer movement of this frame in axis units; 0 for other names.
    float GetAxis(std::string_view name) const;
    bool pointerHeld() const { return held_; }
    Vector2 pointerPosition() const { return position_; }
    // Whether this frame latched a key, a pointer press or release, or pointer movement.
    bool anyKeyOrPointer() const { return anyKeyOrPointer_; }

    // What a backend reports; takes effect from the next frame on.
    void SetAcceleration(Vector3 g) { queuedAcceleration_ = g; }
    void QueueKeyDown(KeyCode key) { queuedKeys_.push_back(key); }
    void QueuePointerDown(Vector2 screen) { queuedPointer_.push_back({PointerEventKind::Down, screen}); }
    void QueuePointerUp(Vector2 screen) { queuedPointer_.push_back({PointerEventKind::Up, screen}); }
    void QueuePointerMove(Vector2 screen, Vector2 axisDelta);

    enum class PointerEventKind { Down, Up };
    struct PointerEvent {
        PointerEventKind kind;
        Vector2 screen;
    };
    // Engine side: moves the queued input into this frame's state and hands out the pointer events.
    void Latch(std::vector<PointerEvent>& pointerEvents);

private:
    Vector3 acceleration_{0.0f, 0.0f, -1.0f};
    Vector3 queuedAcceleration_{0.0f, 0.0f, -1.0f};
    std::vector<KeyCode> keysDown_;
    std::vector<KeyCode> queuedKeys_;
    std::vector<PointerEvent> queuedPointer_;
    Vector2 axes_;
    Vector2 queuedAxes_;
    Vector2 position_;
    Vector2 queuedPosition_;
    bool held_ = false;
    bool anyKeyOrPointer_ = false;
};

}  // namespace Platform
