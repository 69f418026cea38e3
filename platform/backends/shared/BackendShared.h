// What several backends need alike, kept here so that no backend borrows from another: the engine
// config from a backend's Options, the user's store file, the machine's language, a fresh random seed,
// the quit plugin, the system's clock and where a picture is saved. See platform/Backend.h.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/Device.h"
#include "platform/EngineConfig.h"

namespace Platform {

class Engine;

// The part of EngineConfig that every backend fills alike, from the Options names all backends
// share: dataFolder, version, seed, and width and height where the host does not measure its own
// screen (an empty text keeps the engine's default; a screen is at least 1 x 1). Then the platform it
// runs as (mobile for a phone's) and the language the host reports. The store, the raw-asset folder
// and whatever the host knows better are the backend's to set after.
template <class Options>
EngineConfig EngineConfigFrom(const Options& options, RuntimePlatform platform, SystemLanguage systemLanguage) {
    EngineConfig config;
    if (!options.dataFolder.empty()) config.dataFolder = options.dataFolder;
    if (!options.version.empty()) config.version = options.version;
    config.seed = options.seed;
    config.platform = platform;
    config.isMobile = platform == RuntimePlatform::Android || platform == RuntimePlatform::IPhonePlayer;
    config.systemLanguage = systemLanguage;
    if constexpr (requires { options.width + options.height; }) {
        config.screen.width = std::max(options.width, 1);
        config.screen.height = std::max(options.height, 1);
    }
    return config;
}

// The user's own store: $XDG_DATA_HOME/lumora/store.db, else ~/.local/share/lumora/store.db; the
// folder is created.
std::string UserStorePath();

// The language of this machine's locale (LC_ALL, LC_MESSAGES, then LANG); Unknown when none says.
SystemLanguage SystemLanguageFromEnvironment();

// A seed that differs from run to run: the operating system's entropy, mixed with the clock for where
// that source is not random. A run that must repeat passes its own seed instead.
std::uint32_t FreshSeed();

// The save at the end of a run. False, with a closing error line, when the run's settings could not
// be stored (the store said why when it first failed): the run then ends with status 1.
bool SaveBeforeExit(Engine& engine);

// The quit plugin every backend offers: class "AN_QuitHelper", static "Instance", method "AN_Exit".
void RegisterQuitPlugin(Engine& engine);

// The engine's wall clock reads the system's clock and time zone (a host with a real clock).
void InstallSystemClock(Engine& engine);

// `folder`/`name`, or with "-2", "-3", ... before the extension where that file exists already, so that
// a picture never replaces another.
std::string FreeFilePath(const std::string& folder, const std::string& name);

}  // namespace Platform
