#include "platform/backends/render/StandInFrame.h"

namespace Platform::Render {

DrawList StandInFrame() {
    DrawList list;
    list.hasCamera = true;
    list.fit = CanvasFit::ForFramebuffer(1, 1);

    DrawItem ball;
    ball.kind = DrawKind::Mesh;
    ball.window = true;
    list.opaque.push_back(ball);

    // Seen through the identity camera, a unit of the world is the whole pixel: a picture of no atlas
    // texels is magnified, one of the whole atlas minified.
    DrawItem picture;
    picture.sprite.shape = SpriteShape::Texture;
    picture.rect = {-0.5f, -0.5f, 1.0f, 1.0f};
    list.transparent.push_back(picture);
    picture.sprite.uv = {0.0f, 0.0f, 1.0f, 1.0f};
    list.transparent.push_back(picture);
    DrawItem glass = ball;
    glass.skin = Skin::Glass;
    glass.window = false;
    list.transparent.push_back(glass);

    picture.rect = {0.0f, 0.0f, kCanvasWidth, kCanvasHeight};
    list.interface.push_back(picture);
    DrawItem panel;
    panel.sprite.shape = SpriteShape::Panel;
    panel.rect = picture.rect;
    panel.color.a = 0.5f;  // not opaque, so that it hides nothing behind it
    list.interface.push_back(panel);
    DrawItem text;
    text.kind = DrawKind::Text;
    text.glyphCount = 1;
    list.glyphs.push_back({0.0f, 0.0f, kCanvasWidth, kCanvasHeight, 0.0f, 0.0f, 1.0f, 1.0f, Color::White()});
    list.interface.push_back(text);
    return list;
}

}  // namespace Platform::Render
