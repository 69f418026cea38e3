// The frame step every backend's loop calls: the hooks in the frame's order around the engine's step,
// nothing drawn or played once the game quits, the screen's keep-awake wish passed on when it changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/backends/shared/FrameStep.h"

namespace {

using Platform::Engine;
using Platform::FrameHooks;
using Platform::FrameStep;

constexpr float kFrame = 1.0f / 60.0f;

struct Recorded {
    std::vector<std::string> calls;
    bool drawInto = true;

    FrameHooks Hooks() {
        FrameHooks hooks;
        // Each hook notes the frames the engine has stepped when it is called, so the order around the
        // step shows.
        auto note = [this](const char* name, Engine& engine) {
            calls.push_back(std::string(name) + "@" + std::to_string(engine.time().frameCount));
        };
        hooks.input = [note](Engine& engine) { note("input", engine); };
        hooks.afterStep = [note](Engine& engine) { note("afterStep", engine); };
        hooks.draw = [this, note](Engine& engine) {
            note("draw", engine);
            return drawInto;
        };
        hooks.sound = [note](Engine& engine) { note("sound", engine); };
        hooks.present = [this] { calls.push_back("present"); };
        hooks.keepScreenAwake = [this](bool on) { calls.push_back(on ? "awake" : "asleep"); };
        return hooks;
    }
};

TEST(FrameStepTest, CallsTheHostAroundTheStepInTheFramesOrder) {
    auto engine = Platform::Headless::CreateEngine({});
    Recorded recorded;
    FrameStep step(*engine, recorded.Hooks());

    const Platform::FrameResult result = step.Run(kFrame);
    EXPECT_FALSE(result.quit);
    EXPECT_TRUE(result.drawn);
    EXPECT_EQ(recorded.calls, (std::vector<std::string>{"input@0", "afterStep@1", "draw@1", "sound@1", "present"}));
    EXPECT_FLOAT_EQ(engine->time().deltaTime, kFrame);

    // Nothing to draw into: the frame still plays and presents, and says it drew nothing.
    recorded.calls.clear();
    recorded.drawInto = false;
    EXPECT_FALSE(step.Run(kFrame).drawn);
    EXPECT_EQ(recorded.calls, (std::vector<std::string>{"input@1", "afterStep@2", "draw@2", "sound@2", "present"}));
}

TEST(FrameStepTest, APictureThatWouldNotChangeIsNeitherDrawnNorPresentedButTheFramePlays) {
    auto engine = Platform::Headless::CreateEngine({});
    Recorded recorded;
    FrameHooks hooks = recorded.Hooks();
    bool changed = false;
    hooks.changed = [&](Engine& e) {
        recorded.calls.push_back("changed@" + std::to_string(e.time().frameCount));
        return changed;
    };
    FrameStep step(*engine, std::move(hooks));
    Platform::FrameResult result = step.Run(kFrame);
    EXPECT_TRUE(result.unchanged);
    EXPECT_FALSE(result.drawn);
    EXPECT_EQ(recorded.calls, (std::vector<std::string>{"input@0", "afterStep@1", "changed@1", "sound@1"}));

    recorded.calls.clear();
    changed = true;
    result = step.Run(kFrame);
    EXPECT_FALSE(result.unchanged);
    EXPECT_TRUE(result.drawn);
    EXPECT_EQ(recorded.calls,
              (std::vector<std::string>{"input@1", "afterStep@2", "changed@2", "draw@2", "sound@2", "present"}));
}

TEST(FrameStepTest, AQuitInTheStepEndsTheFrameBeforeItIsDrawnOrPlayed) {
    auto engine = Platform::Headless::CreateEngine({});
    Recorded recorded;
    FrameHooks hooks = recorded.Hooks();
    // The game asks to quit in this frame (its quit button's click); the host learns it after the step.
    hooks.input = [](Engine& e) { e.device().Quit(); };
    FrameStep step(*engine, std::move(hooks));
    const Platform::FrameResult result = step.Run(kFrame);
    EXPECT_TRUE(result.quit);
    EXPECT_FALSE(result.drawn);
    EXPECT_EQ(recorded.calls, (std::vector<std::string>{"afterStep@1"}));
}

TEST(FrameStepTest, PassesOnTheKeepAwakeWishOnceWhenItIsSet) {
    auto engine = Platform::Headless::CreateEngine({});
    Recorded recorded;
    FrameStep step(*engine, recorded.Hooks());
    step.Run(kFrame);
    engine->device().KeepScreenAwake();
    step.Run(kFrame);
    step.Run(kFrame);
    std::vector<std::string> wishes;
    for (const std::string& call : recorded.calls)
        if (call == "awake" || call == "asleep") wishes.push_back(call);
    EXPECT_EQ(wishes, std::vector<std::string>{"awake"});
}

TEST(FrameStepTest, EmptyHooksStepTheEngineAlone) {
    auto engine = Platform::Headless::CreateEngine({});
    FrameStep step(*engine, {});
    const Platform::FrameResult result = step.Run(kFrame);
    EXPECT_FALSE(result.quit);
    EXPECT_FALSE(result.drawn);
    EXPECT_EQ(engine->time().frameCount, 1u);
}

}  // namespace
