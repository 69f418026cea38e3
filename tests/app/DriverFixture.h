// A fixture that runs the whole scene through the scripted driver on a temporary store.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessDriver.h"

namespace LumoraTest {

namespace fs = std::filesystem;

// Gives each test a private temp folder and runs script text through the driver on a store inside
// it. SetUp fills the options with the shipped data, a store path where nothing exists yet and
// English; a test may change them before calling Run. Runs within one test share the store, so
// progress carries over until the test removes the file.
class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        folder = fs::temp_directory_path() / ("lumora-driver-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(folder);
        options.engine.dataFolder = LUMORA_TEST_DATA;
        options.engine.storePath = (folder / "store.db").string();
        options.engine.systemLanguage = Platform::SystemLanguage::English;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    std::string Run(const std::string& script, int expectedStatus = 0) {
        std::istringstream in(script);
        std::ostringstream out;
        // No separate log stream is passed, and the tests look for error lines in the returned
        // text too. A wrong status fails the test but still returns the output.
        const int status = Lumora::App::RunDriver(options, in, out);
        EXPECT_EQ(status, expectedStatus) << out.str();
        return out.str();
    }
    // A copy of the shipped data that a test may damage.
    fs::path CopyData() {
        const fs::path copy = folder / "data";
        // Without an overwrite option the copy throws if its files already exist, so remove the
        // folder before calling this again in one test.
        fs::copy(LUMORA_TEST_DATA, copy, fs::copy_options::recursive);
        options.engine.dataFolder = copy.string();
        return copy;
    }
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        // Resumes after each match, so overlaps are not counted and the searched text must not be
        // empty.
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
        return n;
    }
    static std::vector<std::string> Lines(const std::string& text, const std::string& prefix) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }
    static std::string Answer(const std::string& stateLine) {
        const auto at = stateLine.find("answer=\"");
        // Skips the 8 characters of the opening and drops the closing quote, so the answer must be
        // the last field of the line. With the field at 6 in a line of 17 characters, 17 - 6 - 9
        // leaves 2.
        return at == std::string::npos ? "" : stateLine.substr(at + 8, stateLine.size() - at - 9);
    }

    fs::path folder;
    Lumora::App::DriverOptions options;
    // Close the tutorial of the first game and let its panel finish hiding.
    const std::string kPastTutorial = "frames 2\nclick TutorialOk\nwait 0.6\n";
};

}  // namespace LumoraTest
