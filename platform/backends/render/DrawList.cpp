// Building the frame's draw list from the scene.
#include "platform/backends/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "platform/Utf8.h"
#include "platform/backends/render/KeyboardFocus.h"

namespace Platform::Render {

namespace {

// Skin follows kMaterialShaders, then the looks that no skin wears.
static_assert(static_cast<std::size_t>(Skin::Glass) == kMaterialShaders.size());

// Length of the longest of the matrix's first three columns, that is, the largest stretch along
// any of the object's own axes. VisitWorld takes half of it as a sphere's radius, so an uneven
// scale of (2, 1, 1) counts as 2.
float MaxColumnLength(const Matrix4& m) {
    float best = 0.0f;
    for (int c = 0; c < 3; ++c) {
        const float l = std::sqrt(m.At(0, c) * m.At(0, c) + m.At(1, c) * m.At(1, c) + m.At(2, c) * m.At(2, c));
        best = std::max(best, l);
    }
    return best;
}

// One shared instance, built on first use, so that a mesh without a material goes through the same
// path in ResolveMaterial as any other.
const Material& DefaultMaterial() {
    static const Material material;
    return material;
}

}  // namespace

// The index in kMaterialShaders is taken as the Skin value, so the table and the enum must be
// reordered together; the assertion above checks only where the table ends. On false `out` is left
// as it was, and the caller picks the fallback.
bool ParseSkin(std::string_view shader, Skin& out) {
    for (std::size_t i = 0; i < kMaterialShaders.size(); ++i)
        if (kMaterialShaders[i] == shader) {
            out = static_cast<Skin>(i);
            return true;
        }
    if (shader == "standard" || shader == "glass") {
        out = shader == "glass" ? Skin::Glass : Skin::Default;
        return true;
    }
    return false;
}

// The vectors keep their capacity, so a list reused from frame to frame seldom allocates. The
// background and the camera matrices keep their old values, which is why hasCamera has to be
// tested before they are used.
void DrawList::Clear() {
    opaque.clear();
    transparent.clear();
    interface.clear();
    glyphs.clear();
    hasCamera = false;
}

// `layout_` is built from `*font_`, so the font must not be null and `font_` has to stay declared
// before `layout_` in the class: members are initialised in declaration order.
DrawListBuilder::DrawListBuilder(std::shared_ptr<const FontAtlas> font, std::shared_ptr<const SpriteAtlas> sprites)
    : font_(std::move(font)), sprites_(std::move(sprites)), layout_(*font_) {}

// Fills the item's colours, skin and gravity and always leaves a drawable skin: a null material
// becomes the default one, and an unknown shader falls back to Skin::Default.
void DrawListBuilder::ResolveMaterial(const Material* material, DrawItem& item) {
    const Material& m = material ? *material : DefaultMaterial();
    item.color = m.color;
    if (!ParseSkin(m.shader, item.skin)) {
        item.skin = Skin::Default;
        // insert() reports whether the name is new, so a bad shader is logged once and not every
        // frame. Shader names go into the set bare, while sprites and meshes add a prefix, so
        // equal names of different kinds do not silence each other.
        if (reported_.insert(m.shader).second)
            LogError("Renderer: unknown shader \"" + m.shader + "\" on material \"" + m.name +
                     "\"; drawn as \"default\"");
    }
    // "_Color2" wins over "color2". With neither, the second colour is the main one moved 60%
    // towards white: a channel of 0.5 becomes 0.8.
    auto second = m.colors.find("_Color2");
    if (second == m.colors.end()) second = m.colors.find("color2");
    item.color2 = second != m.colors.end() ? second->second : Color::Lerp(m.color, Color::White(), 0.6f);
    const Vector4 g = m.GetVector("_Gravity");
    item.gravity = {g.x, g.y, g.z};
}

namespace {
// The focus ring, in reference-canvas pixels: a gap around the control, then two bands.
constexpr float kFocusRingGap = 6.0f;
constexpr float kFocusRingBand = 6.0f;
const Color kFocusRingOuter{1.0f, 1.0f, 1.0f, 1.0f};
const Color kFocusRingInner{0.02f, 0.02f, 0.06f, 1.0f};
const Color kMissingGlyphInk{1.0f, 0.45f, 0.45f, 1.0f};
}  // namespace

// An empty name is a valid request for a plain rectangle, answered without asking the atlas or
// logging. The focus ring's bands and the text caret are drawn this way too.
SpriteInfo DrawListBuilder::FindSprite(const std::string& name) {
    if (name.empty()) return {SpriteShape::RoundedRect, {}, 0.0f, true};
    const SpriteInfo info = sprites_->Find(name);
    if (!info.known && reported_.insert("sprite:" + name).second)
        LogError("Renderer: unknown sprite \"" + name + "\"; drawn as a rounded rectangle");
    return info;
}

// Refills `out` from scratch: the world first, and only with an active camera, then the interface,
// which is built either way. Text of both shares out.glyphs, and items refer to it by index range,
// so nothing may be removed from it or reordered in between.
void DrawListBuilder::Build(const Scene& scene, float time, int width, int height, DrawList& out) {
    out.Clear();
    out.time = time;
    out.fit = CanvasFit::ForFramebuffer(width, height);

    if (const Camera* camera = scene.mainCamera(); camera && camera->isActiveAndEnabled()) {
        out.hasCamera = true;
        out.background = camera->backgroundColor;
        // Without an override the width follows the framebuffer: 1080x1920 gives an aspect of
        // 0.5625, so an orthographicSize of 5 shows 5 units up and down and 2.8125 to each side.
        // The max() keeps a framebuffer of zero size from dividing by zero.
        const float aspect = camera->aspectOverride > 0.0f
                                 ? camera->aspectOverride
                                 : static_cast<float>(std::max(width, 1)) / static_cast<float>(std::max(height, 1));
        const float halfH = camera->orthographicSize, halfW = halfH * aspect;
        const Quaternion inverse = Quaternion::Inverse(camera->transform().rotation());
        out.viewRotation = inverse;
        // The inverse of the camera's placement: the rightmost factor applies first, so points
        // move by minus the position and are then turned back. The camera's scale plays no part.
        const Matrix4 view = Matrix4::Rotation(inverse) * Matrix4::Translation(-camera->transform().position());
        out.viewProjection =
            Matrix4::Orthographic(-halfW, halfW, -halfH, halfH, camera->nearClipPlane, camera->farClipPlane) * view;
        bool holds = false;
        float opacity = 0.0f;
        focusedInWorld_ = nullptr;
        // The cast only serves to reach root(); VisitWorld takes its objects as const. What the
        // walk reports in `holds` and `opacity` is of use to parents with a mesh, so at the top it
        // is dropped.
        for (const auto& child : const_cast<Scene&>(scene).root().children())
            VisitWorld(*child, Matrix4::Identity(), Quaternion::Identity(), out, holds, opacity);
        // Back to front; among equals the sorting order, then the scene's order.
        std::stable_sort(out.transparent.begin(), out.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
            // The larger world z is drawn first, so this order suits a camera that looks towards
            // +z. At equal depth a sorting order of 1 comes before 3, and the stable sort leaves
            // full ties in the order they were visited.
            return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
        });
    }

