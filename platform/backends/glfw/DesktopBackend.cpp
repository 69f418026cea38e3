// The desktop run loop, its input and its offscreen screenshots.
#include "platform/backends/glfw/DesktopBackend.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <string>
#include <thread>
#include <utility>

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Sharing.h"
#include "platform/Store.h"
#include "platform/Time.h"
#include "platform/Utf8.h"
#include "platform/WallClock.h"
#include "platform/backends/glfw/AudioOutput.h"
#include "platform/backends/glfw/BrowserLauncher.h"
#include "platform/backends/glfw/MultisampleTarget.h"
#include "platform/backends/glfw/OffscreenContext.h"
#include "platform/backends/glfw/PngFile.h"
#include "platform/backends/glfw/SharePainter.h"
#include "platform/backends/glfw/WindowIcon.h"
#include "platform/backends/glfw/WindowPlacement.h"
#include "platform/backends/glfw/WindowShake.h"
#include "platform/backends/render/FontAtlas.h"
#include "platform/backends/render/KeyboardFocus.h"
#include "platform/backends/render/PointerRouter.h"
#include "platform/backends/render/Renderer.h"
#include "platform/backends/render/SharedAtlases.h"
#include "platform/backends/shared/BackendShared.h"
#include "platform/backends/shared/FrameStep.h"

namespace Platform::Desktop {

namespace {
// Taken while the program's statics are set up, close to its start: start-up is measured from here.
const auto kProgramStart = std::chrono::steady_clock::now();

long long MillisecondsSinceStart() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - kProgramStart)
        .count();
}

constexpr float kFixedFrame = 1.0f / 60.0f;
// Longer frames (a dragged window, a debugger stop) are cut short, so that nothing jumps.
constexpr float kLongestFrame = 0.1f;
const Vector3 kRestingAcceleration{0.0f, 0.0f, -1.0f};
// About four g sideways for one frame: what a flick of a phone reads.
const Vector3 kJoltAcceleration{4.0f, 0.0f, -1.0f};

// The same lines as the scripted headless driver prints, so that a session reads alike in both: log
// lines on standard error, events on standard output with the script's reports.
void PrintLogAndEvents(Engine& engine) {
    // Lines written while the engine started (a damaged store found and salvaged) come first.
    for (const auto& line : engine.log().lines())
        std::fprintf(stderr, "%s %s\n", line.level == LogLevel::Error ? "error:" : "info:", line.text.c_str());
    engine.log().AddListener([](LogLevel level, const std::string& text) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s %s\n", level == LogLevel::Error ? "error:" : "info:", text.c_str());
    });
    engine.events().AddListener([](const std::string& kind, const std::string& detail) {
        std::printf("event %s%s%s\n", kind.c_str(), detail.empty() ? "" : " ", detail.c_str());
        std::fflush(stdout);
    });
}

// The window's input, reached from GLFW's callbacks through the window's user pointer.
class WindowInput {
public:
    WindowInput(GLFWwindow* window, Engine& engine) : window_(window), engine_(engine), router_(engine) {
        glfwSetWindowUserPointer(window, this);
        glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int) {
            static_cast<WindowInput*>(glfwGetWindowUserPointer(w))->OnMouseButton(button, action);
        });
        glfwSetCursorPosCallback(window, [](GLFWwindow* w, double x, double y) {
            static_cast<WindowInput*>(glfwGetWindowUserPointer(w))->OnCursor(x, y);
        });
        glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int, int action, int mods) {
            static_cast<WindowInput*>(glfwGetWindowUserPointer(w))->OnKey(key, action, mods);
        });
        glfwSetCharCallback(window, [](GLFWwindow* w, unsigned int codePoint) {
            static_cast<WindowInput*>(glfwGetWindowUserPointer(w))->OnCharacter(codePoint);
        });
        glfwSetScrollCallback(window, [](GLFWwindow* w, double x, double y) {
            static_cast<WindowInput*>(glfwGetWindowUserPointer(w))->OnScroll(x, y);
        });
        glfwSetWindowPosCallback(window, [](GLFWwindow* w, int x, int y) {
            auto* self = static_cast<WindowInput*>(glfwGetWindowUserPointer(w));
            if (self->shake_.AddPosition(x, y, glfwGetTime())) self->joltPending_ = true;
        });
        // The window system lost what the window showed (uncovered, mapped again).
        glfwSetWindowRefreshCallback(
            window, [](GLFWwindow* w) { static_cast<WindowInput*>(glfwGetWindowUserPointer(w))->exposed_ = true; });
    }
    // Whether the picture must be drawn again since the last call.
    bool TakeExposed() { return std::exchange(exposed_, false); }
    ~WindowInput() { glfwSetWindowUserPointer(window_, nullptr); }

    void BeforeStep() {
        router_.BeforeStep();
        Render::KeyboardFocus::Of(engine_).Sync(engine_);
        if (joltPending_) {
            engine_.input().SetAcceleration(kJoltAcceleration);
            joltPending_ = false;
            joltActive_ = true;
        }
    }
    void AfterStep() {
        if (!joltActive_) return;
        engine_.input().SetAcceleration(kRestingAcceleration);
        joltActive_ = false;
    }

