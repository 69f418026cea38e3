// The interface layout pass.
#include "platform/backends/render/UiLayout.h"

#include "platform/GameObject.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/UI.h"

namespace Platform::Render {

namespace {

// What Visit hands from an object down to its children. It is passed by const reference and copied
// into a fresh Frame at each level, so a sibling never sees another's scale, alpha or clip.
struct Frame {
    Rect local;      // the object's rectangle in its own layout space (before its ancestors' scales)
    Vector2 scale;   // layout -> canvas
    Vector2 offset;  // canvas = local * scale + offset
    float alpha;
    Rect clip;
};

Vector2 ToCanvas(const Frame& f, Vector2 p) { return {p.x * f.scale.x + f.offset.x, p.y * f.scale.y + f.offset.y}; }

// Null both for a missing component and for one switched off, so callers need a single test.
template <class T>
T* Enabled(const GameObject& object) {
    T* c = object.GetComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

// Adds the object's node and then its subtree. The node goes in before the recursion, so a
// parent's index is always smaller than its children's; HitTest relies on this order.
void Visit(GameObject& object, const Frame& parent, int parentIndex, std::vector<UiNode>& out) {
    if (!object.activeSelf()) return;
    Rect local = parent.local;
    if (auto* layout = object.GetComponent<RectLayout>()) {
        // Worked in unscaled layout space: in a parent at x 0 and 1080 wide, anchor 0.5 with
        // offset -100 puts the centre at 440.
        Vector2 centre{parent.local.x + layout->anchor.x * parent.local.width + layout->offset.x,
                       parent.local.y + layout->anchor.y * parent.local.height + layout->offset.y};
        // A scroll view's content slides: its left edge runs from the view's left edge (position 0)
        // to its right edge meeting the view's right edge (position 1).
        if (const GameObject* up = object.parent()) {
            if (auto* scroll = up->GetComponent<ScrollView>(); scroll && scroll->content == &object) {
                // This replaces the anchored x only; y keeps its anchor. In a view 1000 wide at x
                // 0, content 3000 wide overflows by 2000, so position 0.5 puts its left edge at
                // -1000 and its centre at 500.
                const float overflow = layout->size.x - parent.local.width;
                const float left = parent.local.x - scroll->horizontalNormalizedPosition * overflow;
                centre.x = left + layout->size.x * 0.5f + layout->offset.x;
            }
        }
        local = Rect::FromCenter(centre, layout->size);
    }
    const Vector3 s = object.transform().localScale;
    Frame frame;
    frame.local = local;
    // Scaling about the object's centre c: canvas = parent(c + s * (p - c)).
    const Vector2 c = local.center();
    frame.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    // The offset is solved so that c lands where the parent's mapping puts it. Under an identity
    // parent, centre 540 and scale 0.5 give offset 270: 540 stays at 540 while 440 moves to 490.
    const Vector2 cc = ToCanvas(parent, c);
    frame.offset = {cc.x - frame.scale.x * c.x, cc.y - frame.scale.y * c.y};
    frame.alpha = parent.alpha;
    if (auto* group = Enabled<CanvasGroup>(object)) frame.alpha *= group->alpha;
    frame.clip = parent.clip;

    UiNode node;
    node.object = &object;
    const Vector2 p0 = ToCanvas(frame, {local.x, local.y});
    const Vector2 p1 = ToCanvas(frame, {local.xMax(), local.yMax()});
    // A negative scale swaps the corners, so the minimum and the absolute size keep the rectangle
    // well formed.
    node.rect = {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
    node.scale = frame.scale;
    node.alpha = frame.alpha;
    node.clip = frame.clip;
    node.parent = parentIndex;
    // Children refer to their parent by index, because push_back may move the nodes.
    const int index = static_cast<int>(out.size());
    out.push_back(node);

    // Narrowed only after the node has taken its clip: the view itself is cut by its ancestors
    // alone, its children by the view too.
    if (Enabled<ScrollView>(object)) frame.clip = Rect::Intersect(frame.clip, node.rect);
    for (const auto& child : object.children()) Visit(*child, frame, index, out);
}

// Stops descending at the first RectLayout on each branch, since Visit then covers that whole
// subtree; going on would list nested layouts twice.
void FindRoots(GameObject& object, std::vector<UiNode>& out) {
    for (const auto& child : object.children()) {
        if (!child->activeSelf()) continue;
        if (child->GetComponent<RectLayout>()) {
            const Rect canvas{0.0f, 0.0f, kCanvasWidth, kCanvasHeight};
            Visit(*child, {canvas, {1.0f, 1.0f}, {0.0f, 0.0f}, 1.0f, canvas}, -1, out);
        } else {
            FindRoots(*child, out);
        }
    }
}

}  // namespace

void ComputeUiLayout(const Scene& scene, std::vector<UiNode>& out) {
    out.clear();
    // UiNode holds mutable object pointers, hence the cast; the pass itself writes only to `out`.
    // The pointers are good only while the scene's objects live.
    FindRoots(const_cast<Scene&>(scene).root(), out);
}

Rect HitRect(const UiNode& node) {
    const GameObject& object = *node.object;
    if (object.GetComponent<MeshRenderer>() && !object.GetComponent<UIImage>()) {
        // A model is sized by its scale (a unit sphere), not by its rectangle.
        return Rect::FromCenter(node.rect.center(), {std::fabs(node.scale.x), std::fabs(node.scale.y)});
    }
    return node.rect;
}

UiHit HitTest(const std::vector<UiNode>& nodes, Vector2 p) {
    UiHit hit;
    auto enclosingScroll = [&](int index) {
        // Starts at the hit node itself, so a scroll view that is hit finds itself; otherwise the
        // nearest enabled one above it that contains the point wins.
        for (int i = index; i >= 0; i = nodes[static_cast<std::size_t>(i)].parent) {
            const UiNode& n = nodes[static_cast<std::size_t>(i)];
            if (auto* scroll = Enabled<ScrollView>(*n.object); scroll && n.rect.Contains(p)) {
                hit.scroll = scroll;
                hit.scrollNode = i;
                return;
            }
        }
    };
    // Backwards, because later nodes are drawn over earlier ones.
    for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i) {
        const UiNode& node = nodes[static_cast<std::size_t>(i)];
        if (node.alpha <= 0.0f || !node.clip.Contains(p) || !HitRect(node).Contains(p)) continue;
        const GameObject& object = *node.object;
        if (auto* button = Enabled<UIButton>(object)) {
            // A button that is not interactable still blocks, with `button` left null, so the
            // press does not reach what lies behind it.
            if (button->interactable) hit.button = button;
            hit.blocked = true;
            enclosingScroll(i);
            return hit;
        }
        if (Enabled<ScrollView>(object)) {
            hit.blocked = true;
            enclosingScroll(i);
            return hit;
        }
        // The image's own alpha counts together with its groups': 0.02 under a group at 0.4 gives
        // 0.008, and the press passes through.
        if (auto* image = Enabled<UIImage>(object); image && image->color.a * node.alpha >= 0.01f) {
            hit.blocked = true;
            enclosingScroll(i);
            return hit;
        }
    }
    return hit;
}

bool IsInterfaceObject(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o->GetComponent<RectLayout>()) return true;
    return false;
}

}  // namespace Platform::Render