    // The order matters: the layout fills `nodes_`, FitLabelGroups measures those nodes, and
    // AddInterface reads the group sizes it found.
    ComputeUiLayout(scene, nodes_);
    FitLabelGroups();
    for (const UiNode& node : nodes_) AddInterface(node, out);
    // Over everything, so that nothing of the control's own face hides it.
    for (const UiNode& node : nodes_) AddFocusRing(node, out);
    if (focusedInWorld_) AddWorldFocusRing(*scene.mainCamera(), *focusedInWorld_, width, height, out);
}

void DrawListBuilder::AddWorldFocusRing(const Camera& camera, const GameObject& object, int width, int height,
                                        DrawList& out) {
    const auto disc = KeyboardFocus::WorldControlRect(camera, object, width, height);
    if (!disc) return;
    // The same two bands as round a control of the interface, round the model's disc, a little further
    // out: a model's rim (a ball's glass) reaches past its collider.
    const Color bands[] = {kFocusRingOuter, kFocusRingInner};
    // `at` is how far a band's outer edge lies from the disc. For a disc 200 wide it starts at 12
    // + 6 + 12 = 30, giving a light ring 260 wide; the dark one follows at 24, 248 wide. Its inner
    // edge then stays 18 away from the disc.
    float at = 0.06f * disc->width + kFocusRingGap + 2.0f * kFocusRingBand;
    for (const Color& color : bands) {
        DrawItem item;
        item.kind = DrawKind::Quad;
        item.color = color;
        item.sprite = {SpriteShape::Ring, {}, 0.0f, true};
        item.rect = Rect::FromCenter(disc->center(), {disc->width + 2.0f * at, disc->height + 2.0f * at});
        // Here `radius` holds the thickness of the ring. It equals the step by which `at` shrinks,
        // so the two bands touch without overlapping.
        item.radius = kFocusRingBand;
        out.interface.push_back(item);
        at -= kFocusRingBand;
    }
}

