// Engine creation from the browser's facts, the page's device services and the frame loop.
#include "platform/backends/web/WebBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/wget.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/backends/shared/BackendShared.h"
#include "platform/backends/web/LocalStorageStore.h"
#include "platform/backends/web/WebShare.h"

namespace {

std::string TakeString(char* text) {
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

// clang-format off
EM_JS(char*, lumora_browser_user_agent, (), {
    const text = navigator.userAgent || "";
    const size = lengthBytesUTF8(text) + 1;
    const ptr = _malloc(size);
    stringToUTF8(text, ptr, size);
    return ptr;
});
// clang-format on

// clang-format off
EM_JS(char*, lumora_browser_language, (), {
    const text = navigator.language || "";
    const size = lengthBytesUTF8(text) + 1;
    const ptr = _malloc(size);
    stringToUTF8(text, ptr, size);
    return ptr;
});
// clang-format on

// clang-format off
EM_JS(int, lumora_browser_max_touch_points, (), { return navigator.maxTouchPoints | 0; });
// clang-format on

// clang-format off
EM_JS(void, lumora_console, (int isError, const char* text), {
    if (isError) console.error(UTF8ToString(text));
    else console.log(UTF8ToString(text));
});
// clang-format on

// clang-format off
EM_JS(void, lumora_vibrate, (int milliseconds), {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
});
// clang-format on

// clang-format off
EM_JS(void, lumora_open_url, (const char* address), {
    window.open(UTF8ToString(address), "_blank", "noopener");
});
// clang-format on

// Screen wake lock where the browser has one; it lapses when the tab is hidden, so it is asked again
// each time the page comes back.
// clang-format off
EM_JS(void, lumora_keep_screen_awake, (), {
    if (!("wakeLock" in navigator)) return;
    const ask = function() {
        if (document.visibilityState !== "visible") return;
        navigator.wakeLock.request("screen").catch(function(e) { console.warn("wake lock: " + e.message); });
        // clang-format on
    };
    document.addEventListener("visibilitychange", ask);
    ask();
});

// The page may show something when the game has ended (a tab cannot close itself).
// clang-format off
EM_JS(void, lumora_notify_quit, (), {
    if (typeof Module["onLumoraQuit"] === "function") Module["onLumoraQuit"]();
});
// clang-format on

// The renderer behind WebGL, where the browser tells it; "" where it does not.
// clang-format off
EM_JS(char*, lumora_webgl_renderer, (), {
    const info = GLctx && GLctx.getExtension("WEBGL_debug_renderer_info");
    const name = info ? GLctx.getParameter(0x9246) : "";  // UNMASKED_RENDERER_WEBGL
    const text = typeof name === "string" ? name : "";
    const size = lengthBytesUTF8(text) + 1;
    const ptr = _malloc(size);
    stringToUTF8(text, ptr, size);
    return ptr;
});
// clang-format on

// 1 once the page has been touched (or where the browser cannot say): before, it may not sound.
// clang-format off
EM_JS(int, lumora_may_sound, (), {
    // Quoted, so that the minifier keeps the names it does not know.
    const activation = navigator["userActivation"];
    return !activation || activation["hasBeenActive"] ? 1 : 0;
});
// clang-format on

// clang-format off
EM_JS(double, lumora_device_pixel_ratio, (), { return window.devicePixelRatio || 1; });
EM_JS(double, lumora_pinch_zoom, (), { return window.visualViewport ? window.visualViewport.scale : 1; });
// The canvas's size on the page, as a resize observer last reported it: asking the page each frame
// would make the browser lay the page out again inside the frame whenever anything on it changed.
// The page may measure it first, before the game starts (Module["lumoraCanvasBox"]).
EM_JS(void, lumora_canvas_css_size, (const char* selector, double* width, double* height), {
    const canvas = Module["lumoraSizedCanvas"] || (Module["lumoraSizedCanvas"] = document.querySelector(UTF8ToString(selector)));
    if (!canvas) return;
    if (!Module["lumoraCanvasObserved"] && typeof ResizeObserver === "function") {
        Module["lumoraCanvasObserved"] = true;
        new ResizeObserver(function(entries) {
            const b = entries[entries.length - 1].contentRect;
            Module["lumoraCanvasBox"] = {"width": b.width, "height": b.height};
        }).observe(canvas);
    }
    let box = Module["lumoraCanvasBox"];
    if (!box) {
        const r = canvas.getBoundingClientRect();
        box = {"width": r.width, "height": r.height};
        if (Module["lumoraCanvasObserved"]) Module["lumoraCanvasBox"] = box;
    }
    HEAPF64[width >> 3] = box["width"];
    HEAPF64[height >> 3] = box["height"];
});
// clang-format on

// The page's table of files whose served names carry a content hash; other names are served as
// they are.
// clang-format off
EM_JS(char*, lumora_served_address, (const char* address), {
    const name = UTF8ToString(address);
    const table = Module["lumoraAssets"] || {};
    const text = Object.prototype.hasOwnProperty.call(table, name) ? table[name] : name;
    const size = lengthBytesUTF8(text) + 1;
    const ptr = _malloc(size);
    stringToUTF8(text, ptr, size);
    return ptr;
});
// clang-format on

// The raw-asset folder is an address beside the page: each request is fetched over HTTP (or from the
// offline cache) and completes when the answer arrives, a frame or more later.
void FetchRawAsset(std::shared_ptr<Platform::WebRequest> request) {
    using Held = std::shared_ptr<Platform::WebRequest>;
    auto* held = new Held(std::move(request));
    const std::string address = TakeString(lumora_served_address((*held)->url().c_str()));
    emscripten_async_wget_data(
        address.c_str(), held,
        [](void* arg, void* data, int size) {
            const std::unique_ptr<Held> request(static_cast<Held*>(arg));
            (*request)->Complete(std::string(static_cast<const char*>(data), static_cast<std::size_t>(size)), {});
        },
        [](void* arg) {
            const std::unique_ptr<Held> request(static_cast<Held*>(arg));
            (*request)->Complete({}, "the address could not be fetched");
        });
}

}  // namespace

namespace Platform::Web {

float ClampFrameTime(double seconds) {
    if (!(seconds > 0.0)) return 0.0f;
    return static_cast<float>(std::min(seconds, static_cast<double>(kMaxFrameTime)));
}

bool IsMobileUserAgent(std::string_view userAgent, int maxTouchPoints) {
    for (std::string_view marker : {"Mobi", "Android", "iPhone", "iPad", "iPod"})
        if (userAgent.find(marker) != std::string_view::npos) return true;
    return userAgent.find("Macintosh") != std::string_view::npos && maxTouchPoints > 1;
}

bool IsSoftwareRenderer(std::string_view renderer) {
    for (std::string_view marker :
         {"SwiftShader", "llvmpipe", "softpipe", "Software Rasterizer", "Basic Render Driver"})
        if (renderer.find(marker) != std::string_view::npos) return true;
    return false;
}

void DrawingBufferSize(double cssWidth, double cssHeight, double pixelRatio, double maxPixelRatio, int& width,
                       int& height, double pinchZoom) {
    double ratio = std::clamp(pixelRatio, 1.0, std::max(1.0, maxPixelRatio));
    if (std::isfinite(pinchZoom) && pinchZoom > 1.0) ratio *= pinchZoom;
    const double longest = std::max(cssWidth, cssHeight) * ratio;
    if (longest > kMaxDrawingBufferSide) ratio *= kMaxDrawingBufferSide / longest;
    width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
}

std::unique_ptr<Engine> CreateEngine(const Options& options, std::string*) {
    std::string storeProblems;
    EngineConfig config = EngineConfigFrom(options, RuntimePlatform::WebGLPlayer,
                                           SystemLanguageFromLocale(TakeString(lumora_browser_language())));
    config.rawAssetsFolder = options.rawAssetsAddress;
    config.store = LocalStorageStore::Load(&storeProblems);
    config.isMobile = IsMobileUserAgent(TakeString(lumora_browser_user_agent()), lumora_browser_max_touch_points());
    if (config.seed == 0) {
        config.seed = static_cast<std::uint32_t>(std::fmod(emscripten_get_now() * 1000.0, 4294967296.0)) ^
                      static_cast<std::uint32_t>(emscripten_random() * 4294967295.0);
    }
    auto engine = std::make_unique<Engine>(std::move(config));
    engine->log().AddListener([](LogLevel level, const std::string& text) {
        lumora_console(level == LogLevel::Error ? 1 : 0, text.c_str());
    });
    for (std::size_t at = 0; at < storeProblems.size();) {
        const std::size_t end = std::min(storeProblems.find('\n', at), storeProblems.size());
        engine->log().Error(storeProblems.substr(at, end - at));
        at = end + 1;
    }
    engine->events().AddListener([](const std::string& kind, const std::string& detail) {
        if (kind == "vibrate")
            lumora_vibrate(400);
        else if (kind == "open-url")
            lumora_open_url(detail.c_str());
    });
    engine->rawAssets().SetFetcher(FetchRawAsset);
    RegisterQuitPlugin(*engine);
    InstallSystemClock(*engine);
    return engine;
}

Host::Host(Engine& engine, Options options)
    : engine_(engine), options_(std::move(options)), input_(engine), frame_(engine, Hooks()) {}

Host::~Host() {
    renderer_.reset();  // its GPU objects go while the context is still there
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool Host::Fail(const std::string& reason, std::string* error) {
    engine_.log().Error(reason);
    if (error) *error = reason;
    return false;
}

bool Host::OpenWindow(std::string* error) {
    UpdateCanvasSize();
    // The page has made the canvas's context already (index.html): this takes it over, as a canvas
    // hands out only one, whatever the attributes asked for.
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    context_ = emscripten_webgl_create_context(options_.canvas.c_str(), &attributes);
    if (context_ <= 0) return Fail("This browser offers no WebGL 2; the ball cannot be drawn", error);
    emscripten_webgl_make_context_current(context_);
    // The one extension the renderer uses, where there is one: the build enables none by itself.
    emscripten_webgl_enable_extension(context_, "KHR_parallel_shader_compile");
    const std::string rendererName = TakeString(lumora_webgl_renderer());
    softwareDrawn_ = IsSoftwareRenderer(rendererName);
    if (softwareDrawn_ && engine_.device().isMobile) {
        engine_.log().Info("WebGL is drawn in software here (" + rendererName +
                           "): the canvas draws at the software pixel ratio");
        UpdateCanvasSize();
    }
    return true;
}

bool Host::StartRenderer(std::string* error) {
    renderer_ = std::make_unique<Render::Renderer>();
    Render::RendererOptions rendererOptions;
    rendererOptions.fontPath = options_.fontPath;
    rendererOptions.atlasPath = options_.atlasPath;
    rendererOptions.programsWhenDrawn = true;
    rendererOptions.atlasesLater = true;
    std::string reason;
    if (!renderer_->Initialize(rendererOptions, &reason)) {
        renderer_.reset();
        return Fail("The ball cannot be drawn in this browser: " + reason, error);
    }
    renderer_->StartWarmUp();
    InstallWebSharing(engine_, *renderer_);
    input_.Attach(options_.canvas.c_str());
    emscripten_set_visibilitychange_callback(this, EM_FALSE,
                                             [](int, const EmscriptenVisibilityChangeEvent* e, void* self) {
                                                 static_cast<Host*>(self)->SetHidden(e->hidden);
                                                 return EM_FALSE;
                                             });
    return true;
}

bool Host::DrawStandIn() {
    using StandIn = Render::Renderer::StandIn;
    if (!renderer_) return false;
    const StandIn step = renderer_->DrawStandIn();
    return step == StandIn::Took || step == StandIn::Drawn;
}

void Host::TakeAtlases() { renderer_->TakeAtlases(); }

void Host::UpdateCanvasSize() {
    double cssWidth = 0.0, cssHeight = 0.0;
    lumora_canvas_css_size(options_.canvas.c_str(), &cssWidth, &cssHeight);
    int width = 0, height = 0;
    const double mobileCap = softwareDrawn_ ? options_.softwareMaxPixelRatio : options_.maxPixelRatio;
    const double cap = engine_.device().isMobile ? mobileCap : lumora_device_pixel_ratio();
    DrawingBufferSize(cssWidth, cssHeight, lumora_device_pixel_ratio(), cap, width, height, lumora_pinch_zoom());
    if (width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        emscripten_set_canvas_element_size(options_.canvas.c_str(), width_, height_);
    }
    engine_.screen().width = width_;
    engine_.screen().height = height_;
    engine_.screen().dpi = static_cast<float>(96.0 * lumora_device_pixel_ratio());
}

void Host::Run(FrameHook afterFirstFrame, std::function<void(bool drawn)> afterFrame) {
    afterFirstFrame_ = std::move(afterFirstFrame);
    afterFrame_ = std::move(afterFrame);
    lastFrameMs_ = emscripten_get_now();
    // 0 frames per second: follow requestAnimationFrame. The call returns to the browser at once.
    emscripten_set_main_loop_arg(&Host::Frame, this, 0, 0);
}

void Host::SetHidden(bool hidden) {
    if (hidden == hidden_ || stopped_) return;
    hidden_ = hidden;
    audio_.SetPaused(hidden);
    // A hidden page gets no animation frames at all: a timer keeps the game's clock going.
    if (hidden)
        emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, kHiddenStepMilliseconds);
    else
        emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    if (!hidden && renderer_) renderer_->Invalidate();
}

void Host::Frame(void* self) { static_cast<Host*>(self)->Step(); }

FrameHooks Host::Hooks() {
    FrameHooks hooks;
    hooks.input = [this](Engine&) {
        UpdateCanvasSize();
        input_.BeforeStep();
    };
    // The canvas keeps the last picture: a frame that would look the same, or that nobody sees, is not
    // drawn, and the browser has nothing new to composite. A frame that needs a program the GPU process
    // is still building waits for it with the picture before it on screen (before the first, the page's
    // own), instead of stalling the page.
    hooks.changed = [this](Engine& engine) {
        if (!renderer_ || hidden_) return false;
        if (renderer_->Prepare(engine.scene(), static_cast<float>(engine.time().time), width_, height_))
            return renderer_->ReadyForPrepared();
        renderer_->WarmUpAside();
        return false;
    };
    hooks.draw = [this](Engine&) {
        renderer_->DrawPrepared();
        return true;
    };
    hooks.sound = [this](Engine& engine) { audio_.Update(engine); };
    // The browser shows the frame when the callback returns.
    hooks.keepScreenAwake = [this](bool keepAwake) {
        if (!keepAwake || wakeLockAsked_) return;
        wakeLockAsked_ = true;
        lumora_keep_screen_awake();
    };
    return hooks;
}

void Host::Step() {
    if (stopped_) return;
    const double now = emscripten_get_now();
    if (holdingFirst_) {
        // The first frame, stepped and prepared, waits for the GPU process's builds with the page's own
        // picture up: the game takes no step meanwhile, so that its first picture and sounds come as
        // they do everywhere else.
        lastFrameMs_ = now;
        if (hidden_ || !renderer_->ReadyForPrepared()) return;
        holdingFirst_ = false;
        renderer_->DrawPrepared();
        if (afterFrame_) afterFrame_(true);
        FirstFrameShown();
        return;
    }
    // The first frame has no previous one to measure from: it takes a nominal 60 Hz frame.
    const float deltaTime = firstFrameDone_ ? ClampFrameTime((now - lastFrameMs_) / 1000.0) : 1.0f / 60.0f;
    lastFrameMs_ = now;
    const FrameResult frame = frame_.Run(deltaTime);
    if (!frame.quit && afterFrame_) afterFrame_(frame.drawn);
    if (frame.quit) {
        stopped_ = true;
        emscripten_cancel_main_loop();
        lumora_notify_quit();
        return;
    }
    if (firstFrameDone_) {
        OpenAudioWhenAllowed();
        return;
    }
    if (frame.drawn)
        FirstFrameShown();
    else if (renderer_ && !hidden_)
        holdingFirst_ = true;
}

void Host::FirstFrameShown() {
    firstFrameDone_ = true;
    if (afterFirstFrame_) afterFirstFrame_();
    OpenAudioWhenAllowed();
}

void Host::OpenAudioWhenAllowed() {
    // The sound device waits for the page's first touch, as nothing may sound before it anyway and
    // making the browser's audio context takes up to a tenth of a second; then it opens in a task of
    // its own. The voices pick up what the scene is already playing at the next frame.
    if (audioOpening_ || hidden_ || !lumora_may_sound()) return;
    audioOpening_ = true;
    emscripten_async_call(
        [](void* self) {
            Host& host = *static_cast<Host*>(self);
            if (host.stopped_) return;
            if (!host.audio_.Open()) {
                host.engine_.log().Info("No audio output in this browser; playing silently");
            } else if (host.hidden_) {
                host.audio_.SetPaused(true);  // hidden while it opened
            }
        },
        this, 0);
}

}  // namespace Platform::Web
