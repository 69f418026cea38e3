// One frame in the order every backend keeps (platform/Backend.h): the host's input, Engine::Step, then
// the picture, the sound and the device's wishes. Each backend's loop measures its frame and calls this,
// so the order is written once; what differs between hosts is in the hooks, and a hook left empty is a
// facility the host does not have. This is the one place a frame is drawn.
#pragma once

#include <functional>

namespace Platform {

class Engine;

struct FrameHooks {
    // Before the step: this frame's input written into Engine::input(), presses routed.
    std::function<void(Engine&)> input;
    // Right after the step: undoes input that lasts a single frame (a jolt of the accelerometer).
    std::function<void(Engine&)> afterStep;
    // Whether the picture to show differs from the one on screen: false leaves that one as it is,
    // neither drawn again nor presented (nothing moved, or nobody can see it). Empty: every frame is.
    std::function<bool(Engine&)> changed;
    // Draws the scene; false when there was nothing to draw into (a minimised window).
    std::function<bool(Engine&)> draw;
    // The scene's audio sources into the host's output.
    std::function<void(Engine&)> sound;
    // Shows the frame (swaps a window's buffers); a browser presents on its own.
    std::function<void()> present;
    // Device::screenKeptAwake() as it now stands: called on the first frame it is set and on each change.
    std::function<void(bool keepAwake)> keepScreenAwake;
};

struct FrameResult {
    // Device::quitRequested() after the step: the loop ends; nothing was drawn or played.
    bool quit = false;
    // The draw hook drew a picture.
    bool drawn = false;
    // The changed hook said the picture on screen could stay: nothing was drawn or presented.
    bool unchanged = false;
};

class FrameStep {
public:
    FrameStep(Engine& engine, FrameHooks hooks);

    // One frame of `deltaTime` seconds (already measured and clamped by the host).
    FrameResult Run(float deltaTime);

private:
    Engine& engine_;
    FrameHooks hooks_;
    bool screenKeptAwake_ = false;
};

}  // namespace Platform