void DrawListBuilder::AddFocusRing(const UiNode& node, DrawList& out) {
    const auto* button = node.object->GetComponent<UIButton>();
    if (!button || !button->focused || !button->enabled() || node.alpha <= 0.0f) return;
    const Rect inner = HitRect(node);
    // The ring's items are not clipped themselves, so it is all or nothing: a control scrolled so
    // far that its centre leaves the clip area loses its ring, otherwise the ring is drawn whole.
    if (!node.clip.Contains(inner.center())) return;
    // Two bands, light outside and dark inside: one of them stands out by 3:1 or more against any
    // colour around it, light or dark.
    const Color bands[] = {kFocusRingOuter, kFocusRingInner};
    // Starts 18 out from the hit rectangle. The light band covers 18 to 12, the dark one 12 to 6,
    // and the last 6 stay free as the gap.
    float at = kFocusRingGap + 2.0f * kFocusRingBand;
    for (const Color& color : bands) {
        const Rect r{inner.x - at, inner.y - at, inner.width + 2.0f * at, inner.height + 2.0f * at};
        const float b = kFocusRingBand;
        // Two strips over the full width, and two side strips shortened by a band at each end so
        // that no corner is covered twice. A 100x40 control gets an outer frame of 136x76, with
        // side strips 64 tall.
        const Rect edges[] = {{r.x, r.y, r.width, b},
                              {r.x, r.yMax() - b, r.width, b},
                              {r.x, r.y + b, b, r.height - 2.0f * b},
                              {r.xMax() - b, r.y + b, b, r.height - 2.0f * b}};
        for (const Rect& edge : edges) {
            DrawItem item;
            item.kind = DrawKind::Quad;
            item.color = color;
            item.sprite = FindSprite("");
            item.rect = edge;
            out.interface.push_back(item);
        }
        at -= b;
    }
}

