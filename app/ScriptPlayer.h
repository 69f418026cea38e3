// Plays a parsed driver script one frame at a time, so that the same script drives the headless
// loop and a window whose backend owns the frame loop.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/DriverScript.h"
#include "app/SceneBuilder.h"
#include "platform/Math.h"

namespace Platform {
class Engine;
}

namespace Lumora::App {

class ScriptPlayer {
public:
    ScriptPlayer(std::vector<DriverCommand> commands, SceneHandles handles, std::ostream& out)
        : commands_(std::move(commands)), handles_(handles), out_(out) {}

    // Runs what comes before the next frame; false once the script has ended (or the app quit).
    bool BeforeFrame(Platform::Engine& engine);
    // The duration the script asks for the coming frame.
    float frameTime() const { return frameTime_; }
    // Lines of commands that failed as they ran (no such control, no such trigger, nothing on screen).
    const std::vector<int>& failedLines() const { return failedLines_; }
    // The run's exit status: 0, or 1 after a closing error line when a command failed as it ran.
    int ReportResult(std::ostream& out) const;

private:
    enum class Phase { Idle, Frames, Drag, Shake, Scroll };
    // Runs one command; true when it needs frames (the phase is set up for them).
    bool Start(Platform::Engine& engine, const DriverCommand& c);
    bool Continue(Platform::Engine& engine);
    Platform::Vector2 BallOnScreen(Platform::Engine& engine) const;
    static std::string LinePrefix(const DriverCommand& c);
    void Fail(Platform::Engine& engine, const DriverCommand& c, const std::string& reason);

    std::vector<DriverCommand> commands_;
    std::size_t next_ = 0;
    SceneHandles handles_;
    std::ostream& out_;
    Phase phase_ = Phase::Idle;
    int remaining_ = 0;
    int step_ = 0;
    float frameTime_ = 1.0f / 60.0f;
    Platform::Vector2 dragPerFrame_;
    Platform::Vector2 dragAt_;
    float scrollFrom_ = 0.0f;
    float scrollTo_ = 0.0f;
    Platform::Vector3 resting_{0.0f, 0.0f, -1.0f};
    bool ended_ = false;
    std::vector<int> failedLines_;
};

}  // namespace Lumora::App
