// The per-frame order, kept in one place for every backend.
#include "platform/backends/shared/FrameStep.h"

#include <utility>

#include "platform/Device.h"
#include "platform/Engine.h"

namespace Platform {

FrameStep::FrameStep(Engine& engine, FrameHooks hooks) : engine_(engine), hooks_(std::move(hooks)) {}

FrameResult FrameStep::Run(float deltaTime) {
    FrameResult result;
    if (hooks_.input) hooks_.input(engine_);
    engine_.Step(deltaTime);
    if (hooks_.afterStep) hooks_.afterStep(engine_);
    // Checked after afterStep, so single-frame input is undone even on the last frame; returning
    // here also skips the keep-awake update below.
    if (engine_.device().quitRequested()) {
        result.quit = true;
        return result;
    }
    result.unchanged = hooks_.changed && !hooks_.changed(engine_);
    if (!result.unchanged && hooks_.draw) result.drawn = hooks_.draw(engine_);
    // Outside the unchanged test, so audio keeps running while the picture stands still.
    if (hooks_.sound) hooks_.sound(engine_);
    if (!result.unchanged && hooks_.present) hooks_.present();
    const bool keepAwake = engine_.device().screenKeptAwake();
    // The remembered state starts false: a first frame that wants no wake lock makes no call, and
    // false, true, true, false makes two.
    if (keepAwake != screenKeptAwake_) {
        screenKeptAwake_ = keepAwake;
        if (hooks_.keepScreenAwake) hooks_.keepScreenAwake(keepAwake);
    }
    return result;
}

}  // namespace Platform
