// Shared pieces of the rate, links and ads tests: a throw-away data folder with chosen settings
// files, and a recorder of what the app did outside the picture (opened links, advert calls).
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Device.h"
#include "platform/Engine.h"
#include "tests/platform/LogSearch.h"

namespace ServicesTest {

// A data folder that holds only the settings files a test writes into it; removed with the object.
class TempDataFolder {
public:
    TempDataFolder() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("lumora-services-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_ / "Resources" / "Settings");
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;
    ~TempDataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // `name` without extension, e.g. "RateData".
    void WriteSettings(const std::string& name, std::string_view json) {
        std::ofstream(path_ / "Resources" / "Settings" / (name + ".json")) << json;
    }
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// Every event of one kind ("open-url", "ad") in the order the engine reported it. The capture is
// shared with the engine's listener, so either may go first at the end of a test.
class EventRecorder {
public:
    EventRecorder(Platform::Engine& engine, const std::string& kind)
        : captured_(std::make_shared<std::vector<std::string>>()) {
        engine.events().AddListener([captured = captured_, kind](const std::string& k, const std::string& detail) {
            if (k == kind) captured->push_back(detail);
        });
    }
    const std::vector<std::string>& details() const { return *captured_; }
    bool Has(std::string_view detail) const {
        for (const auto& d : *captured_)
            if (d == detail) return true;
        return false;
    }
    void Clear() { captured_->clear(); }

private:
    std::shared_ptr<std::vector<std::string>> captured_;
};

}  // namespace ServicesTest
