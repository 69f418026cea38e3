// The visible difference between two draw lists, item by item.
#include "platform/backends/render/DrawListChange.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

// A flat item's plane on the framebuffer: model-space (x, y, 0) lands at origin + x * across + y * up.
// ToPixels is affine, so three points give the whole map.
struct PlaneMap {
    Vector2 origin, across, up;

    Vector2 At(float x, float y) const {
        return {origin.x + x * across.x + y * up.x, origin.y + x * across.y + y * up.y};
    }
    // The model-space point at framebuffer `p`; false when the plane is seen edge on.
    bool Inverse(Vector2 p, float& x, float& y) const {
        const float det = across.x * up.y - across.y * up.x;
        if (std::fabs(det) < 1e-6f) return false;
        const float dx = p.x - origin.x, dy = p.y - origin.y;
        x = (dx * up.y - dy * up.x) / det;
        y = (across.x * dy - across.y * dx) / det;
        return true;
    }
};

PlaneMap MapOf(const DrawList& list, const DrawItem& item, bool onInterface, int width, int height) {
    const Vector2 o = ToPixels(list, item, {0.0f, 0.0f, 0.0f}, onInterface, width, height);
    const Vector2 x = ToPixels(list, item, {1.0f, 0.0f, 0.0f}, onInterface, width, height);
    const Vector2 y = ToPixels(list, item, {0.0f, 1.0f, 0.0f}, onInterface, width, height);
    return {o, {x.x - o.x, x.y - o.y}, {y.x - o.x, y.y - o.y}};
}

// The part of the box that lies on the framebuffer, as a polygon (the box's corners clipped by each
// edge of the framebuffer in turn); empty when none of it does.
std::vector<Vector2> OnFramebuffer(const PlaneMap& map, const Rect& box, int width, int height) {
    std::vector<Vector2> polygon{map.At(box.x, box.y), map.At(box.xMax(), box.y), map.At(box.xMax(), box.yMax()),
                                 map.At(box.x, box.yMax())};
    // Each edge of the framebuffer as (axis, limit, keep the side below it).
    const struct {
        int axis;
        float limit;
        bool below;
    } edges[] = {{0, 0.0f, false},
                 {0, static_cast<float>(width), true},
                 {1, 0.0f, false},
                 {1, static_cast<float>(height), true}};
    std::vector<Vector2> clipped;
    for (const auto& edge : edges) {
        clipped.clear();
        auto inside = [&](Vector2 p) {
            const float v = edge.axis == 0 ? p.x : p.y;
            return edge.below ? v <= edge.limit : v >= edge.limit;
        };
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const Vector2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            if (inside(a)) clipped.push_back(a);
            if (inside(a) != inside(b)) {
                const float va = edge.axis == 0 ? a.x : a.y, vb = edge.axis == 0 ? b.x : b.y;
                const float t = (edge.limit - va) / (vb - va);
                clipped.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
            }
        }
        polygon.swap(clipped);
        if (polygon.empty()) break;
    }
    return polygon;
}

// How far the points of `from`'s picture that lie on the framebuffer have moved in `to`'s. The motion
// between two affine placements is affine, so its largest step over the visible polygon is at one of
// the polygon's vertices. False when a plane is seen edge on.
bool VisibleMovement(const PlaneMap& from, const PlaneMap& to, const Rect& box, int width, int height, float& most) {
    for (const Vector2& p : OnFramebuffer(from, box, width, height)) {
        float x = 0.0f, y = 0.0f;
        if (!from.Inverse(p, x, y)) return false;
        const Vector2 q = to.At(x, y);
        most = std::max({most, std::fabs(q.x - p.x), std::fabs(q.y - p.y)});
    }
    return true;
}

// The farthest any point of the item that is on the framebuffer, before or after, has moved, in
// framebuffer pixels: a backdrop far larger than the window shows its turn only where it is seen. A
// mesh counts the corners of its box.
float Movement(const DrawList& a, const DrawItem& x, const DrawList& b, const DrawItem& y, bool onInterface, int width,
               int height) {
    const Rect box = Extent(y, b, onInterface);
    const bool solid = y.kind == DrawKind::Mesh;
    float most = 0.0f;
    if (!solid) {
        const PlaneMap before = MapOf(a, x, onInterface, width, height),
                       after = MapOf(b, y, onInterface, width, height);
        // Text's box is its glyphs', which a changed text would change: that is SameGlyphs' to see.
        const Rect shownBox = Extent(x, a, onInterface);
        if (VisibleMovement(before, after, shownBox, width, height, most) &&
            VisibleMovement(after, before, box, width, height, most))
            return most;
        most = 0.0f;
    }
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
