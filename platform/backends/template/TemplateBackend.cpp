// The template backend's engine and frame loop; each "the host" comment marks what a real one fills in.
#include "platform/backends/template/TemplateBackend.h"

#include "platform/Engine.h"
#include "platform/backends/shared/BackendShared.h"
#include "platform/backends/shared/FrameStep.h"

namespace Platform::Template {

std::unique_ptr<Engine> CreateEngine(const Options& options, std::string* error) {
    // The host: its own language where it has one (a browser's), else the machine's locale.
    EngineConfig config = EngineConfigFrom(options, RuntimePlatform::Other, SystemLanguageFromEnvironment());
    // The host: a store that keeps what was flushed. Without one the engine keeps settings in memory;
    // a store that cannot be opened is an error line (and `error`), never a failed start.
    (void)error;
    auto engine = std::make_unique<Engine>(std::move(config));
    // The host: listen on engine->events() for "vibrate" and "open-url" (web addresses only).
    RegisterQuitPlugin(*engine);
    return engine;
}

int Run(Engine& engine, const Options& options) {
    // The host fills in the hooks (platform/backends/shared/FrameStep.h): input (into engine.input(),
    // presses routed) before the step; draw (Render::Renderer::Render(engine.scene(), ...), true when it
    // drew), sound (the scene's audio sources), present (a window's swap) and keepScreenAwake after it.
    FrameStep frame(engine, FrameHooks{});
    for (int count = 0; count < options.maxFrames && !engine.device().quitRequested(); ++count) {
        // The host's clock, clamped so that a pause does not jump the game; here a fixed 60 Hz frame.
        const float deltaTime = 1.0f / 60.0f;
        if (frame.Run(deltaTime).quit) break;
    }
    return 0;
}

}  // namespace Platform::Template
