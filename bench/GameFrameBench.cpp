// The game's CPU work for one frame of the whole scene while the ball waits for a question,
// and the heap allocations that frame makes (reported as a counter; the goal is none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/SceneBuilder.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Store.h"
#include "platform/backends/headless/HeadlessBackend.h"

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

// The counting operator new hands out malloc'ed memory, so free is the right release; the compiler
// cannot see that pairing once the replacements are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

void BM_GameFrameWaitingForQuestion(benchmark::State& state) {
    Platform::Headless::Options options;
    options.dataFolder = LUMORA_BENCH_DATA;
    auto engine = Platform::Headless::CreateEngine(options);
    engine->log().SetCapture(false);
    // A player past the first game: no tutorial, the ball waits in the game screen.
    engine->store().SetInt("GameStartCount", 1);
    Lumora::App::BuildScene(*engine, options.dataFolder);
    for (int i = 0; i < 120; ++i) engine->Step(1.0f / 60.0f);
    long frames = 0;
    const long before = gAllocations.load();
    for (auto _ : state) {
        engine->Step(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocations_per_frame"] = benchmark::Counter(static_cast<double>(gAllocations.load() - before) /
                                                                 static_cast<double>(frames ? frames : 1));
}
BENCHMARK(BM_GameFrameWaitingForQuestion);

void BM_SceneStartUp(benchmark::State& state) {
    for (auto _ : state) {
        Platform::Headless::Options options;
        options.dataFolder = LUMORA_BENCH_DATA;
        auto engine = Platform::Headless::CreateEngine(options);
        engine->log().SetCapture(false);
        Lumora::App::BuildScene(*engine, options.dataFolder);
        engine->Step(1.0f / 60.0f);
        benchmark::DoNotOptimize(engine.get());
    }
}
BENCHMARK(BM_SceneStartUp)->Unit(benchmark::kMillisecond);

}  // namespace
