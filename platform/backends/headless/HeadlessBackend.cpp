// Builds an engine with headless services.
#include "platform/backends/headless/HeadlessBackend.h"

#include <cstdlib>
#include <filesystem>

namespace Platform::Headless {

std::string UserStorePath() {
    namespace fs = std::filesystem;
    fs::path folder;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        folder = fs::path(xdg) / "lumora";
    else if (const char* home = std::getenv("HOME"); home && *home)
        folder = fs::path(home) / ".local" / "share" / "lumora";
    else
        folder = fs::temp_directory_path() / "lumora";
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    return (folder / "store.db").string();
}

void RegisterQuitPlugin(Engine& engine) {
    PluginBridge::Class quitHelper;
    quitHelper.staticMethods["Instance"] = [&engine] {
        PluginBridge::Object object;
        object.methods["AN_Exit"] = [&engine] { engine.device().Quit(); };
        return object;
    };
    engine.plugins().RegisterClass("AN_QuitHelper", std::move(quitHelper));
}

std::unique_ptr<Engine> CreateEngine(const Options& options, std::string* error) {
    EngineConfig config;
    config.dataFolder = options.dataFolder;
    if (!options.storePath.empty()) {
        auto store = SqliteStore::Open(options.storePath, error);
        if (!store) return nullptr;
        config.store = std::move(store);
    }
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