// Walks the tree depth first, adding each object's items and handing the combined transform down.
// `holdsContent` and `contentOpacity` travel the other way: they are only ever raised, so one pair
// of variables collects the result of all siblings. An inactive object, or one with a RectLayout,
// ends the walk for its whole subtree.
void DrawListBuilder::VisitWorld(const GameObject& object, const Matrix4& parent, Quaternion parentRotation,
                                 DrawList& out, bool& holdsContent, float& contentOpacity) {
    if (!object.activeSelf() || object.GetComponent<RectLayout>()) return;
    const Transform& t = object.transform();
    const Matrix4 world = parent * Matrix4::TRS(t.localPosition, t.localRotation, t.localScale);
    // Kept apart from `world` because the matrix also holds scale, while normals need the plain
    // rotation.
    const Quaternion rotation = parentRotation * t.localRotation;
    const Vector3 origin = world.TransformPoint({});

    // Indices and not pointers, because visiting the children appends to out.opaque and may move
    // its storage.
    std::vector<std::size_t> windowed;  // opaque meshes of this object, waiting to learn about their contents
    bool ownContent = false;
    for (const auto& component : object.components()) {
        if (!component->enabled() || component->destroyed()) continue;
        if (auto* mesh = dynamic_cast<const MeshRenderer*>(component.get())) {
            if (mesh->mesh != "sphere" && reported_.insert("mesh:" + mesh->mesh).second)
                LogError("Renderer: unknown mesh \"" + mesh->mesh + "\" on \"" + object.name + "\"; drawn as a sphere");
            DrawItem item;
            item.kind = DrawKind::Mesh;
            item.model = world;
            item.rotation = rotation;
            // Only the first material of the list is used.
            ResolveMaterial(mesh->materials.empty() ? nullptr : mesh->materials.front().get(), item);
            const bool transparent = mesh->transparent || item.skin == Skin::Glass;
            // The sphere's radius is 0.5 before scaling, so this is its nearest z. A glass ball at
            // z 3 with scale 2 gets depth 2, and a sprite at its centre has depth 3: the sprite is
            // drawn first and the glass over it.
            item.depth = origin.z - 0.5f * MaxColumnLength(world);
            if (transparent) {
                out.transparent.push_back(item);
            } else {
                windowed.push_back(out.opaque.size());
                out.opaque.push_back(item);
            }
        } else if (auto* sprite = dynamic_cast<const SpriteRenderer*>(component.get())) {
            // Faded out, it still keeps its window open: the dive's lowest point shows the window empty.
            ownContent = true;
            // The most opaque sprite decides how clear the window of a mesh further up will be.
            contentOpacity = std::max(contentOpacity, sprite->color.a);
            if (sprite->color.a <= 0.0f) continue;
            DrawItem item;
            item.kind = DrawKind::Quad;
            item.model = world;
            item.color = sprite->color;
            item.sprite = FindSprite(sprite->sprite);
            item.rect = {-0.5f, -0.5f, 1.0f, 1.0f};
            // In units of the 1x1 quad: 0.5 rounds a button's ends fully, and any other sprite
            // with rounded corners gets a flat 0.1, whatever its own radius is.
            item.radius =
                item.sprite.shape == SpriteShape::Button ? 0.5f : (item.sprite.cornerRadius > 0.0f ? 0.1f : 0.0f);
            item.depth = origin.z;
            item.order = sprite->sortingOrder;
            out.transparent.push_back(item);
            ownContent = true;
        } else if (auto* text = dynamic_cast<const TextMesh*>(component.get())) {
            if (text->text.empty()) continue;
            DrawItem item;
            item.kind = DrawKind::Text;
            item.model = world;
            // Has to be read before AddWorldText appends; the count is then the growth of the
            // vector, outline copies included.
            item.glyphFirst = static_cast<std::uint32_t>(out.glyphs.size());
            AddWorldText(*text, out);
            item.glyphCount = static_cast<std::uint32_t>(out.glyphs.size()) - item.glyphFirst;
            item.depth = origin.z;
            // Text that yields no glyphs adds no item and does not count as content, so it opens
            // no window.
            if (item.glyphCount == 0) continue;
            out.transparent.push_back(item);
            ownContent = true;
        } else if (auto* button = dynamic_cast<const UIButton*>(component.get()); button && button->focused) {
            focusedInWorld_ = &object;
        }
    }
    // Separate variables, so that a mesh's window depends only on what lies below it and not on
    // sprites beside it on the same object or on earlier siblings.
    bool childContent = false;
    float childOpacity = 0.0f;
    for (const auto& child : object.children()) VisitWorld(*child, world, rotation, out, childContent, childOpacity);
    for (std::size_t index : windowed) {
        out.opaque[index].window = childContent;
        // The more faded the content, the murkier the window: a best sprite alpha of 0.3 gives
        // 0.7. Without content below, the murk is 0 and the window stays shut.
        out.opaque[index].murk = childContent ? 1.0f - std::clamp(childOpacity, 0.0f, 1.0f) : 0.0f;
    }
    contentOpacity = std::max(contentOpacity, childOpacity);
    // Own and inherited content are both passed up, so a mesh several levels above a label opens
    // its window as well.
    holdsContent = holdsContent || ownContent || childContent;
}

