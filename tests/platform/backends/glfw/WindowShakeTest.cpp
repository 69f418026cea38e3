// The window shake that stands in for the accelerometer on a desktop.
#include <gtest/gtest.h>

#include <vector>

#include "platform/backends/glfw/WindowShake.h"

namespace RenderTest {
namespace {

using Platform::Desktop::WindowShake;

// One pointer sample: x in pixels, t in seconds from the start of the case.
struct Move {
    int x;
    double t;
};

// Feeds the moves in order to a new WindowShake, so no cool-down carries over between cases, and
// counts the calls that report a shake. The y stays at 100, leaving only sideways motion.
int Shakes(const std::vector<Move>& moves) {
    WindowShake shake;
    int n = 0;
    for (const auto& m : moves) n += shake.AddPosition(m.x, 100, m.t) ? 1 : 0;
    return n;
}

TEST(WindowShakeTest, OnlyAQuickThereAndBackIsAShake) {
    struct Case {
        const char* what;
        std::vector<Move> moves;
        int shakes;
    };
    // Quick steps are 40 pixels in about 16 ms, some 2500 pixels a second; slow ones are 5, some
    // 310. Speed alone is not enough: the fling never turns back, and the rest puts almost a
    // second between there and back.
    const Case cases[] = {
        {"quick there and back", {{0, 0.0}, {40, 0.016}, {80, 0.033}, {40, 0.05}, {0, 0.066}}, 1},
        {"a slow drag back and forth", {{0, 0.0}, {5, 0.016}, {10, 0.033}, {5, 0.05}, {0, 0.066}}, 0},
        {"one quick fling", {{0, 0.0}, {40, 0.016}, {80, 0.033}, {120, 0.05}}, 0},
        {"there, a long rest, back", {{0, 0.0}, {40, 0.016}, {40, 1.0}, {0, 1.016}}, 0},
        {"shaking on and on: once per cool-down",
         {{0, 0.0}, {40, 0.016}, {0, 0.033}, {40, 0.05}, {0, 0.066}, {40, 0.083}, {0, 0.1}},
         1},
        {"two shakes a second apart", {{0, 0.0}, {40, 0.016}, {0, 0.033}, {40, 1.0}, {80, 1.016}, {40, 1.033}}, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(Shakes(c.moves), c.shakes) << c.what;
}

}  // namespace
}  // namespace RenderTest
