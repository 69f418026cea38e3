// Runs the app in the desktop window (or offscreen for a screenshot), optionally driven by a script.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/HeadlessDriver.h"

namespace Lumora::App {

struct WindowOptions {
    DriverOptions driver;
    std::string scriptPath;      // empty: the player plays
    std::string screenshotPath;  // non-empty: offscreen, no window; the picture after the script
    int width = 720;
    int height = 1280;
    std::optional<std::int64_t> wallClockStart;  // none: the system's clock
    // False: the window takes its size from the screen (and, played without a script, where the player
    // last left it); the picture keeps width x height.
    bool sizeGiven = false;
};

// False when this build has no window backend.
bool WindowAvailable();
// 0 on success; 2 for a script line that cannot be understood; 1 when the window or picture failed.
int RunWindow(const WindowOptions& options);

}  // namespace Lumora::App
