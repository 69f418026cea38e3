// Entry point of the browser build: the engine with the page's services, the game's scene, the frame
// loop, and a few hooks on Module that the page's tests and benchmarks read.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/ControlLookup.h"
#include "app/DriverReports.h"
#include "app/SceneBuilder.h"
#include "audio/AudioManager.h"
#include "core/PrefsCenter.h"
#include "platform/Engine.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "platform/backends/render/CanvasFit.h"
#include "platform/backends/render/FontAtlas.h"
#include "platform/backends/render/PieceWork.h"
#include "platform/backends/render/SharedAtlases.h"
#include "platform/backends/render/UiLayout.h"
#include "platform/backends/web/ScreenReaderMirror.h"
#include "platform/backends/web/WebBackend.h"

#ifndef LUMORA_VERSION
#define LUMORA_VERSION "1.0.0"
#endif

namespace {

struct App {
    Platform::Web::Options options{.version = LUMORA_VERSION};
    std::unique_ptr<Platform::Engine> engine;
    std::unique_ptr<Platform::Web::Host> host;
    Lumora::App::SceneHandles handles;
    std::unique_ptr<Platform::Web::ScreenReaderMirror> mirror;
    std::string lastReport;
    int framesDrawn = 0;
    // What a start-up step left to do, done in slices before the next step.
    Platform::Render::PieceWork pieces;
};

App* app = nullptr;

// For the page's tests: Module["lumoraState"](), lumoraAudio() and lumoraShop() give the scripted driver's
// "print state", "print audio" and "print shop" lines; lumoraAudibleVoices() counts what Web Audio is playing out loud,
// lumoraFramesDrawn() the frames that drew, lumoraAnswersShown() the answers whose reveal has ended (a new draw may
// repeat the last text);
// lumoraClick(name) presses a control by name; lumoraBallOnPage() and lumoraControlOnPage(name) say where to tap, in
// page coordinates (null for a control not on screen). The first frame's time is kept for the benchmark; the page's
// loading indicator leaves on "lumora-ready".
// clang-format off
EM_JS(void, lumora_install_page_hooks, (), {
    const onPage = function(at) {
        if (!HEAPF32[(at >> 2) + 2]) return null;
        const canvas = Module["canvas"];
        const box = canvas.getBoundingClientRect();
        return {
            "x": box.left + HEAPF32[at >> 2] / canvas.width * box.width,
            "y": box.top + box.height - HEAPF32[(at >> 2) + 1] / canvas.height * box.height,
        };
    };
    Module["lumoraState"] = function() { return UTF8ToString(_lumora_state()); };
    Module["lumoraAudio"] = function() { return UTF8ToString(_lumora_audio()); };
    Module["lumoraShop"] = function() { return UTF8ToString(_lumora_shop()); };
    Module["lumoraAudibleVoices"] = function() { return _lumora_audible_voices(); };
    Module["lumoraFramesDrawn"] = function() { return _lumora_frames_drawn(); };
    Module["lumoraAnswersShown"] = function() { return _lumora_answers_shown(); };
    Module["lumoraMusicAudible"] = function() { return _lumora_music_audible() === 1; };
    Module["lumoraClick"] = function(name) { return ccall("lumora_click", "number", ["string"], [name]) === 1; };
    Module["lumoraBallOnPage"] = function() { return onPage(_lumora_ball_on_canvas()); };
    Module["lumoraControlOnPage"] = function(name) {
        return onPage(ccall("lumora_control_on_canvas", "number", ["string"], [name]));
    };
});
// clang-format on

// clang-format off
EM_JS(int, lumora_prefers_reduced_motion, (), {
    return window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
});
// clang-format on

// clang-format off
EM_JS(void, lumora_show_failure, (const char* reason), {
    if (typeof Module["onAbort"] === "function") Module["onAbort"](UTF8ToString(reason));
});
// clang-format on

// clang-format off
EM_JS(void, lumora_mark_first_frame, (), {
    Module["lumoraFirstFrameTime"] = performance.now();
    window.dispatchEvent(new Event("lumora-ready"));
});
// clang-format on

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* lumora_state() {
    if (!app) return "";
    app->lastReport = Lumora::App::StateLine(app->handles);
    return app->lastReport.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* lumora_audio() {
    if (!app) return "";
    app->lastReport = Lumora::App::AudioLine();
    return app->lastReport.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* lumora_shop() {
    if (!app) return "";
    app->lastReport = Lumora::App::ShopLines();
    return app->lastReport.c_str();
}

// How many frames have drawn a picture: one that would look like the last is not drawn.
EMSCRIPTEN_KEEPALIVE int lumora_frames_drawn() { return app ? app->framesDrawn : 0; }

EMSCRIPTEN_KEEPALIVE int lumora_answers_shown() { return app ? OrvaneGames::PrefsCenter::AnswersShown() : 0; }

// How many sounds Web Audio is playing at a gain above zero.
EMSCRIPTEN_KEEPALIVE int lumora_audible_voices() { return app && app->host ? app->host->audio().AudibleVoices() : 0; }

// 1 while the music is one of them.
EMSCRIPTEN_KEEPALIVE int lumora_music_audible() {
    const AudioManager* audio = AudioManager::Instance;
    if (!app || !app->host || !audio || !audio->musicSource) return 0;
    return app->host->audio().IsAudible(*audio->musicSource) ? 1 : 0;
}

// 1 when the control was there and pressed, 0 (and a log line) when it is missing or not on screen.
EMSCRIPTEN_KEEPALIVE int lumora_click(const char* name) {
    return app && Lumora::App::ClickControl(*app->engine, name) ? 1 : 0;
}

// The ball's centre in drawing-buffer pixels from the bottom left: x, y, and 1 when a tap there would
// reach it (it is shown and no part of the interface, such as the opening fade, covers it).
EMSCRIPTEN_KEEPALIVE const float* lumora_ball_on_canvas() {
    static float at[3];
    at[0] = at[1] = at[2] = 0.0f;
    const Platform::Camera* camera = app ? app->engine->scene().mainCamera() : nullptr;
    if (!camera || !app->handles.ball || !app->handles.ball->activeInHierarchy()) return at;
    const Platform::Vector3 p = camera->WorldToScreenPoint(app->handles.ball->transform().position());
    at[0] = p.x;
    at[1] = p.y;
    std::vector<Platform::Render::UiNode> nodes;
    Platform::Render::ComputeUiLayout(app->engine->scene(), nodes);
    const auto fit = Platform::Render::CanvasFit::ForFramebuffer(app->host->width(), app->host->height());
    const auto hit = Platform::Render::HitTest(nodes, fit.ToCanvas({p.x, p.y}));
    at[2] = hit.button || hit.scroll || hit.blocked ? 0.0f : 1.0f;
    return at;
}

// The centre of where a control takes presses, like lumora_ball_on_canvas; 0 in the third place when
// the control is missing or not on screen.
EMSCRIPTEN_KEEPALIVE const float* lumora_control_on_canvas(const char* name) {
    static float at[3];
    at[0] = at[1] = at[2] = 0.0f;
    if (!app) return at;
    const Platform::GameObject* object = Lumora::App::FindControl(app->engine->scene(), name);
    if (!object || !object->activeInHierarchy()) return at;
    std::vector<Platform::Render::UiNode> nodes;
    Platform::Render::ComputeUiLayout(app->engine->scene(), nodes);
    const auto fit = Platform::Render::CanvasFit::ForFramebuffer(app->host->width(), app->host->height());
    for (const auto& node : nodes) {
        if (node.object != object) continue;
        const Platform::Vector2 p = fit.ToFramebuffer(Platform::Render::HitRect(node).center());
        at[0] = p.x;
        at[1] = p.y;
        at[2] = 1.0f;
    }
    return at;
}

}  // extern "C"

namespace {

// Start-up in steps, each a task of its own with the page's events between them, so that no one task
// holds up the page for long: the engine, the canvas, its renderer, the font's atlas, the sprites, the
// atlases into the renderer, the scene, then the frame loop. The renderer comes first, and its stand-in
// frame is drawn as soon as it can be, so that the browser's GPU process makes what the first frame
// needs while the page makes the atlases.
bool MakeEngine() {
    app = new App();
    app->engine = Platform::Web::CreateEngine(app->options);
    app->host = std::make_unique<Platform::Web::Host>(*app->engine, app->options);
    return true;
}

// Made here, the atlases wait in their caches for TakeAtlases.
bool BakeFont() {
    Platform::Render::FontAtlas::Shared(app->options.fontPath, nullptr, &app->pieces);
    return true;
}

bool ReadSprites() {
    Platform::Render::SharedAtlases::Get(app->options.atlasPath, app->options.fontPath, &app->pieces);
    return true;
}

// A step of the host's that the page cannot do without: its failure is shown on the page.
bool HostStep(bool (Platform::Web::Host::*step)(std::string*)) {
    std::string error;
    if (((*app->host).*step)(&error)) return true;
    lumora_show_failure(error.c_str());
    return false;
}

bool OpenCanvas() { return HostStep(&Platform::Web::Host::OpenWindow); }

bool StartRenderer() {
    if (!HostStep(&Platform::Web::Host::StartRenderer)) return false;
    app->engine->device().reducedMotion = lumora_prefers_reduced_motion() != 0;
    app->mirror = std::make_unique<Platform::Web::ScreenReaderMirror>(*app->engine);
    return true;
}

bool TakeAtlases() {
    app->host->TakeAtlases();
    return true;
}

bool BuildScene() {
    app->handles = Lumora::App::BuildScene(*app->engine, app->options.dataFolder);
    lumora_install_page_hooks();
    return true;
}

bool StartLoop() {
    // The mirror follows the controls on screen within the game's own frames (it touches the page only
    // when they changed).
    app->host->Run(lumora_mark_first_frame, [](bool drawn) {
        if (drawn) ++app->framesDrawn;
        app->mirror->Sync();
    });
    return true;
}

constexpr bool (*kStartUp[])() = {MakeEngine,  OpenCanvas,  StartRenderer, BakeFont,
                                  ReadSprites, TakeAtlases, BuildScene,    StartLoop};

// The next start-up task, through a message channel: a timer's would wait at least 4 ms once timers
// nest, which is most of a slice again, and a message lets the page's own events through just as well.
// clang-format off
EM_JS(void, lumora_next_start_up_task, (std::uintptr_t step), {
    if (!Module.startUp) {
        const channel = new MessageChannel();
        channel.port1.onmessage = (e) => _lumora_start_up(e.data);
        Module.startUp = channel.port2;
    }
    Module.startUp.postMessage(step);
});
// clang-format on

// A slice of a step's pieces: well under the 50 ms that counts as a long task, even where the page's
// code runs several times slower than usual (a phone, or the debugger attached).
constexpr double kSliceMs = 6.0;

void StartUp(void* step) {
    auto at = reinterpret_cast<std::uintptr_t>(step);
    // Each step of the stand-in that may wait for the GPU process is a task of its own.
    if (app && app->host->DrawStandIn()) {
        lumora_next_start_up_task(at);
        return;
    }
    if (app && !app->pieces.done()) {
        app->pieces.RunFor(kSliceMs, emscripten_get_now);
    } else {
        if (!kStartUp[at]()) return;
        ++at;
    }
    if (at < std::size(kStartUp) || !app->pieces.done()) lumora_next_start_up_task(at);
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void lumora_start_up(std::uintptr_t step) { StartUp(reinterpret_cast<void*>(step)); }

int main() {
    StartUp(nullptr);
    return 0;
}