void DrawListBuilder::AddInterface(const UiNode& node, DrawList& out) {
    // A clip area that covers the whole canvas counts as no clipping.
    const bool clipped =
        node.clip.x > 0.0f || node.clip.y > 0.0f || node.clip.width < kCanvasWidth || node.clip.height < kCanvasHeight;
    if (clipped && (node.clip.width <= 0.0f || node.clip.height <= 0.0f)) return;
    if (node.alpha <= 0.0f) return;
    for (const auto& component : node.object->components()) {
        if (!component->enabled() || component->destroyed()) continue;
        // Marks where this component's items begin, so that the loop at the end can stamp the
        // node's clip on just those; the helpers that add text know nothing of it.
        const std::size_t before = out.interface.size();
        if (auto* image = dynamic_cast<const UIImage*>(component.get())) {
            const float alpha = image->color.a * node.alpha;
            if (alpha <= 0.0f) continue;
            DrawItem item;
            item.kind = DrawKind::Quad;
            item.color = image->color.WithAlpha(alpha);
            item.sprite = FindSprite(image->sprite);
            item.rect = node.rect;
            const float shortest = std::min(node.rect.width, node.rect.height);
            // In canvas pixels here: a 300x80 button gets 40, half its shorter side. Other sprites
            // scale their own radius with the node, capped at that same half so that opposite
            // corners cannot overlap.
            item.radius = item.sprite.shape == SpriteShape::Button
                              ? shortest * 0.5f
                              : std::min(item.sprite.cornerRadius * node.scale.y, shortest * 0.5f);
            out.interface.push_back(item);
        } else if (auto* text = dynamic_cast<const UIText*>(component.get())) {
            AddInterfaceText(node, text->text, text->color, text->fontSize, {}, out);
        } else if (auto* label = dynamic_cast<const UITextMeshLabel*>(component.get())) {
            LabelLook look{label->alignLeft, label->singleLine, label->balance};
            // A label of a group starts at the smallest fit found in it, so that all its members
            // come out alike. Labels without a group find nothing here, since FitLabelGroups
            // stores no empty name.
            if (const auto group = groupFits_.find(label->sizeGroup); group != groupFits_.end())
                look.startFit = group->second;
            AddInterfaceText(node, label->text, label->color, label->fontSize, look, out);
        } else if (auto* field = dynamic_cast<const UITextField*>(component.get())) {
            AddTextField(node, *field, out);
            continue;  // clipped to its own box
        } else if (auto* mesh = dynamic_cast<const MeshRenderer*>(component.get())) {
            DrawItem item;
            item.kind = DrawKind::Mesh;
            const Vector2 c = node.rect.center();
            item.rotation = node.object->transform().rotation();
            // The mesh's size comes from the node's scale and not from its rectangle, which gives
            // only the centre. A node has no depth scale, so x stands in for z.
            item.model = Matrix4::TRS({c.x, c.y, 0.0f}, item.rotation, {node.scale.x, node.scale.y, node.scale.x});
            ResolveMaterial(mesh->materials.empty() ? nullptr : mesh->materials.front().get(), item);
            item.color.a *= node.alpha;
            out.interface.push_back(item);
        }
        for (std::size_t i = before; i < out.interface.size(); ++i) {
            out.interface[i].clipped = clipped;
            out.interface[i].clip = node.clip;
        }
    }
}