private:
    Render::CanvasFit Fit() const {
        int w = 0, h = 0;
        glfwGetFramebufferSize(window_, &w, &h);
        return Render::CanvasFit::ForFramebuffer(w, h);
    }
    // Cursor positions are window coordinates from the top left; the framebuffer may be denser.
    Vector2 ToFramebuffer(double x, double y) const {
        int ww = 0, wh = 0, fw = 0, fh = 0;
        glfwGetWindowSize(window_, &ww, &wh);
        glfwGetFramebufferSize(window_, &fw, &fh);
        const double sx = ww > 0 ? static_cast<double>(fw) / ww : 1.0, sy = wh > 0 ? static_cast<double>(fh) / wh : 1.0;
        return {static_cast<float>(x * sx), static_cast<float>(fh - y * sy)};
    }
    Vector2 Cursor() const {
        double x = 0, y = 0;
        glfwGetCursorPos(window_, &x, &y);
        return ToFramebuffer(x, y);
    }
    void OnMouseButton(int button, int action) {
        if (button != GLFW_MOUSE_BUTTON_LEFT) return;
        if (action == GLFW_PRESS) {
            held_ = true;
            router_.Press(Cursor(), Fit());
        } else if (action == GLFW_RELEASE && held_) {
            held_ = false;
            router_.Release(Cursor(), Fit());
        }
    }
    void OnCursor(double x, double y) {
        if (held_) router_.Move(ToFramebuffer(x, y), Fit());
    }
    // Wheel down, or a touchpad swept left, moves on to later content (positive x is leftwards).
    void OnScroll(double x, double y) { router_.Wheel(Cursor(), static_cast<float>(-(x + y)), Fit()); }
    void OnKey(int key, int action, int mods) {
        // Held keys that walk, turn or edit repeat; the others count once a press.
        const bool repeats = key == GLFW_KEY_TAB || key == GLFW_KEY_LEFT || key == GLFW_KEY_RIGHT ||
                             key == GLFW_KEY_BACKSPACE || key == GLFW_KEY_DELETE;
        if (action != GLFW_PRESS && !(repeats && action == GLFW_REPEAT)) return;
        auto& focus = Render::KeyboardFocus::Of(engine_);
        if (key == GLFW_KEY_V && (mods & GLFW_MOD_CONTROL)) {
            if (const char* pasted = glfwGetClipboardString(window_)) focus.Text(engine_, pasted);
            return;
        }
        KeyCode code;
        switch (key) {
            case GLFW_KEY_ESCAPE: code = KeyCode::Escape; break;
            case GLFW_KEY_S: code = KeyCode::S; break;
            case GLFW_KEY_SPACE: code = KeyCode::Space; break;
            case GLFW_KEY_ENTER:
            case GLFW_KEY_KP_ENTER: code = KeyCode::Return; break;
            case GLFW_KEY_TAB: code = (mods & GLFW_MOD_SHIFT) ? KeyCode::BackTab : KeyCode::Tab; break;
            case GLFW_KEY_LEFT: code = KeyCode::Left; break;
            case GLFW_KEY_RIGHT: code = KeyCode::Right; break;
            case GLFW_KEY_BACKSPACE: code = KeyCode::Backspace; break;
            case GLFW_KEY_DELETE: code = KeyCode::Delete; break;
            case GLFW_KEY_HOME: code = KeyCode::Home; break;
            case GLFW_KEY_END: code = KeyCode::End; break;
            default: return;
        }
        // A text field being edited takes S and Space as letters (they come again as characters).
        if (focus.Key(engine_, code)) return;
        engine_.input().QueueKeyDown(code);
        if (code == KeyCode::S) joltPending_ = true;
    }
    void OnCharacter(unsigned int codePoint) {
        std::string text;
        Utf8::Append(text, static_cast<char32_t>(codePoint));
        Render::KeyboardFocus::Of(engine_).Text(engine_, text);
    }

    GLFWwindow* window_;
    Engine& engine_;
    Render::PointerRouter router_;
    WindowShake shake_;
    bool held_ = false;
    bool joltPending_ = false;
    bool joltActive_ = false;
    bool exposed_ = false;
};

