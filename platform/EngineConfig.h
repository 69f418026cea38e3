// What a backend chooses when it makes the engine: where the data lies, the store, what the device
// reports, the seed and the screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Device.h"
#include "platform/Screen.h"
#include "platform/Store.h"

namespace Platform {

#ifndef LUMORA_BUILT_DATA
#define LUMORA_BUILT_DATA ""
#endif

struct EngineConfig {
    std::string dataFolder = "data";  // holds Resources/ and RawAssets/
    // What the build makes (the synthesised sounds), laid out like dataFolder and searched after it.
    std::string builtDataFolder = LUMORA_BUILT_DATA;
    std::string rawAssetsFolder;           // empty: dataFolder/RawAssets; on the web, an address
    std::unique_ptr<KeyValueStore> store;  // a MemoryStore when empty
    RuntimePlatform platform = RuntimePlatform::Other;
    bool isMobile = false;
    SystemLanguage systemLanguage = SystemLanguage::English;
    std::string version = "1.0.0";
    std::uint32_t seed = 1;
    Screen screen;
};

}  // namespace Platform