// Lays the text out into `scratch_`, smaller each time until it fits, then copies the result to
// out.glyphs, with the rim before the letters. The glyphs stay in the label's own space; the
// item's model matrix places them.
void DrawListBuilder::AddWorldText(const TextMesh& text, DrawList& out) {
    TextStyle style{text.fontSize, text.width, text.color};
    if (text.shape == TextMesh::Shape::TriangleDown) style.triangleHeight = text.height;
    // Long answers shrink to their shape in small steps, down to the label's floor; there a word too
    // wide for its line is hyphenated, and text that still does not fit (a long text of the player's)
    // shrinks on, so that nothing ever spills out of the shape.
    const bool shrinks = text.minFontSize > 0.0f;
    // The min() keeps a minimum larger than the font size from enlarging the text.
    const float floor = shrinks ? std::min(text.minFontSize, text.fontSize) : text.fontSize;
    for (float size = text.fontSize;;) {
        scratch_.clear();
        const bool atFloor = shrinks && size <= floor;
        style.lineHeight = size;
        style.maxLines = atFloor ? 0 : text.maxLines;
        style.hyphenate = atFloor;
        const TextMetrics m = layout_.Layout(text.text, style, scratch_);
        // When the loop ends, `scratch_` holds the last attempt, even one that still overflows at
        // the smallest size allowed.
        if (!m.overflow || !shrinks || size <= floor * kLeastTextFit) break;
        const float next = size * 0.95f;
        // Stops exactly on the floor instead of stepping over it, so that hyphenation gets its try
        // at that size. From 1.0 with a floor of 0.92 the sizes run 1.0, 0.95, 0.92 and then
        // 0.874, where plain steps would have gone to 0.9025.
        size = size > floor && next < floor ? floor : next;
    }
    if (text.outline.a > 0.0f) {
        // Eight offset copies under the letters make a soft rim of the outline colour.
        const float r = style.lineHeight * 0.06f;
        // 0.7071 is about 1/√2, which puts the diagonal copies at the same distance `r` as the
        // straight ones and keeps the rim even.
        const float d = r * 0.7071f;
        const Vector2 offsets[] = {{r, 0}, {-r, 0}, {0, r}, {0, -r}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
        for (const Vector2 o : offsets)
            for (GlyphQuad q : scratch_) {
                q.x0 += o.x;
                q.x1 += o.x;
                q.y0 += o.y;
                q.y1 += o.y;
                // Multiplied by the letter's own alpha, so that the rim fades together with the
                // text.
                q.color = {text.outline.r, text.outline.g, text.outline.b, text.outline.a * q.color.a};
                out.glyphs.push_back(q);
            }
    }
    // The letters go in last, so that they lie over their rim.
    out.glyphs.insert(out.glyphs.end(), scratch_.begin(), scratch_.end());
}

// Works in three steps: glyphs are placed from a pen at 0, the caret's position then decides one
// shift for the whole line, and the shifted glyphs are cut to the field's box. An empty field
// shows its placeholder, with the caret at the start.
void DrawListBuilder::AddTextField(const UiNode& node, const UITextField& field, DrawList& out) {
    const bool empty = field.text.empty();
    const std::string& shown = empty ? field.placeholder : field.text;
    const Color ink = empty ? field.placeholderColor : field.color;
    const float alpha = ink.a * node.alpha;
    if (alpha <= 0.0f || field.fontSize <= 0.0f) return;
    const float pixels = field.fontSize * std::fabs(node.scale.y);
    // The atlas measures glyphs at its own pixel height. Text of 40 pixels from an atlas baked at
    // 80 takes every metric times 0.5.
    const float scale = pixels / font_->pixelHeight();
    const float inset = 0.4f * pixels;
    const float left = node.rect.x + inset, right = node.rect.xMax() - inset;
    // Centres the span from descent to ascent on the box. The descent is negative: with an ascent
    // of 40 and a descent of -10 at scale 1 the baseline lies 15 below the centre, and the span
    // reaches 25 to either side.
    const float baseline = node.rect.center().y - 0.5f * (font_->ascent() + font_->descent()) * scale;
    const float invW = 1.0f / static_cast<float>(std::max(font_->width(), 1));
    const float invH = 1.0f / static_cast<float>(std::max(font_->height(), 1));
    // Pen positions first: the caret's decides how far the line scrolls left.
    scratch_.clear();
    float pen = 0.0f, caretX = 0.0f;
    char32_t cp = 0;
    for (std::size_t at = 0; at < shown.size();) {
        // The caret is a byte offset, so it is compared before Next moves `at` past the character;
        // it matches only where a character begins.
        if (!empty && at == field.caret) caretX = pen;
        Utf8::Next(shown, at, cp);
        const Glyph& g = font_->Find(cp);
        // A glyph without a picture, such as a space, adds no quad but still moves the pen.
        if (g.u1 > g.u0) {
            GlyphQuad q;
            q.x0 = pen + g.x0 * scale;
            q.x1 = pen + g.x1 * scale;
            q.y0 = baseline + g.y0 * scale;
            q.y1 = baseline + g.y1 * scale;
            q.u0 = g.u0 * invW;
            q.u1 = g.u1 * invW;
            q.v0 = g.v1 * invH;
            q.v1 = g.v0 * invH;
            // A character the font lacks shows as its stand-in, marked, so that the player sees which.
            q.color = font_->Has(cp) ? ink.WithAlpha(alpha) : kMissingGlyphInk.WithAlpha(alpha);
            scratch_.push_back(q);
        }
        pen += g.advance * scale;
    }
    // The loop ends before it reaches the position behind the last character, so a caret there, or
    // beyond it, takes the final pen position.
    if (!empty && field.caret >= field.text.size()) caretX = pen;
    const float shift = left + std::min(0.0f, (right - left) - caretX);
    Rect clip = node.rect;
    // Intersects the field's box with the clip it inherits. If the two do not meet, the size
    // becomes 0 and not negative.
    const float x0 = std::max(clip.x, node.clip.x), y0 = std::max(clip.y, node.clip.y);
    const float x1 = std::min(clip.xMax(), node.clip.xMax()), y1 = std::min(clip.yMax(), node.clip.yMax());
    clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    if (!scratch_.empty()) {
        DrawItem item;
        item.kind = DrawKind::Text;
        item.glyphFirst = static_cast<std::uint32_t>(out.glyphs.size());
        for (GlyphQuad q : scratch_) {
            q.x0 += shift;
            q.x1 += shift;
            out.glyphs.push_back(q);
        }
        item.glyphCount = static_cast<std::uint32_t>(scratch_.size());
        item.clipped = true;
        item.clip = clip;
        out.interface.push_back(item);
    }
    if (field.editing) {
        DrawItem caret;
        caret.kind = DrawKind::Quad;
        caret.color = field.color.WithAlpha(field.color.a * node.alpha);
        caret.sprite = FindSprite("");
        const float height = (font_->ascent() - font_->descent()) * scale;
        // Four pixels wide at scale 1 and centred on the pen position, hence the step of 2 to the
        // left. It takes the same shift as the glyphs, so it scrolls with them.
        caret.rect = {shift + caretX - 2.0f * std::fabs(node.scale.x), node.rect.center().y - 0.5f * height,
                      4.0f * std::fabs(node.scale.x), height};
        caret.clipped = true;
        caret.clip = clip;
        out.interface.push_back(caret);
    }
}

// Measures the labels before anything is drawn and keeps the smallest fit of each size group: with
// members that need 1.0 and 0.81, both are drawn from 0.81. Disabled or empty labels have no say.
// The glyphs laid out on the way are thrown away.
void DrawListBuilder::FitLabelGroups() {
    groupFits_.clear();
    for (const UiNode& node : nodes_) {
        const auto* label = node.object->GetComponent<UITextMeshLabel>();
        if (!label || !label->enabled() || label->sizeGroup.empty() || label->text.empty()) continue;
        const float fit = FitInterfaceText(node, label->text, label->color, label->fontSize,
                                           {label->alignLeft, label->singleLine, label->balance});
        const auto [at, added] = groupFits_.try_emplace(label->sizeGroup, fit);
        if (!added) at->second = std::min(at->second, fit);
    }
}

// Shrinks the text in steps of 10% and returns the factor it stopped at. The glyphs of that last
// attempt stay in `scratch_`, which is what AddInterfaceText uses; FitLabelGroups wants only the
// number.
float DrawListBuilder::FitInterfaceText(const UiNode& node, const std::string& text, Color color, float fontSize,
                                        const LabelLook& look) {
    // Turns a font size into a line height: with a ratio of 1.2, text of 40 pixels takes lines of
    // 48.
    const float linePerPixel = font_->lineHeight() / font_->pixelHeight();
    const float pixels = fontSize * std::fabs(node.scale.y);
    TextStyle style{pixels * linePerPixel, node.rect.width, color};
    style.align = look.alignLeft ? TextAlign::Left : TextAlign::Center;
    style.balance = look.balance;
    // One line only: wrapping is off and the line must fit the width.
    if (look.singleLine) style.wrapWidth = 0.0f;
    // Translations run longer than the words the layout was made for: shrink until the text fits.
    float fit = look.startFit;
    for (;; fit *= 0.9f) {
        scratch_.clear();
        style.lineHeight = pixels * fit * linePerPixel;
        const TextMetrics m = layout_.Layout(text, style, scratch_);
        // Half a pixel of slack keeps rounding from shrinking a text that fits exactly.
        const bool fits = m.height <= node.rect.height + 0.5f && !m.overflow &&
                          (!look.singleLine || m.width <= node.rect.width + 0.5f);
        // Gives up before a step would fall below kMinimumTextFit. From 1.0 the last size tried is
        // about 0.53, since the next would be 0.48; text that still does not fit there is drawn as
        // it is.
        if (fits || fit * 0.9f < kMinimumTextFit) break;
    }
    return fit;
}

void DrawListBuilder::AddInterfaceText(const UiNode& node, const std::string& text, Color color, float fontSize,
                                       const LabelLook& look, DrawList& out) {
    const float alpha = color.a * node.alpha;
    if (text.empty() || alpha <= 0.0f || fontSize <= 0.0f) return;
    FitInterfaceText(node, text, color.WithAlpha(alpha), fontSize, look);
    if (look.singleLine && look.alignLeft) {
        // Wrapping is off, so the layout centred the line on its own width: move it to the left edge.
        float minX = 1e9f;
        for (const GlyphQuad& q : scratch_) minX = std::min(minX, q.x0);
        // Glyph positions are relative to the rectangle's centre, so its left edge is at minus
        // half the width. In a box 200 wide a line that starts at -30 is moved by -70, to -100.
        const float shift = -node.rect.width * 0.5f - minX;
        for (GlyphQuad& q : scratch_) {
            q.x0 += shift;
            q.x1 += shift;
        }
    }
    if (scratch_.empty()) return;
    DrawItem item;
    item.kind = DrawKind::Text;
    item.glyphFirst = static_cast<std::uint32_t>(out.glyphs.size());
    const Vector2 c = node.rect.center();
    // Moves the glyphs from the rectangle's centre to their place on the canvas, so the item needs
    // no model matrix of its own.
    for (GlyphQuad q : scratch_) {
        q.x0 += c.x;
        q.x1 += c.x;
        q.y0 += c.y;
        q.y1 += c.y;
        out.glyphs.push_back(q);
    }
    item.glyphCount = static_cast<std::uint32_t>(scratch_.size());
    out.interface.push_back(item);
}

}  // namespace Platform::Render
