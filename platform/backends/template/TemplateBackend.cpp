// The template backend's engine and frame loop; each "the host" comment marks what a real one fills in.
#include "platform/backends/template/TemplateBackend.h"

#include "platform/backends/shared/BackendShared.h"

namespace Platform::Template {

std::unique_ptr<Engine> CreateEngine(const Options& options, std::string* error) {
    EngineConfig config;
    config.dataFolder = options.dataFolder;
    // The host: a store that keeps what was flushed. Without one the engine keeps settings in memory;
    // a store that cannot be opened is an error line (and `error`), never a failed start.
    (void)error;
    config.platform = RuntimePlatform::Other;
    // The host: its own language where it has one (a browser's), else the machine's locale.
    config.systemLanguage = SystemLanguageFromEnvironment();
    config.version = options.version;
    config.seed = options.seed;
    config.screen.width = options.width;
    config.screen.height = options.height;
    auto engine = std::make_unique<Engine>(std::move(config));
    // The host: listen on engine->events() for "vibrate" and "open-url" (web addresses only).
    RegisterQuitPlugin(*engine);
    return engine;
}

int Run(Engine& engine, const Options& options) {
    for (int frame = 0; frame < options.maxFrames && !engine.device().quitRequested(); ++frame) {
        // The host's clock, clamped so that a pause does not jump the game; here a fixed 60 Hz frame.
        const float deltaTime = 1.0f / 60.0f;
        // The host: input into engine.input() and pointer presses routed before the step.
        engine.Step(deltaTime);
        // The host: Render::Renderer::Render(engine.scene(), ...), then play the scene's audio sources,
        // then honour engine.device().screenKeptAwake().
    }
    return 0;
}

}  // namespace Platform::Template
