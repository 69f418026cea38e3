// Any bytes as the store file: opened (checked, and salvaged when damaged), read, written and saved,
// then opened again. In /dev/shm where it exists, so that the syncs of each run cost little.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzScratch.h"
#include "platform/Store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    static const std::string folder = LumoraFuzz::ScratchFolder("store");
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    const std::string path = folder + "/store.db";
    std::ofstream(path, std::ios::binary) << std::string(reinterpret_cast<const char*>(data), size);

    for (int round = 0; round < 2; ++round) {
        auto store = Platform::SqliteStore::Open(path);
        if (!store) break;
        store->SetErrorSink([](const std::string&) {});
        long long sum = 0;
        for (const auto& [key, value] : store->entries()) sum += static_cast<long long>(key.size()) + value.index();
        store->SetInt("AppStartCount", store->GetInt("AppStartCount") + (sum & 1));
        store->SetString("MuteMusic", store->GetString("MuteMusic") == "ON" ? "OFF" : "ON");
        store->Save();
    }
    fs::remove_all(folder, ec);
    return 0;
}
