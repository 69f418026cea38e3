// The window's first size on a screen, its remembered place and the file that keeps it.
#include "platform/backends/glfw/WindowPlacement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;
using Platform::Desktop::WindowPlacement;

// Sets the four fields by name, so the tables below can give a place as x, y, width, height.
WindowPlacement Box(int x, int y, int width, int height) {
    WindowPlacement p;
    p.x = x;
    p.y = y;
    p.width = width;
    p.height = height;
    return p;
}

// Gives each test its own path under the system's temporary folder. SetUp only works out the
// names; nothing exists on disk until Save or Write makes it, which is what lets a test begin with
// a missing file.
class WindowPlacementFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        // A random number in the name keeps runs at the same time out of each other's files.
        folder = fs::temp_directory_path() / ("lumora-window-" + std::to_string(rd()));
        file = (folder / "lumora" / "window.json").string();
    }
    // A test that wrote nothing is fine here: remove_all on a path that does not exist removes
    // nothing and raises no error.
    void TearDown() override { fs::remove_all(folder); }
    // Puts raw text where Load will look, going round Save so that the text can be malformed. A
    // second call replaces the first one's text.
    void Write(const std::string& text) {
        fs::create_directories(fs::path(file).parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a Load that follows.
        std::ofstream(file) << text;
    }
    fs::path folder;
    std::string file;
};

TEST_F(WindowPlacementFile, APlaceSavedIsThePlaceLoadedAndAMissingFileIsNoProblem) {
    std::string problem;
    // A missing file gives no place and leaves the problem empty, which tells a first start from a
    // damaged file.
    EXPECT_FALSE(WindowPlacement::Load(file, &problem));
    EXPECT_EQ(problem, "");
    const WindowPlacement saved = Box(-1200, 40, 640, 1130);  // on a screen left of the primary one
    std::string error;
    ASSERT_TRUE(saved.Save(file, &error)) << error;  // the folder is made
    const auto loaded = WindowPlacement::Load(file, &problem);
    ASSERT_TRUE(loaded) << problem;
    EXPECT_EQ(*loaded, saved);
    // No file with the ".part" suffix may be left beside the saved one.
    EXPECT_FALSE(fs::exists(file + ".part"));
}

// Each text breaks one rule: whole JSON, an object at the top, four whole numbers that fit, a size
// above zero. The first case is a file that exists but is empty, which is a problem where a
// missing one is not.
TEST_F(WindowPlacementFile, AFileThatCannotBeUsedIsAProblemAndNoPlace) {
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"", "is not a JSON object"},
        {"{\"x\": 10, \"y\": 10, \"width\": 700", "is not a JSON object"},
        {"[10, 10, 700, 1200]", "is not a JSON object"},
        {"{\"x\": 10, \"y\": 10, \"width\": 700}", "no whole number \"height\""},
        {"{\"x\": 10, \"y\": 10, \"width\": \"700\", \"height\": 1200}", "no whole number \"width\""},
        {"{\"x\": 10.5, \"y\": 10, \"width\": 700, \"height\": 1200}", "no whole number \"x\""},
        {"{\"x\": 10, \"y\": 10, \"width\": 99999999999, \"height\": 1200}", "no whole number \"width\""},
        {"{\"x\": 10, \"y\": 10, \"width\": 0, \"height\": 1200}", "an empty window"},
    };
    for (const auto& c : cases) {
        Write(c.text);
        std::string problem;
        EXPECT_FALSE(WindowPlacement::Load(file, &problem)) << c.text;
        EXPECT_NE(problem.find(c.says), std::string::npos) << c.text << ": " << problem;
        // The message must name the file as well as the fault.
        EXPECT_NE(problem.find(file), std::string::npos) << problem;
    }
}

// The sides are 9 to 16 and fractions are dropped: 0.9 * 1400 = 1260 high gives 708.75, so 708
// wide, at x = (1280 - 708) / 2 = 286.
TEST(WindowPlacementTest, AFirstWindowTakesNineTenthsOfTheWorkAreaAtThePortraitShape) {
    const struct {
        WindowPlacement area, first;
    } cases[] = {
        // A 1080 high screen less a 40 pixel panel: 936 high, 526 wide, centred in the area.
        {Box(0, 40, 1920, 1040), Box(697, 92, 526, 936)},
        {Box(0, 0, 1280, 1400), Box(286, 70, 708, 1260)},
        // A narrow area limits the width instead.
        {Box(0, 0, 400, 1400), Box(20, 380, 360, 640)},
        // Never below the smallest window the game reads in.
        {Box(0, 0, 200, 300), Box(-35, -90, 270, 480)},
    };
    for (const auto& c : cases) EXPECT_EQ(WindowPlacement::First(c.area), c.first) << c.area.width;
}

TEST(WindowPlacementTest, ARememberedWindowIsBroughtOntoTheScreensThereAreNow) {
    // Two screens side by side, the second starting at x = 1920 and 16 pixels lower in height; the
    // first is the one fallen back on.
    const std::vector<WindowPlacement> areas = {Box(0, 0, 1920, 1040), Box(1920, 0, 1280, 1024)};
    const struct {
        const char* what;
        WindowPlacement remembered, placed;
    } cases[] = {
        {"on the primary screen", Box(100, 50, 600, 900), Box(100, 50, 600, 900)},
        {"on the second screen", Box(2000, 20, 500, 880), Box(2000, 20, 500, 880)},
        {"taller than its screen", Box(2000, 0, 500, 1600), Box(2000, 0, 500, 1024)},
        {"hanging off its screen's edge", Box(1500, 600, 500, 800), Box(1420, 240, 500, 800)},
        {"smaller than the smallest", Box(100, 50, 100, 100), Box(100, 50, 270, 480)},
        {"on a screen that has gone", Box(4000, 50, 600, 900), WindowPlacement::First(areas[0])},
    };
    // The window at 1500 has 420 of its 500 columns on the first screen and 80 on the second, so
    // it is moved, not resized, into the first: x = 1920 - 500 = 1420, y = 1040 - 800 = 240.
    for (const auto& c : cases) EXPECT_EQ(c.remembered.OnScreen(areas), c.placed) << c.what;
}

}  // namespace
