// The least start-up to a first picture: a program that opens an offscreen OpenGL ES 3 context, draws
// one textured quad into a 720x1280 target with 4 samples, resolves it and reads it back, and says how
// long that took from its start, in the words the app uses for its own first picture.
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/floor/EglTarget.h"

namespace {
// Taken while the program's statics are set up, as the app takes its own.
const auto kProgramStart = std::chrono::steady_clock::now();
}  // namespace

int main() {
    Floor::EglTarget target;
    Floor::TexturedQuad quad;
    if (!target.Open() || !quad.Build()) return 1;
    quad.Draw();
    target.Resolve();
    std::vector<unsigned char> pixels(static_cast<std::size_t>(Floor::kWidth) * Floor::kHeight * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.resolved);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, Floor::kWidth, Floor::kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const auto elapsed = std::chrono::steady_clock::now() - kProgramStart;
    // The picture's blue is 180 wherever the quad was drawn.
    if (pixels[pixels.size() / 2 + 2] != 180) {
        std::fprintf(stderr, "error: the quad did not reach the picture\n");
        return 1;
    }
    std::printf("info: Picture rendered %lld ms after start\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
    return 0;
}
