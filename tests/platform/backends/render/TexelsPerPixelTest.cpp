// The texel scale by which a picture is known to be only magnified.
#include "platform/backends/render/TexelsPerPixel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Platform::Render::Matrix4;
using Platform::Render::Rect;

// Checks TexelsPerPixel against scales worked out by hand. One square, mostly showing half of a
// 1024-texel texture, is placed by several model matrices under one orthographic camera. Where the
// mapping is affine the answer is texels divided by the pixels they cover; where no single finite
// scale exists it must be infinity.
TEST(TexelsPerPixelTest, AnAffinePicturesScaleAndWhereItCannotBeKnown) {
    // A camera ten units tall on a 360x720 framebuffer: 72 pixels a unit.
    const Matrix4 camera = Matrix4::Orthographic(-2.5f, 2.5f, -5.0f, 5.0f, 0.3f, 100.0f);
    const Rect unit{-0.5f, -0.5f, 1.0f, 1.0f};
    const Rect half{0.0f, 0.0f, 0.5f, 0.5f};  // 512 texels of a 1024 texture
    struct Case {
        const char* what;
        Matrix4 model;
        Rect uv;
        float expected;
    };
    // Scaled by 10 the unit square covers 720 pixels a side, giving 512 / 720 = 0.71; unscaled it
    // covers 72, giving 7.11. When the two directions differ, the larger value counts. A negative
    // scale or texture height must not change the result.
    const std::vector<Case> cases{
        {"512 texels over 720 pixels", Matrix4::Scale({10, 10, 1}), half, 512.0f / 720.0f},
        {"512 texels over 72 pixels", Matrix4::Identity(), half, 512.0f / 72.0f},
        {"stretched: the wider step counts", Matrix4::Scale({10, 1, 1}), half, 512.0f / 72.0f},
        {"turned 45 degrees", Matrix4::TRS({}, Platform::Quaternion::Euler(0, 0, 45), {10, 10, 1}), half,
         512.0f / 720.0f},
        {"mirrored", Matrix4::Scale({-10, 10, 1}), half, 512.0f / 720.0f},
        {"flipped in its atlas", Matrix4::Scale({10, 10, 1}), Rect{0.0f, 0.5f, 0.5f, -0.5f}, 512.0f / 720.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Platform::Render::TexelsPerPixel(unit, c.uv, camera * c.model, 360, 720, 1024, 1024), c.expected,
                    1e-3f)
            << c.what;

    EXPECT_TRUE(std::isinf(
        Platform::Render::TexelsPerPixel(unit, half, camera * Matrix4::Scale({0, 10, 1}), 360, 720, 1024, 1024)))
        << "edge on";
    Matrix4 perspective = camera;
    // This one entry is enough to make the matrix no longer affine.
    perspective.At(3, 2) = 1.0f;
    EXPECT_TRUE(std::isinf(Platform::Render::TexelsPerPixel(unit, half, perspective, 360, 720, 1024, 1024)))
        << "through a perspective the scale varies across the picture";
}

}  // namespace
