// The visible difference between two draw lists, item by item.
#include "platform/backends/render/DrawListChange.h"

#include <algorithm>
#include <cmath>

namespace Platform::Render {

namespace {

bool Near(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }

bool SameColor(const Color& a, const Color& b) {
    return Near(a.r, b.r, kStillColor) && Near(a.g, b.g, kStillColor) && Near(a.b, b.b, kStillColor) &&
           Near(a.a, b.a, kStillColor);
}

bool SameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

bool SameMatrix(const Matrix4& a, const Matrix4& b) { return std::equal(a.m, a.m + 16, b.m); }

// What an item covers in its own model space: the corners of its box.
Rect Extent(const DrawItem& item, const DrawList& list, bool onInterface) {
    switch (item.kind) {
        case DrawKind::Mesh: return {-0.5f, -0.5f, 1.0f, 1.0f};
        case DrawKind::Quad: return onInterface ? item.rect : Rect{-0.5f, -0.5f, 1.0f, 1.0f};
        case DrawKind::Text: {
            if (item.glyphCount == 0 || item.glyphFirst + item.glyphCount > list.glyphs.size()) return {};
            float x0 = list.glyphs[item.glyphFirst].x0, y0 = list.glyphs[item.glyphFirst].y0, x1 = x0, y1 = y0;
            for (std::uint32_t i = item.glyphFirst; i < item.glyphFirst + item.glyphCount; ++i) {
                const GlyphQuad& g = list.glyphs[i];
                x0 = std::min({x0, g.x0, g.x1});
                x1 = std::max({x1, g.x0, g.x1});
                y0 = std::min({y0, g.y0, g.y1});
                y1 = std::max({y1, g.y0, g.y1});
            }
            return {x0, y0, x1 - x0, y1 - y0};
        }
    }
    return {};
}

// Framebuffer pixels of a model-space point: through the view and projection for the world, through
// the canvas's fit for the interface.
Vector2 ToPixels(const DrawList& list, const DrawItem& item, Vector3 p, bool onInterface, int width, int height) {
    const Vector3 placed = item.model.TransformPoint(p);
    if (onInterface) return list.fit.ToFramebuffer({placed.x, placed.y});
    const Vector3 clip = list.viewProjection.TransformPoint(placed);
    return {(clip.x * 0.5f + 0.5f) * static_cast<float>(width), (clip.y * 0.5f + 0.5f) * static_cast<float>(height)};
}

// The farthest any corner of the item's box has moved, in framebuffer pixels.
float Movement(const DrawList& a, const DrawItem& x, const DrawList& b, const DrawItem& y, bool onInterface, int width,
               int height) {
    const Rect box = Extent(y, b, onInterface);
    const bool solid = y.kind == DrawKind::Mesh;
    float most = 0.0f;
    for (int corner = 0; corner < (solid ? 8 : 4); ++corner) {
        const Vector3 p{(corner & 1) ? box.xMax() : box.x, (corner & 2) ? box.yMax() : box.y,
                        solid ? ((corner & 4) ? 0.5f : -0.5f) : 0.0f};
        const Vector2 from = ToPixels(a, x, p, onInterface, width, height);
        const Vector2 to = ToPixels(b, y, p, onInterface, width, height);
        most = std::max({most, std::fabs(from.x - to.x), std::fabs(from.y - to.y)});
    }
    return most;
}

bool SameLook(const DrawItem& a, const DrawItem& b) {
    return a.kind == b.kind && a.skin == b.skin && a.window == b.window && SameColor(a.color, b.color) &&
           SameColor(a.color2, b.color2) && Near(a.gravity.x, b.gravity.x, 1e-3f) &&
           Near(a.gravity.y, b.gravity.y, 1e-3f) && Near(a.gravity.z, b.gravity.z, 1e-3f) &&
           a.sprite.shape == b.sprite.shape && SameRect(a.sprite.uv, b.sprite.uv) &&
           a.sprite.cornerRadius == b.sprite.cornerRadius && a.radius == b.radius && a.glyphCount == b.glyphCount &&
           a.clipped == b.clipped && (!a.clipped || SameRect(a.clip, b.clip)) && a.order == b.order;
}

bool SameGlyphs(const DrawList& a, const DrawItem& x, const DrawList& b, const DrawItem& y) {
    if (x.glyphCount == 0) return true;
    if (x.glyphFirst + x.glyphCount > a.glyphs.size() || y.glyphFirst + y.glyphCount > b.glyphs.size()) return false;
    for (std::uint32_t i = 0; i < x.glyphCount; ++i) {
        const GlyphQuad& g = a.glyphs[x.glyphFirst + i];
        const GlyphQuad& h = b.glyphs[y.glyphFirst + i];
        if (g.x0 != h.x0 || g.y0 != h.y0 || g.x1 != h.x1 || g.y1 != h.y1 || g.u0 != h.u0 || g.v0 != h.v0 ||
            g.u1 != h.u1 || g.v1 != h.v1 || !SameColor(g.color, h.color))
            return false;
    }
    return true;
}

bool SameItems(const DrawList& a, const std::vector<DrawItem>& xs, const DrawList& b, const std::vector<DrawItem>& ys,
               bool onInterface, int width, int height) {
    if (xs.size() != ys.size()) return false;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const DrawItem &x = xs[i], &y = ys[i];
        if (!SameLook(x, y) || !SameGlyphs(a, x, b, y)) return false;
        if (onInterface && !SameRect(x.rect, y.rect)) return false;
        if (MovesWithTime(y.skin) && y.kind == DrawKind::Mesh && a.time != b.time) return false;
        if (!SameMatrix(x.model, y.model) && Movement(a, x, b, y, onInterface, width, height) >= kStillPixels)
            return false;
    }
    return true;
}

}  // namespace

bool MovesWithTime(Skin skin) { return skin == Skin::Sparkle || skin == Skin::Acid; }

bool VisiblyDiffers(const DrawList& shown, int shownWidth, int shownHeight, const DrawList& next, int width,
                    int height) {
    if (shownWidth != width || shownHeight != height || shown.hasCamera != next.hasCamera ||
        !SameColor(shown.background, next.background) || !SameMatrix(shown.viewProjection, next.viewProjection) ||
        shown.fit.scale != next.fit.scale || shown.fit.offset.x != next.fit.offset.x ||
        shown.fit.offset.y != next.fit.offset.y)
        return true;
    return !SameItems(shown, shown.opaque, next, next.opaque, false, width, height) ||
           !SameItems(shown, shown.transparent, next, next.transparent, false, width, height) ||
           !SameItems(shown, shown.interface, next, next.interface, true, width, height);
}

}  // namespace Platform::Render
