// The browser backend: an engine with the page's services (localStorage store, the web player
// platform, the browser's language, mobile from the user agent), the canvas's WebGL 2 context,
// audio through OpenAL, and the frame loop driven by requestAnimationFrame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Backend.h"
#include "platform/Device.h"
#include "platform/backends/render/Renderer.h"
#include "platform/backends/shared/FrameStep.h"
#include "platform/backends/web/WebAudio.h"
#include "platform/backends/web/WebInput.h"

namespace Platform::Web {

struct Options {
    std::string dataFolder = "/data";
    // The raw assets (the language files) are not in the preloaded package but beside the page.
    std::string rawAssetsAddress = "RawAssets";
    std::string version = "1.0.0";
    // 0: a new seed each visit.
    std::uint32_t seed = 0;
    // The canvas the page gives us, as a CSS selector.
    std::string canvas = "#canvas";
    // Inside the preloaded data: the font reduced to what the text atlas bakes.
    std::string fontPath = "/data/Fonts/DejaVuSans.ttf";
    std::string atlasPath = "/data/Atlases/Interface.atlas";  // baked by the build for that font
    // The drawing buffer follows the canvas's CSS size times the device pixel ratio, up to this ratio on
    // phones and tablets: sharper than this costs them frame time for no visible gain. Elsewhere the
    // ratio is followed whole, for a desktop browser's zoom is in it.
    double maxPixelRatio = 2.0;
    // Where the browser draws WebGL in software (no usable GPU), every pixel is the page's own CPU time:
    // phones and tablets then draw at this ratio.
    double softwareMaxPixelRatio = 1.0;
};

// Frames longer than this (a background tab, a debugger pause) are handed to the game as this long,
// so timers and the spin do not jump.
constexpr float kMaxFrameTime = 0.1f;
// How often a hidden page steps (browsers may run its timers less often still).
constexpr int kHiddenStepMilliseconds = 100;
float ClampFrameTime(double seconds);

// Phones and tablets, including iPads that present themselves as a desktop Mac but have a touch screen.
bool IsMobileUserAgent(std::string_view userAgent, int maxTouchPoints);

// Whether WebGL's unmasked renderer names a software rasterizer.
bool IsSoftwareRenderer(std::string_view renderer);

// The longest side a drawing buffer gets, whatever the zoom: what every WebGL 2 implementation offers.
constexpr int kMaxDrawingBufferSide = 4096;
// Drawing buffer size for a canvas of `cssWidth` x `cssHeight` CSS pixels: the pixel ratio (up to
// `maxPixelRatio`) times a pinch zoom, so that a zoomed page stays crisp, within kMaxDrawingBufferSide.
void DrawingBufferSize(double cssWidth, double cssHeight, double pixelRatio, double maxPixelRatio, int& width,
                       int& height, double pinchZoom = 1.0);

// The store's problems are logged on the engine; `error` stays empty (the page always gets an engine).
std::unique_ptr<Engine> CreateEngine(const Options& options, std::string* error = nullptr);
static_assert(EngineFactory<Options>);

class Host {
public:
    using FrameHook = std::function<void()>;

    Host(Engine& engine, Options options);
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
    ~Host();

    // Makes the WebGL 2 context on the canvas; false (logged, with the reason in `error`) when the
    // browser has no WebGL 2. Then the renderer in it, a step of its own as each takes a while: false
    // when the shaders do not build.
    bool OpenWindow(std::string* error);
    bool StartRenderer(std::string* error);
    // The renderer starts before the atlases are made. DrawStandIn, asked for between the start-up's
    // tasks, draws its stand-in frame aside (Renderer::DrawStandIn) as soon as its programs can be
    // taken; true when the call took one of them or drew, which may have waited for the GPU process.
    // TakeAtlases hands the atlases over before the scene is built.
    bool DrawStandIn();
    void TakeAtlases();
    // Starts the frame loop and returns to the browser; frames run from then on. `afterFirstFrame`
    // runs once, after the first frame is drawn; `afterFrame` after every frame of the loop, saying
    // whether it drew (the page's other work rides on the game's frames, never a loop of its own).
    void Run(FrameHook afterFirstFrame, std::function<void(bool drawn)> afterFrame = {});
    // A hidden page steps a few times a second, for the game's timers, and draws nothing; shown again,
    // it follows the display and draws where it left off.
    void SetHidden(bool hidden);

    WebInput& input() { return input_; }
    WebAudio& audio() { return audio_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    static void Frame(void* self);
    FrameHooks Hooks();
    void Step();
    void FirstFrameShown();
    void UpdateCanvasSize();

    Engine& engine_;
    Options options_;
    WebInput input_;
    WebAudio audio_;
    int context_ = 0;  // the canvas's WebGL context, once taken over
    std::unique_ptr<Render::Renderer> renderer_;
    FrameHook afterFirstFrame_;
    std::function<void(bool drawn)> afterFrame_;
    bool hidden_ = false;
    bool softwareDrawn_ = false;
    double lastFrameMs_ = 0.0;
    bool firstFrameDone_ = false;
    bool holdingFirst_ = false;  // the first frame is prepared and waits for its programs
    bool wakeLockAsked_ = false;
    bool audioOpening_ = false;
    bool stopped_ = false;
    int width_ = 0;
    int height_ = 0;
    // Opens the sound device once the page may sound.
    void OpenAudioWhenAllowed();
    // Logs `reason` and hands it to `error`; false.
    bool Fail(const std::string& reason, std::string* error);
    FrameStep frame_;  // last: its hooks reach the members above
};

}  // namespace Platform::Web