// A window's part of each frame, as the frame step's hooks: its input, the framebuffer's size as the
// engine's screen, the picture through the multisampled target, the sound and the swap.
class WindowFrame {
public:
    WindowFrame(GLFWwindow* window, Engine& engine, Render::Renderer& renderer, AudioOutput& audio)
        : window_(window), engine_(engine), renderer_(renderer), audio_(audio), input_(window, engine) {}
    // The hooks hold this frame.
    WindowFrame(const WindowFrame&) = delete;
    WindowFrame& operator=(const WindowFrame&) = delete;

    FrameHooks Hooks() {
        FrameHooks hooks;
        hooks.input = [this](Engine&) { Input(); };
        hooks.afterStep = [this](Engine&) { input_.AfterStep(); };
        hooks.changed = [this](Engine&) { return Changed(); };
        hooks.draw = [this](Engine&) { return Draw(); };
        hooks.sound = [this](Engine&) { audio_.Sync(engine_); };
        hooks.present = [this] { glfwSwapBuffers(window_); };
        // A desktop's own power settings decide when its screen sleeps. The wish is only ever set, so
        // this says it once.
        hooks.keepScreenAwake = [this](bool keepAwake) {
            if (keepAwake) engine_.log().Info("Screen: a desktop window does not keep the screen awake");
        };
        return hooks;
    }

    // After the first frame is shown: its time, and the shaders' variants warmed.
    void AfterFirstFrame() {
        engine_.log().Info("First frame shown " + std::to_string(MillisecondsSinceStart()) + " ms after start");
        // Into the target the frames draw through, whose samples pick the driver's variants; a window
        // with nothing to draw into yet (minimised) warms up over its frames.
        if (HasArea() && (!multisampled_ || target_.Bind(width_, height_)))
            renderer_.Prewarm();
        else
            renderer_.StartWarmUp();
    }

    // Iconified, or unmapped without a window manager to say so.
    bool hidden() const { return hidden_; }

private:
    bool HasArea() const { return width_ > 0 && height_ > 0; }

    // Nothing is drawn while nobody can see it, nor a picture that would look like the one shown.
    bool Changed() {
        const bool hidden =
            glfwGetWindowAttrib(window_, GLFW_ICONIFIED) != 0 || glfwGetWindowAttrib(window_, GLFW_VISIBLE) == 0;
        if (hidden_ && !hidden) renderer_.Invalidate();
        hidden_ = hidden;
        if (input_.TakeExposed()) renderer_.Invalidate();
        return !hidden && HasArea() &&
               renderer_.Prepare(engine_.scene(), static_cast<float>(engine_.time().time), width_, height_);
    }

    void Input() {
        input_.BeforeStep();
        glfwGetFramebufferSize(window_, &width_, &height_);
        if (HasArea()) {
            engine_.screen().width = width_;
            engine_.screen().height = height_;
        }
    }

