// Builds an engine with headless services.
#include "platform/backends/headless/HeadlessBackend.h"

#include "platform/backends/shared/BackendShared.h"

namespace Platform::Headless {

std::unique_ptr<Engine> CreateEngine(const Options& options, std::string* error) {
    EngineConfig config;
    config.dataFolder = options.dataFolder;
    // A path that cannot be used still gives a store: it keeps the values in memory and says why.
    if (!options.storePath.empty()) config.store = SqliteStore::Open(options.storePath, error);
    config.platform = options.platform;
    config.isMobile = options.platform == RuntimePlatform::Android || options.platform == RuntimePlatform::IPhonePlayer;
    config.systemLanguage = options.systemLanguage;
    config.version = options.version;
    config.seed = options.seed;
    config.screen.width = options.screenWidth;
    config.screen.height = options.screenHeight;
    auto engine = std::make_unique<Engine>(std::move(config));
    RegisterQuitPlugin(*engine);
    return engine;
}

}  // namespace Platform::Headless
