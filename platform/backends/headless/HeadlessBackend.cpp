// Builds an engine with headless services, and its frame loop.
#include "platform/backends/headless/HeadlessBackend.h"

#include "platform/backends/shared/BackendShared.h"
#include "platform/backends/shared/FrameStep.h"

namespace Platform::Headless {

std::unique_ptr<Engine> CreateEngine(const Options& options, std::string* error) {
    EngineConfig config = EngineConfigFrom(options, options.platform, options.systemLanguage);
    // A path that cannot be used still gives a store: it keeps the values in memory and says why.
    if (!options.storePath.empty()) config.store = SqliteStore::Open(options.storePath, error);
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