    bool Draw() {
        if (!HasArea()) return false;
        std::string why;
        if (multisampled_ && !target_.Bind(width_, height_, &why)) {
            // Edges a little rougher, nothing else lost.
            engine_.log().Error("Renderer: " + why + "; drawing without multisampling");
            multisampled_ = false;
        }
        renderer_.DrawPrepared();
        if (multisampled_) target_.ResolveInto(0);
        return true;
    }

    GLFWwindow* window_;
    Engine& engine_;
    Render::Renderer& renderer_;
    AudioOutput& audio_;
    WindowInput input_;
    MultisampleTarget target_;
    bool multisampled_ = true;
    bool hidden_ = false;
    int width_ = 0;
    int height_ = 0;
};

// Keeps a player's window at the display's rate where the swap does not wait for it (a virtual X
// server), and idle between frames with nothing new to show: those wait for input or the next frame's
// time, whichever comes first. A hidden window steps a few times a second, for the game's timers.
class FramePacer {
public:
    static constexpr double kPeriod = 1.0 / 60.0;
    static constexpr double kHiddenPeriod = 0.1;

    void Wait(const FrameResult& frame, bool hidden) {
        const double until = start_ + (hidden ? kHiddenPeriod : kPeriod);
        const double now = glfwGetTime();
        if (now < until) {
            if (frame.drawn)
                // Not woken by input: a stream of pointer moves would draw faster than the display.
                std::this_thread::sleep_for(std::chrono::duration<double>(until - now));
            else
                glfwWaitEventsTimeout(until - now);
        }
        start_ = glfwGetTime();
    }

private:
    double start_ = glfwGetTime();
};

// The application's id: the class the desktop matches the window to its menu entry by.
constexpr const char* kWindowClass = "com.orvanegames.Lumora";

std::vector<WindowPlacement> WorkAreas() {
    std::vector<WindowPlacement> areas;
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    GLFWmonitor* primary = glfwGetPrimaryMonitor();
    for (int i = 0; i < count; ++i) {
        WindowPlacement area;
        glfwGetMonitorWorkarea(monitors[i], &area.x, &area.y, &area.width, &area.height);
        if (area.width <= 0 || area.height <= 0) continue;
        // The primary one first: a first window opens there.
        areas.insert(monitors[i] == primary ? areas.begin() : areas.end(), area);
    }
    return areas;
}

// Where the window opens: the remembered place, else a first window on the work area, else the size
// asked for where the window manager puts it.
std::optional<WindowPlacement> ChoosePlacement(const Options& options, std::string* problem) {
    const auto areas = WorkAreas();
    if (auto remembered = WindowPlacement::Load(options.placementFile, problem)) return remembered->OnScreen(areas);
    if (options.fitToWorkArea && !areas.empty()) return WindowPlacement::First(areas.front());
    return std::nullopt;
}

GLFWwindow* OpenWindow(const Options& options, const std::optional<WindowPlacement>& placement) {
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    // Shown once it stands where it belongs.
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHintString(GLFW_X11_CLASS_NAME, kWindowClass);
    glfwWindowHintString(GLFW_X11_INSTANCE_NAME, "lumora");
    // No samples on the surface: the renderer draws through its own multisampled target.
    glfwWindowHint(GLFW_SAMPLES, 0);
    const int width = placement ? placement->width : options.width;
    const int height = placement ? placement->height : options.height;
    GLFWwindow* window = glfwCreateWindow(width, height, "Lumora", nullptr, nullptr);
    if (!window) {
        // Some drivers offer ES 3 only through the native context API.
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_NATIVE_CONTEXT_API);
        window = glfwCreateWindow(width, height, "Lumora", nullptr, nullptr);
    }
    if (!window) return nullptr;
    glfwSetWindowSizeLimits(window, WindowPlacement::kMinimumWidth, WindowPlacement::kMinimumHeight, GLFW_DONT_CARE,
                            GLFW_DONT_CARE);
    if (placement) glfwSetWindowPos(window, placement->x, placement->y);
    glfwShowWindow(window);
    return window;
}

