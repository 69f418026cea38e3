// The desktop backend: a GLFW window with an OpenGL ES 3 context, OpenAL sound, the SQLite store in the
// user's data folder, mouse and keyboard input; and an offscreen mode (EGL, no window, no X server)
// that renders screenshots.
//
// Input: the left mouse button is the pointer (interface buttons are clicked, scroll views dragged,
// everything else reaches the world); Escape is the back key; S, or shaking the window quickly back
// and forth, jolts the accelerometer for one frame. Without a script, opened web addresses go to the
// desktop's browser.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Backend.h"
#include "platform/Device.h"

namespace Platform::Desktop {

struct Options {
    std::string dataFolder;
    std::string storePath;  // empty: $XDG_DATA_HOME/lumora/store.db, else ~/.local/share/lumora/store.db
    std::string version;
    std::uint32_t seed = 1;
    // What the game is told it runs on: another platform's links and rules can be tried on a desktop.
    RuntimePlatform platform = RuntimePlatform::Other;
    std::optional<SystemLanguage> systemLanguage;  // nothing: the machine's locale
    std::string screenshotPath;                    // non-empty: offscreen EGL, no window
    // The wall clock: the system's, or a fixed start that runs with the frame time (for pictures and
    // scripted runs that must repeat).
    std::optional<std::int64_t> wallClockStart;
    int width = 720;
    int height = 1280;
    // The window's size from the screen instead: as large as the work area allows at the game's shape.
    bool fitToWorkArea = false;
    // Where the window's size and place are remembered between runs; empty: nowhere.
    std::string placementFile;
};

using SceneBuilderFn = std::function<void(Platform::Engine&)>;
// Called once per frame before Step: the duration of the coming frame, or nothing to stop. A scripted
// run steps the script's own frame times, not the wall clock's, so it plays the same however fast the
// machine draws.
using ScriptFn = std::function<std::optional<float>(Platform::Engine&)>;

// Windowed: runs until the window closes, the game quits or `perFrame` says stop. With a screenshot path:
// steps `perFrame`'s frames (one second of 1/60 s frames without it), then writes the picture.
// 0 on success.
int RunDesktop(const Options& options, SceneBuilderFn build, ScriptFn perFrame);

// Draws the engine's current scene once into an offscreen `width` x `height` picture and writes it as PNG.
bool RenderOffscreen(Platform::Engine& engine, int width, int height, const std::string& pngPath);

// The engine a desktop run uses, its screen `options.width` x `options.height`; the store falls back to
// memory (with an error line, and the reason in `error`) when its file cannot be opened.
std::unique_ptr<Platform::Engine> CreateEngine(const Options& options, std::string* error = nullptr);
static_assert(EngineFactory<Options>);

}  // namespace Platform::Desktop
