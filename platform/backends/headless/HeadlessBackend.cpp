// Builds an engine with headless services, and its frame loop.
#include "platform/backends/headless/HeadlessBackend.h"

#include "platform/backends/shared/BackendShared.h"
#include "platform/backends/shared/FrameStep.h"

namespace Platform::Headless {

std::unique_ptr<Engine> CreateEngine(const Options& options, std::string* error) {
    EngineConfig config = EngineConfigFrom(options, options.platform, options.systemLanguage);
    if (!options.storePath.empty()) {
        auto store = SqliteStore::Open(options.storePath, error);
        if (!store) return nullptr;
        config.store = std::move(store);
    }
    auto engine = std::make_unique<Engine>(std::move(config));
    RegisterQuitPlugin(*engine);
    return engine;
}

void Run(Engine& engine, const NextFrame& nextFrame) {
    // Nothing to draw, and sound advances inside the step.
    FrameStep frame(engine, {});
    while (const std::optional<float> deltaTime = nextFrame(engine))
        if (frame.Run(*deltaTime).quit) break;
}

}  // namespace Platform::Headless
