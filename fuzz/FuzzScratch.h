// What the fuzz targets share: a scratch folder of their own (in memory where the machine has
// /dev/shm) and a headless engine over it, removed when the target's process ends.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/backends/headless/HeadlessBackend.h"

namespace LumoraFuzz {

// A folder for this process alone, named after the target.
inline std::string ScratchFolder(const std::string& target) {
    namespace fs = std::filesystem;
    const std::string base = fs::exists("/dev/shm") ? std::string("/dev/shm") : fs::temp_directory_path().string();
    return base + "/lumora-fuzz-" + target + "-" + std::to_string(getpid());
}

// A headless engine whose data folder is a fresh scratch folder (with `subfolder` made in it).
struct ScratchEngine {
    std::string folder;
    std::unique_ptr<Platform::Engine> engine;
    explicit ScratchEngine(const std::string& target, const std::string& subfolder = {})
        : folder(ScratchFolder(target)) {
        std::filesystem::create_directories(subfolder.empty() ? folder : folder + "/" + subfolder);
        Platform::Headless::Options options;
        options.dataFolder = folder;
        engine = Platform::Headless::CreateEngine(options);
        engine->log().SetCapture(false);
    }
    ~ScratchEngine() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

}  // namespace LumoraFuzz
