// The floor under a frame of the app on this machine: one textured quad over a 720x1280 target with
// 4 samples, resolved, with nothing of the engine. The app's own frames (GpuFrameBench) are read
// against it.
#include <benchmark/benchmark.h>

#include "bench/floor/EglTarget.h"

namespace {

void BM_OneTexturedQuad720x1280(benchmark::State& state) {
    Floor::EglTarget target;
    Floor::TexturedQuad quad;
    if (!target.Open() || !quad.Build()) {
        state.SkipWithError("no offscreen OpenGL ES 3 context");
        return;
    }
    quad.Draw();  // the driver finishes the program at its first draw: not part of a frame
    target.Resolve();
    glFinish();
    for (auto _ : state) {
        quad.Draw();
        target.Resolve();
        glFinish();
    }
}
BENCHMARK(BM_OneTexturedQuad720x1280)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
