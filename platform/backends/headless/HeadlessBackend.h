// The headless backend: no window, silent audio that still advances, a memory or file store,
// a fixed frame time. It drives the tests and the scripted driver.
#pragma once

#include <memory>
#include <string>

#include "platform/Backend.h"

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
static_assert(EngineFactory<Options>);

}  // namespace Platform::Headless
