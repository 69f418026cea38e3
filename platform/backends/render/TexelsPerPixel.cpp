// The largest texel step of one pixel, from the picture's edges on the framebuffer.
#include "platform/backends/render/TexelsPerPixel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform::Render {

float TexelsPerPixel(const Rect& local, const Rect& uv, const Matrix4& toClip, int width, int height, int textureWidth,
                     int textureHeight) {
    constexpr float kUnknown = std::numeric_limits<float>::infinity();
    if (toClip.At(3, 0) != 0.0f || toClip.At(3, 1) != 0.0f || toClip.At(3, 2) != 0.0f || toClip.At(3, 3) == 0.0f)
        return kUnknown;
    const float w = toClip.At(3, 3);
    auto pixels = [&](float x, float y) {
        const Vector3 clip = toClip.TransformPoint({x, y, 0.0f});
        return Vector2{(clip.x / w * 0.5f + 0.5f) * static_cast<float>(width),
                       (clip.y / w * 0.5f + 0.5f) * static_cast<float>(height)};
    };
    const Vector2 o = pixels(local.x, local.y), a = pixels(local.xMax(), local.y), b = pixels(local.x, local.yMax());
    // The picture's width and height on the framebuffer, as vectors; a pixel's step is their inverse.
    const float ax = a.x - o.x, ay = a.y - o.y, bx = b.x - o.x, by = b.y - o.y;
    const float det = ax * by - ay * bx;
    if (std::fabs(det) < 1e-6f) return kUnknown;
    const float across = std::fabs(uv.width) * static_cast<float>(textureWidth);
    const float down = std::fabs(uv.height) * static_cast<float>(textureHeight);
    // Texels along u and v for one pixel to the right, and for one pixel up.
    const float right = std::hypot(across * by / det, down * -ay / det);
    const float up = std::hypot(across * -bx / det, down * ax / det);
    return std::max(right, up);
}

}  // namespace Platform::Render
