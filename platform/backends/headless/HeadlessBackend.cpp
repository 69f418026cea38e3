// Builds an engine with headless services, and its frame loop.
#include "platform/backends/headless/HeadlessBackend.h"

#include <filesystem>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/backends/shared/BackendShared.h"
#include "platform/backends/shared/FrameStep.h"

namespace Platform::Headless {

namespace {

// A picture goes into the share folder and is reported as the event "share PATH".
void InstallSharing(Engine& engine, const Options& options) {
    std::string folder = options.shareDir;
    if (folder.empty() && !options.storePath.empty())
        folder = std::filesystem::path(options.storePath).parent_path().string();
    if (folder.empty()) folder = ".";
    auto reported = std::make_shared<bool>(false);
    Sharing::Of(engine).SetHandler([folder, painter = options.sharePainter,
                                    reported](Engine& engine, const ShareRequest& request, const Sharing::Done& done) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        const std::string path = FreeFilePath(folder, SharePictureName(engine, WallClock::Of(engine).Now(engine)));
        std::string error;
        if (!painter(engine, request, path, &error)) {
            // Said once: a machine without a GPU stays without one.
            if (!*reported) engine.log().Error("Share: cannot make the picture " + path + " (" + error + ")");
            *reported = true;
            if (done) done({ShareOutcome::Failed, {}, error});
            return;
        }
        engine.events().Emit("share", path);
        if (done) done({ShareOutcome::Saved, path, {}});
    });
}

}  // namespace

std::unique_ptr<Engine> CreateEngine(const Options& options, std::string* error) {
    EngineConfig config = EngineConfigFrom(options, options.platform, options.systemLanguage);
    // A path that cannot be used still gives a store: it keeps the values in memory and says why.
    if (!options.storePath.empty()) config.store = SqliteStore::Open(options.storePath, error);
    auto engine = std::make_unique<Engine>(std::move(config));
    RegisterQuitPlugin(*engine);
    WallClock::Of(*engine).SetFixed(options.wallClockStart);
    if (options.sharePainter) InstallSharing(*engine, options);
    return engine;
}

void Run(Engine& engine, const NextFrame& nextFrame) {
    // Nothing to draw, and sound advances inside the step.
    FrameStep frame(engine, {});
    while (const std::optional<float> deltaTime = nextFrame(engine))
        if (frame.Run(*deltaTime).quit) break;
}

}  // namespace Platform::Headless
