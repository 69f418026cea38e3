// How the 1080x1920 reference canvas sits in a framebuffer: scaled to fit whole, keeping its aspect,
// centred, with bars on the two sides that are too long. The world behind it fills the framebuffer.
#pragma once

#include "platform/Math.h"
#include "platform/backends/render/UiLayout.h"

namespace Platform::Render {

struct CanvasFit {
    float scale = 1.0f;  // framebuffer pixels per canvas pixel
    Vector2 offset;      // framebuffer position of the canvas's bottom-left corner
    int width = static_cast<int>(kCanvasWidth);
    int height = static_cast<int>(kCanvasHeight);

    static CanvasFit ForFramebuffer(int width, int height);
    // Both sides with the origin at the bottom left.
    Vector2 ToCanvas(Vector2 framebuffer) const;
    Vector2 ToFramebuffer(Vector2 canvas) const;
};

}  // namespace Platform::Render
