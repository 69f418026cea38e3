// Whole frames of the app on the GPU at 720x1280 with 4 samples, resolved and finished: the game screen
// waiting for a question and during a reveal's dive, the shop, and both again with the fur skin worn. Read against the
// one-quad floor (bench/floor) of the same run.
#include "bench/OffscreenApp.h"

#ifdef LUMORA_HAS_DESKTOP

#include <benchmark/benchmark.h>

#include <sstream>

#include "app/ControlLookup.h"
#include "app/DriverScript.h"
#include "app/ScriptPlayer.h"

namespace {

// The app started with every program warmed up, or the benchmark skipped with why not.
bool StartWarm(BenchApp::OffscreenApp& app, benchmark::State& state) {
    std::string error;
    if (!app.Start(&error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    app.renderer->Prewarm();
    return true;
}

void FramesOf(benchmark::State& state, const char* open) {
    BenchApp::OffscreenApp app;
    if (!StartWarm(app, state)) return;
    // A player past the tutorial, on the screen to measure once its panel has come in.
    for (int i = 0; i < 40; ++i) app.engine->Step(BenchApp::kFrame);
    Lumora::App::ClickControl(*app.engine, "TutorialOk");
    for (int i = 0; i < 60; ++i) app.engine->Step(BenchApp::kFrame);
    if (open && !Lumora::App::ClickControl(*app.engine, open)) {
        state.SkipWithError("the screen did not open");
        return;
    }
    for (int i = 0; i < 60; ++i) app.engine->Step(BenchApp::kFrame);
    app.Draw();
    for (auto _ : state) app.Draw();
    state.counters["items"] = static_cast<double>(app.renderer->lastDrawList().size());
}

void BM_GpuFrameGame(benchmark::State& state) { FramesOf(state, nullptr); }
BENCHMARK(BM_GpuFrameGame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_GpuFrameShop(benchmark::State& state) { FramesOf(state, "ShopButton"); }
BENCHMARK(BM_GpuFrameShop)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Frames of the app after a driver script, as a player gets there.
void ScriptedFramesOf(benchmark::State& state, const std::string& steps, const char* failure) {
    BenchApp::OffscreenApp app;
    if (!StartWarm(app, state)) return;
    std::istringstream text(steps);
    const Lumora::App::ParsedScript script = Lumora::App::ParseScript(text);
    std::ostringstream events;
    Lumora::App::ScriptPlayer player(script.commands, app.handles, events);
    while (player.BeforeFrame(*app.engine)) app.engine->Step(player.frameTime());
    if (script.error || !player.failedLines().empty()) {
        state.SkipWithError(failure);
        return;
    }
    app.Draw();
    for (auto _ : state) app.Draw();
}

// The fur skin worn, chosen in the shop as a player does: the dearest coat, on the game screen and on
// its card in the middle of the shop.
void FurFramesOf(benchmark::State& state, const char* then) {
    ScriptedFramesOf(state,
                     std::string("pref set AnswersShown int 1000\nwait 0.6\nclick TutorialOk\nwait 1\n"
                                 "click ShopButton\nwait 0.7\nscroll 0.667\nwait 0.3\n"
                                 "click BallMesh_FURRY\nwait 0.3\nclick CloseShop\nwait 1\n") +
                         then,
                     "the fur skin could not be chosen");
}

// The game screen at the dive's lowest point, 0.6 s after an ask: the window full of swirling murk.
void BM_GpuFrameGameMurk(benchmark::State& state) {
    ScriptedFramesOf(state, "wait 0.6\nclick TutorialOk\nwait 1\ntap\nframes 35\n", "the ball could not be asked");
}
BENCHMARK(BM_GpuFrameGameMurk)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_GpuFrameGameFur(benchmark::State& state) { FurFramesOf(state, ""); }
BENCHMARK(BM_GpuFrameGameFur)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_GpuFrameShopFurCard(benchmark::State& state) { FurFramesOf(state, "click ShopButton\nwait 1\n"); }
BENCHMARK(BM_GpuFrameShopFurCard)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

#endif  // LUMORA_HAS_DESKTOP
