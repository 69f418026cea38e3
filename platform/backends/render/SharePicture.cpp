// Framing the share picture and drawing its caption.
#include "platform/backends/render/SharePicture.h"

#include <algorithm>

#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/backends/render/DrawList.h"
#include "platform/backends/render/Renderer.h"

namespace Platform::Render {

namespace {
const Color kCaptionColor{0.93f, 0.9f, 1.0f, 1.0f};
constexpr float kCaptionPixels = 0.085f;  // of the side

void BuildSharePicture(Renderer& renderer, const Scene& scene, float time, const ShareRequest& request, DrawList& out) {
    // A size of zero or less is laid out as one pixel, so side stays positive.
    const int size = std::max(request.size, 1);
    DrawListBuilder& builder = renderer.builder();
    builder.Build(scene, time, size, size, out);
    // Drops the interface that Build made but not its glyphs, so the caption's run has to start at
    // the current end of out.glyphs.
    out.interface.clear();
    const float side = static_cast<float>(size);
    // The interface items that follow are in the picture's own pixels.
    out.fit.scale = 1.0f;
    out.fit.offset = {};
    out.fit.width = size;
    out.fit.height = size;
    // Keeps the camera's direction and clip planes and replaces its framing; without a camera,
    // what Build set stays.
    if (const Camera* camera = scene.mainCamera(); camera && out.hasCamera) {
        const Quaternion inverse = Quaternion::Inverse(camera->transform().rotation());
        const Matrix4 view = Matrix4::Rotation(inverse) * Matrix4::Translation(-camera->transform().position());
        const Vector3 at = view.TransformPoint(request.subjectCentre);
        // Half the square in world units, so that the subject's radius takes its share of the side.
        const float half = std::max(request.subjectRadius, 1e-3f) / (2.0f * kShareSubjectRadius);
        // Puts the subject 0.56 of the way up: 1 - 2 * 0.56 = -0.12, so the square's middle lies
        // 0.12 of half below at.y, and the subject 1.12 of half above the bottom edge.
        const float centreY = at.y + half * (1.0f - 2.0f * kShareSubjectCentre);
        out.viewProjection = Matrix4::Orthographic(at.x - half, at.x + half, centreY - half, centreY + half,
                                                   camera->nearClipPlane, camera->farClipPlane) *
                             view;
    }
    if (request.caption.empty()) return;
    const FontAtlas& font = builder.font();
    TextLayout layout(font);
    TextStyle style;
    // Scales the line height with the glyphs: for a side of 1000 the font's pixel height becomes
    // 85, and the line spacing grows by the same factor.
    style.lineHeight = kCaptionPixels * side * font.lineHeight() / font.pixelHeight();
    style.wrapWidth = side * 0.9f;
    style.color = kCaptionColor;
    std::vector<GlyphQuad> glyphs;
    layout.Layout(request.caption, style, glyphs);
    if (glyphs.empty()) return;
    DrawItem item;
    item.kind = DrawKind::Text;
    item.glyphFirst = static_cast<std::uint32_t>(out.glyphs.size());
    // Each quad is a copy, shifted before it joins the list: for a side of 1000 by 500 across and
    // 100 in y.
    for (GlyphQuad q : glyphs) {
        q.x0 += side * 0.5f;
        q.x1 += side * 0.5f;
        q.y0 += side * kShareCaptionCentre;
        q.y1 += side * kShareCaptionCentre;
        out.glyphs.push_back(q);
    }
    item.glyphCount = static_cast<std::uint32_t>(glyphs.size());
    out.interface.push_back(item);
}

}  // namespace

void DrawSharePicture(Renderer& renderer, const Scene& scene, float time, const ShareRequest& request) {
    DrawList list;
    BuildSharePicture(renderer, scene, time, request, list);
    renderer.Submit(list, request.size, request.size);
}

}  // namespace Platform::Render
