// The desktop backend's engine, store location and screenshot path (offscreen, no window).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/backends/glfw/DesktopBackend.h"
#include "platform/backends/shared/BackendShared.h"
#include "tests/platform/LogSearch.h"

namespace RenderTest {
namespace {

namespace fs = std::filesystem;
using namespace Platform::Desktop;

// Drives the desktop backend without a window: creating an engine from options and environment,
// keeping settings in a store file, and rendering to a PNG, up to a whole scripted run. Each test
// has a folder of its own, and the environment variables that the tests change are saved before
// and put back after it. The rendering tests use the small picture size of Options, while the
// tests that create an engine for its device, log or store use WindowOptions.
class DesktopBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id separates parallel runs and the test's name separates tests within one
        // run.
        folder = fs::temp_directory_path() / ("lumora-desktop-" + std::to_string(getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder left by an aborted run is cleared before use.
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const char* name : {"XDG_DATA_HOME", "HOME", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* v = std::getenv(name);
            // A variable that was unset is kept as nullopt, apart from one that was set but empty,
            // so that TearDown can unset it again.
            saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        fs::remove_all(folder);
    }
    Platform::Desktop::Options Options() const {
        Platform::Desktop::Options options;
        options.dataFolder = LUMORA_TEST_DATA;
        // The store lies in the test's folder, which keeps the tests away from the user's own
        // settings and lets two engines of one test open the same file.
        options.storePath = (folder / "store.db").string();
        options.width = 180;
        options.height = 320;
        return options;
    }
    // The engine of a window at its default size.
    Platform::Desktop::Options WindowOptions() const {
        Platform::Desktop::Options options = Options();
        options.width = 720;
        options.height = 1280;
        return options;
    }
    static void AddCamera(Platform::Engine& engine) {
        Platform::GameObject& camera = engine.scene().CreateObject("Main Camera");
        camera.transform().localPosition = {0.0f, 0.0f, -10.0f};
        camera.AddComponent<Platform::Camera>();
    }
    // Width and height from a PNG's header, or zero when it is not a PNG.
    static std::pair<int, int> PngSize(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        // A PNG starts with 8 signature bytes, then the header chunk's 4-byte length and 4-byte
        // type, so the width stands at byte 16 and the height at byte 20.
        unsigned char head[24] = {};
        in.read(reinterpret_cast<char*>(head), sizeof head);
        const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        // A missing or shorter file makes the read fail and gives {0, 0}, which matches no size
        // expected here.
        if (!in || !std::equal(signature, signature + 8, head)) return {0, 0};
        // PNG stores numbers with the highest byte first: the bytes 0, 0, 1, 64 give 256 + 64 =
        // 320.
        auto be32 = [&](int at) {
            return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3];
        };
        return {be32(16), be32(20)};
    }

    fs::path folder;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(DesktopBackendTest, TheEngineIsADesktopOneWithTheLocalesLanguageAndTheQuitPlugin) {
    // LC_ALL and LC_MESSAGES take precedence over LANG, so they are cleared to let LANG decide,
    // whatever the machine's locale is.
    setenv("LC_ALL", "", 1);
    setenv("LC_MESSAGES", "", 1);
    setenv("LANG", "de_DE.UTF-8", 1);
    auto engine = CreateEngine(WindowOptions());
    EXPECT_EQ(engine->device().platform, Platform::RuntimePlatform::Other);
    EXPECT_FALSE(engine->device().isMobile);
    EXPECT_EQ(engine->device().systemLanguage, Platform::SystemLanguage::German);
    EXPECT_EQ(engine->screen().width, 720);
    EXPECT_EQ(engine->screen().height, 1280);
    // The plugin call doesn't end the process; it leaves a request that the device reports.
    EXPECT_TRUE(engine->plugins().CallStaticThen("AN_QuitHelper", "Instance", "AN_Exit"));
    EXPECT_TRUE(engine->device().quitRequested());
}

TEST_F(DesktopBackendTest, APlatformAndLanguageGivenForTheWindowOverrideTheDesktopsOwn) {
    setenv("LC_ALL", "", 1);
    setenv("LC_MESSAGES", "", 1);
    setenv("LANG", "de_DE.UTF-8", 1);
    // The environment still says German, so Japanese below can only come from the option.
    Platform::Desktop::Options options = WindowOptions();
    options.platform = Platform::RuntimePlatform::Android;
    options.systemLanguage = Platform::SystemLanguage::Japanese;
    auto engine = CreateEngine(options);
    EXPECT_EQ(engine->device().platform, Platform::RuntimePlatform::Android);
    EXPECT_TRUE(engine->device().isMobile);
    EXPECT_EQ(engine->device().systemLanguage, Platform::SystemLanguage::Japanese);
}

TEST_F(DesktopBackendTest, AVibrationADesktopCannotGiveIsSaidOnceAndNothingElseHappens) {
    Platform::Desktop::Options options = WindowOptions();
    options.platform = Platform::RuntimePlatform::Android;
    auto engine = CreateEngine(options);
    // Creating the engine logs nothing about vibration; the line comes with the first call and
    // isn't repeated by the second.
    EXPECT_EQ(TestLog::Count(engine->log(), "Vibration:"), 0u);
    engine->device().Vibrate();
    engine->device().Vibrate();
    EXPECT_EQ(TestLog::Count(engine->log(), Platform::LogLevel::Info, "Vibration: a desktop cannot vibrate"), 1u);
    EXPECT_EQ(TestLog::Count(engine->log(), Platform::LogLevel::Error, ""), 0u);
}

TEST_F(DesktopBackendTest, SettingsPersistInTheStoreFile) {
    {
        auto engine = CreateEngine(WindowOptions());
        engine->store().SetInt("GamesPlayed", 7);
        // Closing the scope destroys the first engine, so the second has to read the value from
        // the file.
        ASSERT_TRUE(engine->store().Save());
    }
    auto engine = CreateEngine(WindowOptions());
    EXPECT_EQ(engine->store().GetInt("GamesPlayed"), 7);
}

TEST_F(DesktopBackendTest, AStoreThatCannotOpenFallsBackToMemoryWithAnErrorLine) {
    Platform::Desktop::Options options = WindowOptions();
    // Neither parent folder exists, so the store file can't be created there.
    options.storePath = (folder / "missing-folder" / "deeper" / "store.db").string();
    auto engine = CreateEngine(options);
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(TestLog::Has(engine->log(), "Store: cannot open"));
    // The engine is still created and its store keeps values while it lives, so callers need no
    // special case.
    engine->store().SetInt("k", 3);
    EXPECT_EQ(engine->store().GetInt("k"), 3);
}

TEST_F(DesktopBackendTest, TheStoreLivesInTheUsersDataFolder) {
    setenv("XDG_DATA_HOME", (folder / "xdg").c_str(), 1);
    EXPECT_EQ(Platform::UserStorePath(), (folder / "xdg" / "lumora" / "store.db").string());
    // The test never made this folder, so asking for the path also creates it.
    EXPECT_TRUE(fs::is_directory(folder / "xdg" / "lumora"));
    // With XDG_DATA_HOME unset, the path falls back to .local/share under HOME.
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", (folder / "home").c_str(), 1);
    EXPECT_EQ(Platform::UserStorePath(), (folder / "home" / ".local" / "share" / "lumora" / "store.db").string());
}

TEST_F(DesktopBackendTest, RenderOffscreenWritesThePicture) {
    auto engine = CreateEngine(Options());
    AddCamera(*engine);
    engine->Step(1.0f / 60.0f);
    const fs::path png = folder / "shot.png";
    ASSERT_TRUE(RenderOffscreen(*engine, 180, 320, png.string()));
    EXPECT_EQ(PngSize(png), std::make_pair(180, 320));
    // A picture that can't be written gives false and a log line, and the engine stays usable for
    // the check that follows.
    EXPECT_FALSE(RenderOffscreen(*engine, 180, 320, (folder / "no-such-folder" / "shot.png").string()));
    EXPECT_TRUE(TestLog::Has(engine->log(), "Screenshot: cannot write"));
}

TEST_F(DesktopBackendTest, AScreenshotRunPlaysTheScriptThenWritesThePicture) {
    Platform::Desktop::Options options = Options();
    options.screenshotPath = (folder / "run.png").string();
    bool built = false;
    int calls = 0;
    std::uint64_t framesAtEnd = 0;
    double timeAtEnd = 0.0;
    // The first callback builds the scene. The second is asked before each frame for that frame's
    // length, and nullopt ends the run.
    const int status = RunDesktop(
        options,
        [&](Platform::Engine& engine) {
            built = true;
            AddCamera(engine);
        },
        [&](Platform::Engine& engine) -> std::optional<float> {
            // Overwritten at each call, so after the run these hold what the last call saw.
            framesAtEnd = engine.time().frameCount;
            timeAtEnd = engine.time().time;
            // Calls one to five each return a frame and the sixth ends the run, hence six calls
            // but five frames.
            if (++calls > 5) return std::nullopt;
            return 0.25f;
        });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(built);
    EXPECT_EQ(calls, 6);
    EXPECT_EQ(framesAtEnd, 5u);
    // The script's frame times, not the machine's: the fifth 0.25 s frame began at 1 s.
    EXPECT_NEAR(timeAtEnd, 1.0, 1e-6);
    // The picture is written after the script has ended, at the size given in the options.
    EXPECT_EQ(PngSize(options.screenshotPath), std::make_pair(180, 320));
}

}  // namespace
}  // namespace RenderTest
