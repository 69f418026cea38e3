// Benchmarks of the engine layer: one frame of a busy scene, and one flushed store write.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Store.h"
#include "platform/Time.h"
#include "platform/backends/headless/HeadlessBackend.h"

namespace {

// Simulated seconds passed to each step, about 0.0167. Being fixed, it keeps the motion the same
// however long a step really takes.
constexpr float kFrame = 1.0f / 60.0f;

// A little per-frame work, as a typical effect does: turn a bit and follow a curve.
class Spinner : public Platform::Component {
public:
    float phase = 0.0f;
    int routineSteps = 0;

protected:
    void Start() override { StartCoroutine(EveryFrame()); }
    void Update() override {
        phase += Platform::Engine::Get().time().deltaTime;
        // A phase of 2 gives 180 degrees.
        transform().localRotation = Platform::Quaternion::Euler(0.0f, phase * 90.0f, 0.0f);
        transform().localPosition.y = std::sin(phase);
    }

private:
    // Never finishes by itself: each resume counts one step and suspends again at the await,
    // without which the loop would never hand control back.
    Platform::Routine EveryFrame() {
        for (;;) {
            ++routineSteps;
            co_await Platform::NextFrame{};
        }
    }
};

void BM_FrameOf200ComponentsWithRoutines(benchmark::State& state) {
    Platform::Headless::Options options;
    options.dataFolder = LUMORA_BENCH_DATA;
    auto engine = Platform::Headless::CreateEngine(options);
    auto& root = engine->scene().CreateObject("spinners");
    for (int i = 0; i < 200; ++i) root.CreateChild("spinner " + std::to_string(i)).AddComponent<Spinner>();
    engine->Step(kFrame);  // the start pass: every routine is running from here on
    for (auto _ : state) {
        engine->Step(kFrame);
        benchmark::ClobberMemory();
    }
    // Checked after the timed loop, since a routine that had ended would make the frames cheaper
    // and the figure misleading.
    if (engine->routines().RunningCount() != 200) state.SkipWithError("routines did not all run");
}
BENCHMARK(BM_FrameOf200ComponentsWithRoutines);

void BM_SqliteStoreSetIntAndSave(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "lumora-bench-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the string's own writable
    // buffer.
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        // This inner block destroys the store before its folder is removed below.
        std::string error;
        auto store = Platform::SqliteStore::Open(folder + "/prefs.db", &error);
        if (!store) {
            state.SkipWithError(error.c_str());
        } else {
            int value = 0;
            for (auto _ : state) {
                // The value differs on each pass (1, 2, 3), so no save repeats the number before
                // it.
                store->SetInt("counter", ++value);
                if (!store->Save()) {
                    state.SkipWithError("save failed");
                    break;
                }
            }
        }
    }
    // With an error code, a failed removal doesn't throw; the folder is simply left behind.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_SqliteStoreSetIntAndSave);

}  // namespace
