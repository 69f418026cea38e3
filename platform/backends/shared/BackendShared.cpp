// The helpers several backends share: the user's store path, the machine's language, the quit plugin,
// the system's clock, free file names.
#include "platform/backends/shared/BackendShared.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/WallClock.h"

namespace Platform {

// An empty variable counts as unset, and the temporary folder serves when neither variable gives a
// place.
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
    // With an error code a failure does not throw; the path is returned either way, and a missing
    // folder shows only when the store is used.
    fs::create_directories(folder, ignored);
    return (folder / "store.db").string();
}

std::uint32_t FreshSeed() {
    std::uint32_t seed = 0;
    // A random_device can fail to open its source; the clock alone is then still a new draw each run.
    try {
        std::random_device device;
        seed = device();
    } catch (...) {
    }
    const auto ticks = static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    // Folds both halves of the 64-bit tick count into the seed. If the device threw, `seed` is
    // still 0 and the XOR leaves the clock's value alone.
    return seed ^ static_cast<std::uint32_t>(ticks) ^ static_cast<std::uint32_t>(ticks >> 32);
}

SystemLanguage SystemLanguageFromEnvironment() {
    // In POSIX order of precedence: LC_ALL overrides LC_MESSAGES, which overrides LANG. The first
    // one that is not empty decides, even if its locale is not recognised.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return SystemLanguageFromLocale(v);
    return SystemLanguage::Unknown;
}

bool SaveBeforeExit(Engine& engine) {
    if (engine.store().Save()) return true;
    engine.log().Error("Store: the settings of this run could not be saved; they are lost when it ends");
    return false;
}

void RegisterQuitPlugin(Engine& engine) {
    PluginBridge::Class quitHelper;
    // Both lambdas hold the engine by reference, so it must outlive the registered class. Fetching
    // the instance does not quit; only calling its AN_Exit does.
    quitHelper.staticMethods["Instance"] = [&engine] {
        PluginBridge::Object object;
        object.methods["AN_Exit"] = [&engine] { engine.device().Quit(); };
        return object;
    };
    engine.plugins().RegisterClass("AN_QuitHelper", std::move(quitHelper));
}

void InstallSystemClock(Engine& engine) {
    WallClock::Of(engine).SetSource(
        [] {
            return static_cast<std::int64_t>(
                std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                    .count());
        },
        [](std::int64_t utc) {
            // The offset is asked for a given instant rather than for now, because daylight saving
            // can change it: a zone two hours ahead of UTC gives 7200 seconds. A time that cannot
            // be converted counts as UTC.
            const std::time_t at = static_cast<std::time_t>(utc);
            std::tm local{};
            if (!localtime_r(&at, &local)) return 0;
            return static_cast<int>(local.tm_gmtoff);
        });
}

// Only picks a name and creates nothing, so a second call before the file is written returns the
// same path.
std::string FreeFilePath(const std::string& folder, const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path base = fs::path(folder) / name;
    std::error_code ec;
    if (!fs::exists(base, ec)) return base.string();
    const std::string stem = base.stem().string(), extension = base.extension().string();
    // Numbering starts at 2 because the plain name counts as the first: with "shot.png" taken,
    // "shot-2.png" is tried next, then "shot-3.png".
    for (int n = 2;; ++n) {
        const fs::path candidate = base.parent_path() / (stem + "-" + std::to_string(n) + extension);
        if (!fs::exists(candidate, ec)) return candidate.string();
    }
}

}  // namespace Platform
