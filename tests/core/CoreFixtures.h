// Fixtures for the core and gameplay tests: a fresh headless engine per test and a throw-away data folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "platform/Engine.h"
#include "platform/backends/headless/HeadlessBackend.h"

namespace LumoraTest {

// Gives each test its own engine and, where wanted, its own folder on disk. A test writes its
// files into a TempFolder, passes the path to MakeEngine in the options and then moves time on
// with Frames. Both are released when the test ends.
class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("lumora-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // With an error code a failed delete is ignored. The throwing form would end the program
        // if it failed in a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    void Write(const std::string& relative, const std::string& text) const {
        const auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    std::string path() const { return path_.string(); }
    std::string File(const std::string& relative) const { return (path_ / relative).string(); }

private:
    std::filesystem::path path_;
};

class EngineTest : public ::testing::Test {
protected:
    void TearDown() override { engine.reset(); }

    Platform::Engine& MakeEngine(Platform::Headless::Options options = {}) {
        // The old engine is destroyed before the next is created, so the two never exist side by
        // side.
        engine.reset();
        // Only the folder name "data" is replaced by the test data; another path is kept as given.
        if (options.dataFolder == "data") options.dataFolder = LUMORA_TEST_DATA;
        engine = Platform::Headless::CreateEngine(options);
        return *engine;
    }
    void Frames(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) engine->Step(dt);
    }
    Platform::KeyValueStore& store() { return engine->store(); }

    std::unique_ptr<Platform::Engine> engine;
};

}  // namespace LumoraTest
