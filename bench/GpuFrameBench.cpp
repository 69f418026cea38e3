// Whole frames of the app on the GPU at 720x1280 with 4 samples, resolved and finished: the game screen
// waiting for a question and the shop. Read against the one-quad floor (bench/floor) of the same run.
#include "bench/OffscreenApp.h"

#ifdef LUMORA_HAS_DESKTOP

#include <benchmark/benchmark.h>

#include "app/ControlLookup.h"

namespace {

void FramesOf(benchmark::State& state, const char* open) {
    BenchApp::OffscreenApp app;
    std::string error;
    if (!app.Start(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    app.renderer->Prewarm();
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

}  // namespace

#endif  // LUMORA_HAS_DESKTOP
