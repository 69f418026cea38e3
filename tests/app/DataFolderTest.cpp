// The data folder lookup: installed layout first, then the source tree, and nothing when neither holds data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/DataFolder.h"

namespace {

namespace fs = std::filesystem;

// Builds small directory trees under the temp folder and checks which one the lookup returns as a
// string. SetUp makes a fresh root for every test, with a catalogue file in the installed and
// source folders only, and TearDown deletes it. The table test feeds the lookup pairs of binary
// path and source path, while the last test asks for the path of the test program itself.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        root = fs::temp_directory_path() / ("lumora-datafolder-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(root / "prefix" / "bin");
        fs::create_directories(root / "build" / "app");
        // This share folder exists but gets no catalogue, so a lookup that only checks for the
        // directory would wrongly pick it.
        fs::create_directories(root / "empty" / "share" / "lumora");
        fs::create_directories(root / "empty" / "bin");
        MakeData(root / "prefix" / "share" / "lumora");
        MakeData(root / "source" / "data");
    }
    void TearDown() override {
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    static void MakeData(const fs::path& folder) {
        fs::create_directories(folder / "Shop");
        std::ofstream(folder / "Shop" / "BallCatalogue.json") << "{}";
    }

    fs::path root;
};

TEST_F(DataFolderTest, PrefersTheInstalledDataThenTheSourceTree) {
    const std::string source = (root / "source" / "data").string();
    const std::string installed = (root / "prefix" / "share" / "lumora").string();
    struct Case {
        const char* what;
        fs::path binary;
        std::string sourceData;
        std::string expected;
    };
    // The binaries named here are never created; only their paths matter. For example,
    // prefix/bin/lumora leads to prefix/share/lumora, while build/app/lumora has no share folder
    // near it and falls back to the source path.
    const Case cases[] = {
        {"installed, source tree present", root / "prefix" / "bin" / "lumora", source, installed},
        {"installed, no source tree", root / "prefix" / "bin" / "lumora", (root / "gone").string(), installed},
        {"build tree", root / "build" / "app" / "lumora", source, source},
        {"an empty share/lumora is no data", root / "empty" / "bin" / "lumora", source, source},
        {"neither", root / "build" / "app" / "lumora", (root / "gone").string(), ""},
        {"unknown binary path", fs::path(), source, source},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Lumora::App::FindDataFolder(c.binary.string(), c.sourceData), c.expected);
    }
}

TEST_F(DataFolderTest, TheExecutablePathIsTheRunningProgram) {
    const fs::path self = Lumora::App::ExecutablePath("ignored");
    EXPECT_TRUE(self.is_absolute());
    // Compares file identity, not spelling, through the Linux link to the running executable.
    EXPECT_TRUE(fs::equivalent(self, "/proc/self/exe"));
}

}  // namespace
