// The headless backend: no window, silent audio that still advances, a memory or file store,
// a fixed frame time. It drives the tests and the scripted driver.
#pragma once

#include <memory>
#include <string>

#include "platform/Engine.h"

namespace Platform::Headless {

struct Options {
    std::string dataFolder = "data";
    // Empty: a store in memory only.
    std::string storePath;
    RuntimePlatform platform = RuntimePlatform::Other;
    SystemLanguage systemLanguage = SystemLanguage::English;
    std::string version = "1.0.0";
    std::uint32_t seed = 1;
    int screenWidth = 1080;
    int screenHeight = 1920;
};

// Null (and `error`) when the store file cannot be opened.
std::unique_ptr<Engine> CreateEngine(const Options& options, std::string* error = nullptr);

// The user's own store: $XDG_DATA_HOME/lumora/store.db, else ~/.local/share/lumora/store.db; the
// folder is created.
std::string UserStorePath();

// The quit plugin every backend offers: class "AN_QuitHelper", static "Instance", method "AN_Exit".
void RegisterQuitPlugin(Engine& engine);

}  // namespace Platform::Headless
