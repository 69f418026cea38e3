// Frame times of a scripted session that opens every screen and shows every skin, each frame stepped,
// drawn at 720x1280 with 4 samples, resolved and finished, from a renderer as fresh as the app's at
// start-up. A screen that builds its programs or textures when it first opens shows as a frame far
// above the median; the counters give the first frame, the median, the worst after the first and
// where it fell, and the worst against the median of the frames around it.
//
// The session runs three times, each from a fresh app, and each frame counts at the best of its three
// times: a frame the app makes slow is slow in every run, while a moment when the shared machine was
// busy elsewhere falls on one run only. The first run's own worst is given beside it.
#include "bench/OffscreenApp.h"

#ifdef LUMORA_HAS_DESKTOP

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/DriverScript.h"
#include "app/ScriptPlayer.h"

namespace {

// The frames after the first: their median, and which of them took longest.
struct AfterFirst {
    double median;
    std::size_t worst;
};
AfterFirst Spread(const std::vector<double>& times) {
    std::vector<double> sorted(times.begin() + 1, times.end());
    std::sort(sorted.begin(), sorted.end());
    const auto worst = std::max_element(times.begin() + 1, times.end());
    return {sorted[sorted.size() / 2], static_cast<std::size_t>(worst - times.begin())};
}

void BM_EveryScreenAndSkinFrames(benchmark::State& state) {
    std::ifstream file(LUMORA_BENCH_SCRIPTS "/EveryScreenAndSkin.script");
    const Lumora::App::ParsedScript script = Lumora::App::ParseScript(file);
    if (!file.is_open() || script.error) {
        state.SkipWithError("the session's script cannot be read");
        return;
    }
    constexpr int kRuns = 3;
    std::vector<std::vector<double>> runs;
    std::vector<double> steps;  // of the first run
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            BenchApp::OffscreenApp app;
            std::string error;
            if (!app.Start(&error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            std::ostringstream events;
            Lumora::App::ScriptPlayer player(script.commands, app.handles, events);
            std::vector<double>& frames = runs.emplace_back();
            using Ms = std::chrono::duration<double, std::milli>;
            while (player.BeforeFrame(*app.engine)) {
                const auto start = std::chrono::steady_clock::now();
                app.engine->Step(player.frameTime());
                const auto stepped = std::chrono::steady_clock::now();
                app.Draw();
                frames.push_back(Ms(std::chrono::steady_clock::now() - start).count());
                if (run == 0) steps.push_back(Ms(stepped - start).count());
                if (app.engine->device().quitRequested()) break;
            }
        }
    }
    const std::size_t count = runs.empty() ? 0 : runs.front().size();
    if (count < 2 || std::any_of(runs.begin(), runs.end(), [count](const auto& run) { return run.size() != count; })) {
        state.SkipWithError("the session drew fewer than two frames, or a different number in each run");
        return;
    }
    std::vector<double> frames(count);
    for (std::size_t i = 0; i < count; ++i) {
        frames[i] = runs.front()[i];
        for (const auto& run : runs) frames[i] = std::min(frames[i], run[i]);
    }
    const AfterFirst firstRun = Spread(runs.front());
    state.counters["first_run_worst_over_median"] = runs.front()[firstRun.worst] / firstRun.median;
    const AfterFirst best = Spread(frames);
    const double median = best.median;
    const auto worst = frames.begin() + static_cast<std::ptrdiff_t>(best.worst);
    // Every frame's best time, the engine step's part of it in the first run, and its time in each run,
    // for a closer look at where the slow ones fall.
    if (const char* path = std::getenv("LUMORA_BENCH_FRAME_TIMES")) {
        std::ofstream out(path);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            out << frames[i] << ' ' << steps[i];
            for (const auto& run : runs) out << ' ' << run[i];
            out << '\n';
        }
    }
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["first_ms"] = frames.front();
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = *worst;
    state.counters["worst_frame"] = static_cast<double>(worst - frames.begin());
    state.counters["worst_over_median"] = *worst / median;
    // On a shared machine the load drifts over a long session: each frame against the median of the
    // two seconds around it tells a frame that stalls from a stretch where the machine was busy.
    constexpr std::size_t kAround = 60;
    double worstLocal = 0.0;
    std::size_t worstLocalFrame = 1;
    std::vector<double> window;
    for (std::size_t i = 1; i < frames.size(); ++i) {
        const std::size_t from = std::max<std::size_t>(1, i > kAround ? i - kAround : 1);
        const std::size_t to = std::min(frames.size(), i + kAround + 1);
        window.assign(frames.begin() + static_cast<std::ptrdiff_t>(from),
                      frames.begin() + static_cast<std::ptrdiff_t>(to));
        std::nth_element(window.begin(), window.begin() + static_cast<std::ptrdiff_t>(window.size() / 2), window.end());
        const double ratio = frames[i] / window[window.size() / 2];
        if (ratio > worstLocal) {
            worstLocal = ratio;
            worstLocalFrame = i;
        }
    }
    state.counters["worst_over_local_median"] = worstLocal;
    state.counters["worst_local_frame"] = static_cast<double>(worstLocalFrame);
}
BENCHMARK(BM_EveryScreenAndSkinFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

#endif  // LUMORA_HAS_DESKTOP
