// The headless backend: no window, silent audio that still advances, a memory or file store,
// a fixed frame time. It drives the tests and the scripted driver.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Backend.h"
#include "platform/Device.h"
#include "platform/Sharing.h"
#include "platform/WallClock.h"

namespace Platform::Headless {

struct Options {
    std::string dataFolder = "data";
    // Empty: a store in memory only.
    std::string storePath;
    RuntimePlatform platform = RuntimePlatform::Other;
    SystemLanguage systemLanguage = SystemLanguage::English;
    std::string version = "1.0.0";
    std::uint32_t seed = 1;
    int width = 1080;
    int height = 1920;
    // The wall clock starts here (seconds since 1970 UTC) and runs with the frame time.
    std::int64_t wallClockStart = WallClock::kFixedStart;
    // Where shared pictures go; empty: the store's folder (the working folder with a memory store).
    std::string shareDir;
    // Draws a share picture of the scene and writes it as PNG at the path; without one (no GPU in this
    // build), pictures cannot be made and sharing says so.
    using SharePainter =
        std::function<bool(Engine&, const ShareRequest&, const std::string& pngPath, std::string* error)>;
    SharePainter sharePainter;
};

// Never null: a store file that cannot be written keeps the values in memory, the reason in `error`.
std::unique_ptr<Engine> CreateEngine(const Options& options, std::string* error = nullptr);
static_assert(EngineFactory<Options>);

// Called before each frame, with this frame's input to write: the frame's duration, or nothing to stop.
using NextFrame = std::function<std::optional<float>(Engine&)>;

// Steps frames in the backends' order until `nextFrame` says stop or the game quits.
void Run(Engine& engine, const NextFrame& nextFrame);

}  // namespace Platform::Headless
