// The desktop window and offscreen runs, with the same scene and the same script player as the
// headless driver.
#include "app/desktop/WindowRun.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "app/DriverReports.h"
#include "app/DriverScript.h"
#include "app/SceneBuilder.h"
#include "app/ScriptPlayer.h"
#include "platform/Engine.h"

#if LUMORA_HAS_DESKTOP
#include "platform/backends/glfw/DesktopBackend.h"
#include "platform/backends/glfw/WindowPlacement.h"
#endif

namespace Lumora::App {

#if LUMORA_HAS_DESKTOP

// Turns the window options into one run of the desktop backend. RunWindow parses the script,
// copies the options across, and gives RunDesktop one callback that builds the scene and creates
// the script player, and another that steps this player. Both callbacks capture locals by
// reference, so they are valid only until RunWindow returns. A build without the backend gets two
// stubs instead.
bool WindowAvailable() { return true; }

int RunWindow(const WindowOptions& options) {
    std::optional<ParsedScript> script;
    // An empty path leaves script without a value, which the code below reads as the player
    // playing.
    if (!options.scriptPath.empty()) {
        std::ifstream file(options.scriptPath);
        std::istream& in = options.scriptPath == "-" ? std::cin : file;
        if (options.scriptPath != "-" && !file) {
            std::cerr << "error: cannot read the script " << options.scriptPath << '\n';
            return 2;
        }
        // The whole script is parsed before the backend starts, so a bad line returns 2 without a
        // window having opened.
        script = ParseScript(in);
        if (script->error) {
            std::cerr << "error: " << *script->error << '\n';
            return 2;
        }
    }
    Platform::Desktop::Options desktop;
    desktop.dataFolder = options.driver.engine.dataFolder;
    desktop.storePath = options.driver.engine.storePath;
    desktop.version = options.driver.engine.version;
    desktop.seed = options.driver.engine.seed;
    desktop.platform = options.driver.engine.platform;
    desktop.systemLanguage = options.driver.engine.systemLanguage;
    desktop.screenshotPath = options.screenshotPath;
    desktop.width = options.width;
    desktop.height = options.height;
    desktop.wallClockStart = options.wallClockStart;
    desktop.fitToWorkArea = !options.sizeGiven;
    // A scripted run plays the same every time: it neither reads nor moves the player's window place.
    if (!options.sizeGiven && !script) desktop.placementFile = Platform::Desktop::WindowPlacement::DefaultPath();
    // Declared out here because build fills it, perFrame steps it and the last line reports from
    // it.
    std::unique_ptr<ScriptPlayer> player;
    auto build = [&](Platform::Engine& engine) {
        engine.device().reducedMotion = options.driver.reducedMotion;
        const SceneHandles handles = BuildScene(engine, desktop.dataFolder);
        PrintMenuEvents(handles, std::cout);
        if (script) player = std::make_unique<ScriptPlayer>(script->commands, handles, std::cout);
    };
    Platform::Desktop::ScriptFn perFrame;
    if (script)
        perFrame = [&](Platform::Engine& engine) -> std::optional<float> {
            // A missing player and an ended script both give no frame time.
            if (!player || !player->BeforeFrame(engine)) return std::nullopt;
            return player->frameTime();
        };
    const int status = Platform::Desktop::RunDesktop(desktop, build, perFrame);
    // A backend failure keeps its own status; only after a 0 can a failed script command turn the
    // result into 1.
    return status == 0 && player ? player->ReportResult(std::cout) : status;
}

#else

bool WindowAvailable() { return false; }

int RunWindow(const WindowOptions&) {
    std::cerr << "error: this build has no window backend\n";
    return 1;
}

#endif

}  // namespace Lumora::App