void RememberPlacement(GLFWwindow* window, const std::string& file, Engine& engine) {
    if (file.empty()) return;
    WindowPlacement p;
    glfwGetWindowPos(window, &p.x, &p.y);
    glfwGetWindowSize(window, &p.width, &p.height);
    if (p.width <= 0 || p.height <= 0) return;  // minimised: the last size shown stays
    std::string error;
    if (!p.Save(file, &error)) engine.log().Error("Window: " + error + "; its place is not remembered");
}

// An offscreen context with the renderer started in it, made without the engine, so that it can come
// up on another thread while the scene is built: the driver's start-up and the programs' builds need
// nothing of the scene. The context is left current nowhere.
struct OffscreenGpu {
    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<Render::Renderer> renderer;
    std::string error;
};

OffscreenGpu StartOffscreenGpu(int width, int height, const std::string& atlasPath) {
    OffscreenGpu gpu;
    gpu.context = OffscreenContext::Create(width, height, &gpu.error);
    if (!gpu.context) return gpu;
    gpu.renderer = std::make_unique<Render::Renderer>();
    Render::RendererOptions options;
    options.atlasPath = atlasPath;
    options.logProblems = false;  // the engine's log belongs to the thread that builds the scene
    if (!gpu.renderer->Initialize(options, &gpu.error)) gpu.renderer.reset();
    gpu.context->Unbind();
    return gpu;
}

bool DrawOffscreen(Engine& engine, OffscreenGpu gpu, const std::string& pngPath) {
    if (!gpu.context || !gpu.renderer) {
        if (gpu.context) gpu.context->Bind();  // the context goes while current
        engine.log().Error("Screenshot: " + gpu.error);
        return false;
    }
    gpu.context->Bind();
    if (!gpu.renderer->atlasProblem().empty()) engine.log().Info(gpu.renderer->atlasProblem());
    if (!gpu.renderer->fontProblem().empty()) engine.log().Error(gpu.renderer->fontProblem());
    const int width = gpu.context->width(), height = gpu.context->height();
    gpu.renderer->Render(engine.scene(), static_cast<float>(engine.time().time), width, height);
    std::vector<std::uint8_t> pixels = gpu.context->Read();
    engine.log().Info("Picture rendered " + std::to_string(MillisecondsSinceStart()) + " ms after start");
    gpu.renderer.reset();  // while its context is current
    if (!WritePng(pngPath, width, height, pixels)) {
        engine.log().Error("Screenshot: cannot write " + pngPath);
        return false;
    }
    engine.log().Info("Screenshot: " + pngPath);
    return true;
}

// The window's share: the picture into the user's pictures folder, the answer's words onto the clipboard.
void InstallWindowSharing(Engine& engine, Render::Renderer& renderer, GLFWwindow* window) {
    Sharing::Of(engine).SetHandler(
        [&renderer, window](Engine& engine, const ShareRequest& request, const Sharing::Done& done) {
            std::vector<std::uint8_t> rgba;
            std::string error;
            const std::string path =
                FreeFilePath(PicturesFolder(), SharePictureName(engine, WallClock::Of(engine).Now(engine)));
            const bool drawn = DrawSharePictureHere(renderer, engine, request, rgba, &error);
            if (!drawn || !WritePng(path, request.size, request.size, rgba)) {
                if (drawn) error = "cannot write " + path;
                engine.log().Error("Share: " + error);
                if (done) done({ShareOutcome::Failed, {}, error});
                return;
            }
            if (!request.text.empty()) glfwSetClipboardString(window, request.text.c_str());
            engine.events().Emit("share", path);
            if (done) done({ShareOutcome::Saved, path, {}});
        });
}

int RunScreenshot(const Options& options, const SceneBuilderFn& build, const ScriptFn& perFrame) {
    auto gpu = std::async(std::launch::async, StartOffscreenGpu, options.width, options.height,
                          Render::SharedAtlases::Find(options.dataFolder));
    auto engine = CreateEngine(options);
    PrintLogAndEvents(*engine);
    if (build) build(*engine);
    // Only the last frame is drawn, after the loop; the sound stays silent.
    FrameStep step(*engine, {});
    for (int frame = 0;; ++frame) {
        std::optional<float> dt = kFixedFrame;
        if (perFrame)
            dt = perFrame(*engine);
        else if (frame >= 60)
            dt.reset();
        if (!dt || step.Run(*dt).quit) break;
    }
    const bool drawn = DrawOffscreen(*engine, gpu.get(), options.screenshotPath);
    return SaveBeforeExit(*engine) && drawn ? 0 : 1;
}

}  // namespace

