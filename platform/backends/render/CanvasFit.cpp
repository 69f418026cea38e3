// Letterbox arithmetic.
#include "platform/backends/render/CanvasFit.h"

#include <algorithm>

namespace Platform::Render {

// Scales the whole canvas by the smaller of the two ratios. Sizes below 1 count as 1, so `scale`
// stays above zero and ToCanvas can divide by it.
CanvasFit CanvasFit::ForFramebuffer(int width, int height) {
    CanvasFit fit;
    fit.width = std::max(width, 1);
    fit.height = std::max(height, 1);
    fit.scale = std::min(static_cast<float>(fit.width) / kCanvasWidth, static_cast<float>(fit.height) / kCanvasHeight);
    // Half the leftover goes to each side: 1080x2400 gives scale 1 and offset (0, 240).
    fit.offset = {(static_cast<float>(fit.width) - kCanvasWidth * fit.scale) * 0.5f,
                  (static_cast<float>(fit.height) - kCanvasHeight * fit.scale) * 0.5f};
    return fit;
}

Vector2 CanvasFit::ToCanvas(Vector2 p) const { return {(p.x - offset.x) / scale, (p.y - offset.y) / scale}; }

Vector2 CanvasFit::ToFramebuffer(Vector2 p) const { return {offset.x + p.x * scale, offset.y + p.y * scale}; }

}  // namespace Platform::Render
