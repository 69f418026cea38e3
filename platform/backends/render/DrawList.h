// What one frame draws, built from the scene's rendering data without touching the GPU: the camera's
// background, the world's opaque and transparent items, and the interface items in tree order.
//
// World: MeshRenderer, SpriteRenderer and TextMesh on active objects outside the interface tree. Opaque
// meshes first; then transparent meshes, sprites and labels from back to front (a mesh by its nearest
// point, so that a shell is drawn after what it encloses). A mesh with sprites or labels below it, as the
// ball holds its triangle and answer, opens a window on its camera side so that they can be seen.
// Interface: UIImage, UIText, UITextMeshLabel, UITextField and MeshRenderer of the interface tree, depth first.
// Only enabled components are drawn. An image without a sprite name is a plain rectangle; a name the
// sprite atlas does not know is reported once and drawn as a rounded one.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/backends/render/CanvasFit.h"
#include "platform/backends/render/FontAtlas.h"
#include "platform/backends/render/RenderMath.h"
#include "platform/backends/render/SpriteAtlas.h"
#include "platform/backends/render/TextLayout.h"
#include "platform/backends/render/UiLayout.h"

namespace Platform {
class Camera;
class GameObject;
class Material;
class Scene;
class TextMesh;
class UITextField;
}  // namespace Platform

namespace Platform::Render {

// The ball skins and other mesh looks, selected by Material::shader; the numbers are the shader's.
// In the order of kMaterialShaders (platform/Rendering.h), then the glass.
enum class Skin : int {
    Default = 0,
    Classic,
    Glossy,
    Knitted,
    Festive,
    Ornament,
    Sparkle,
    Hearts,
    Fur,
    Acid,
    TwoTone,
    Toon,
    Pumpkin,
    Glass
};
// Known names map to their look; "standard" is the default look. False for unknown names.
bool ParseSkin(std::string_view shader, Skin& out);

enum class DrawKind : std::uint8_t { Mesh, Quad, Text };

struct DrawItem {
    DrawKind kind = DrawKind::Quad;
    Matrix4 model;                                 // world items: object to world; interface meshes: object to canvas
    Quaternion rotation = Quaternion::Identity();  // object to world (or canvas), for normals
    Color color = Color::White();
    // Meshes.
    Skin skin = Skin::Default;
    bool window = false;
    Color color2 = Color::White();
    Vector3 gravity;  // "_Gravity" in the object's frame
    // Quads: a unit square around the origin in world items, `rect` on the canvas in interface items.
    SpriteInfo sprite;
    Rect rect;
    float radius = 0.0f;  // corner radius in the quad's own units
    // Text: glyphs [glyphFirst, glyphFirst + glyphCount) of DrawList::glyphs, in the item's model space.
    std::uint32_t glyphFirst = 0;
    std::uint32_t glyphCount = 0;
    // Interface clipping, on the canvas.
    bool clipped = false;
    Rect clip;
    float depth = 0.0f;  // world z used for sorting
    int order = 0;       // SpriteRenderer::sortingOrder: among equal depths, higher draws later
};

struct DrawList {
    Color background = Color::Black();
    bool hasCamera = false;
    Matrix4 viewProjection;                            // world to clip space
    Quaternion viewRotation = Quaternion::Identity();  // world to camera directions
    float time = 0.0f;                                 // seconds, for the skins that move
    CanvasFit fit;
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;  // back to front
    std::vector<DrawItem> interface;    // in drawing order
    std::vector<GlyphQuad> glyphs;

    void Clear();
    std::size_t size() const { return opaque.size() + transparent.size() + interface.size(); }
};

class DrawListBuilder {
public:
    DrawListBuilder(std::shared_ptr<const FontAtlas> font, std::shared_ptr<const SpriteAtlas> sprites);

    // `width` x `height` is the framebuffer: the camera's aspect follows it unless the camera fixes one.
    void Build(const Scene& scene, float time, int width, int height, DrawList& out);

    const FontAtlas& font() const { return *font_; }
    const SpriteAtlas& sprites() const { return *sprites_; }

    // Interface labels that do not fit their rectangle are shrunk, down to this fraction of their size.
    static constexpr float kMinimumTextFit = 0.5f;

private:
    void VisitWorld(const GameObject& object, const Matrix4& parent, Quaternion parentRotation, DrawList& out,
                    bool& holdsContent);
    void AddInterface(const UiNode& node, DrawList& out);
    struct LabelLook {
        bool alignLeft = false;
        bool singleLine = false;
        bool balance = false;
    };
    void AddInterfaceText(const UiNode& node, const std::string& text, Color color, float fontSize,
                          const LabelLook& look, DrawList& out);
    void AddWorldText(const TextMesh& text, DrawList& out);
    // A text field's one line, literal (no colour tags), scrolled so that the caret stays in view.
    void AddTextField(const UiNode& node, const UITextField& field, DrawList& out);
    // The keyboard focus ring around a focused control, and the round one around a model in the world
    // that is a control.
    void AddFocusRing(const UiNode& node, DrawList& out);
    void AddWorldFocusRing(const Camera& camera, const GameObject& object, int width, int height, DrawList& out);
    void ResolveMaterial(const Material* material, DrawItem& item);
    SpriteInfo FindSprite(const std::string& name);

    std::shared_ptr<const FontAtlas> font_;
    std::shared_ptr<const SpriteAtlas> sprites_;
    TextLayout layout_;
    std::vector<UiNode> nodes_;
    std::vector<GlyphQuad> scratch_;
    const GameObject* focusedInWorld_ = nullptr;  // found while the world is visited
    std::set<std::string> reported_;
};

}  // namespace Platform::Render