std::unique_ptr<Engine> CreateEngine(const Options& options, std::string* error) {
    EngineConfig config =
        EngineConfigFrom(options, options.platform, options.systemLanguage.value_or(SystemLanguageFromEnvironment()));
    const std::string storePath = options.storePath.empty() ? UserStorePath() : options.storePath;
    std::string storeError;
    config.store = SqliteStore::Open(storePath, &storeError);
    auto engine = std::make_unique<Engine>(std::move(config));
    if (error) *error = storeError;
    if (options.wallClockStart)
        WallClock::Of(*engine).SetFixed(*options.wallClockStart);
    else
        InstallSystemClock(*engine);
    // A desktop has nothing to vibrate (a run told it is a phone asks it to).
    engine->events().AddListener(
        [log = &engine->log(), said = false](const std::string& kind, const std::string&) mutable {
            if (kind != "vibrate" || said) return;
            said = true;
            log->Info("Vibration: a desktop cannot vibrate; the game plays on without it");
        });
    RegisterQuitPlugin(*engine);
    return engine;
}

bool RenderOffscreen(Engine& engine, int width, int height, const std::string& pngPath) {
    return DrawOffscreen(engine, StartOffscreenGpu(width, height, Render::SharedAtlases::Find("")), pngPath);
}

namespace {

// GLFW and a window with an OpenGL ES 3 context, swapping with the display, placed where it was last
// (a stored place that cannot be used is `placementProblem`); null (said on standard error, GLFW ended)
// when there is none.
GLFWwindow* OpenDesktopWindow(const Options& options, std::string* placementProblem) {
    glfwSetErrorCallback([](int code, const char* text) { std::fprintf(stderr, "error: GLFW %d: %s\n", code, text); });
    if (!glfwInit()) {
        std::fprintf(stderr, "error: the window system is not available (no display?)\n");
        return nullptr;
    }
    const auto placement = ChoosePlacement(options, placementProblem);
    GLFWwindow* window = OpenWindow(options, placement);
    if (!window) {
        std::fprintf(stderr, "error: cannot open an OpenGL ES 3 window\n");
        glfwTerminate();
        return nullptr;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    glfwMakeContextCurrent(nullptr);
    return window;
}

// The renderer builds its programs and uploads the atlases on another thread while the scene is built:
// neither needs the other. Its log line waits for the engine's thread; the context is left current nowhere.
// The renderer lets the atlases' pixels go once they are uploaded: it starts after the warming read of
// them (`atlasesRead`), so that the read does not make them again.
std::future<bool> StartRenderer(Render::Renderer& renderer, std::string& error, const std::string& atlasPath,
                                const std::future<void>& atlasesRead, GLFWwindow* window) {
    return std::async(std::launch::async, [&renderer, &error, &atlasPath, &atlasesRead, window] {
        atlasesRead.wait();
        glfwMakeContextCurrent(window);
        Render::RendererOptions rendererOptions;
        rendererOptions.atlasPath = atlasPath;
        rendererOptions.logProblems = false;
        rendererOptions.keepAtlasPixels = false;
        const bool started = renderer.Initialize(rendererOptions, &error);
        glfwMakeContextCurrent(nullptr);
        return started;
    });
}

// The engine of a window, its screen the framebuffer's size, printing its lines and events.
std::unique_ptr<Engine> CreateWindowEngine(const Options& options, GLFWwindow* window, bool scripted) {
    Options framebuffer = options;
    glfwGetFramebufferSize(window, &framebuffer.width, &framebuffer.height);
    auto engine = CreateEngine(framebuffer);
    PrintLogAndEvents(*engine);
    // A player's links go to the browser; a scripted run stays on this machine.
    if (!scripted) {
        engine->events().AddListener([log = &engine->log()](const std::string& kind, const std::string& address) {
            if (kind != "open-url") return;
            std::string error;
            if (!OpenInBrowser(address, &error)) log->Error("Links: cannot open " + address + " (" + error + ")");
        });
    }
    return engine;
}

// Frames until the window closes, the game quits or the script ends: the wall clock's time, clamped,
// or the script's own.
void RunFrames(GLFWwindow* window, Engine& engine, Render::Renderer& renderer, AudioOutput& audio,
               const ScriptFn& perFrame) {
    WindowFrame windowFrame(window, engine, renderer, audio);
    FrameStep step(engine, windowFrame.Hooks());
    FramePacer pacer;
    double last = glfwGetTime();
    bool first = true;
    while (!glfwWindowShouldClose(window)) {
        glfwPollEvents();
        std::optional<float> scripted;
        if (perFrame && !(scripted = perFrame(engine))) break;
        const double now = glfwGetTime();
        float dt = first ? kFixedFrame : std::clamp(static_cast<float>(now - last), 0.0f, kLongestFrame);
        if (scripted) dt = *scripted;
        first = false;
        last = now;
        const FrameResult frame = step.Run(dt);
        if (frame.quit) break;
        if (engine.time().frameCount == 1) windowFrame.AfterFirstFrame();
        // A script plays at its own pace, as fast as the frames go.
        if (!perFrame) pacer.Wait(frame, windowFrame.hidden());
    }
}

// The game in an open window: the renderer started beside the scene, then the frames. 0 on success.
int PlayInWindow(GLFWwindow* window, const Options& options, const SceneBuilderFn& build, const ScriptFn& perFrame,
                 const std::string& atlasPath, const std::future<void>& atlasesRead,
                 const std::string& placementProblem) {
    Render::Renderer renderer;
    std::string error;
    auto rendererStarted = StartRenderer(renderer, error, atlasPath, atlasesRead, window);
    auto engine = CreateWindowEngine(options, window, static_cast<bool>(perFrame));
    if (!placementProblem.empty()) engine->log().Error("Window: " + placementProblem + "; it opens at its first size");
    SetWindowIcon(window, engine->resources(), engine->log());
    auto audio = AudioOutput::OpenDefault();
    if (build) build(*engine);
    const bool started = rendererStarted.get();
    glfwMakeContextCurrent(window);
    if (!renderer.atlasProblem().empty()) engine->log().Info(renderer.atlasProblem());
    if (!renderer.fontProblem().empty()) engine->log().Error(renderer.fontProblem());
    int status = 0;
    if (!started) {
        engine->log().Error("Renderer: " + error);
        status = 1;
    } else {
        InstallWindowSharing(*engine, renderer, window);
        RunFrames(window, *engine, renderer, *audio, perFrame);
    }
    RememberPlacement(window, options.placementFile, *engine);
    if (!SaveBeforeExit(*engine)) status = 1;
    return status;
}

}  // namespace

int RunDesktop(const Options& options, SceneBuilderFn build, ScriptFn perFrame) {
    // The atlases are read (or painted, without a baked file) on another thread while the window, its
    // context and the scene come up, so that the first frame finds them made (the future waits for them
    // on every way out).
    const std::string atlasPath = Render::SharedAtlases::Find(options.dataFolder);
    const auto atlases = std::async(std::launch::async, [&atlasPath] {
        Render::SharedAtlases::Get(atlasPath, Render::FontAtlas::kDefaultFontPath);
    });
    if (!options.screenshotPath.empty()) return RunScreenshot(options, build, perFrame);
    std::string placementProblem;
    GLFWwindow* window = OpenDesktopWindow(options, &placementProblem);
    if (!window) return 1;
    // The game's engine and renderer are gone when it returns, while their context is still there.
    const int status = PlayInWindow(window, options, build, perFrame, atlasPath, atlases, placementProblem);
    glfwDestroyWindow(window);
    glfwTerminate();
    return status;
}

}  // namespace Platform::Desktop
