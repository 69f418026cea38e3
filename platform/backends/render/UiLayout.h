// Where every interface object is on the 1080x1920 reference canvas this frame.
//
// A RectLayout places its object's centre at `anchor` within the parent's rectangle plus `offset`, with
// `size` reference pixels; an object without one takes its parent's rectangle. The transform's local
// scale scales an object and everything below it about its own centre (panels grow in that way as they
// show). The content of a ScrollView slides by the view's normalised position and is clipped to the
// view. A CanvasGroup's alpha multiplies into everything below it. Objects that are switched off, and
// what is below them, are left out.
#pragma once

#include <vector>

#include "platform/Math.h"
#include "platform/backends/render/RenderMath.h"

namespace Platform {
class GameObject;
class Scene;
class ScrollView;
class UIButton;
}  // namespace Platform

namespace Platform::Render {

inline constexpr float kCanvasWidth = 1080.0f;
inline constexpr float kCanvasHeight = 1920.0f;

struct UiNode {
    GameObject* object = nullptr;
    Rect rect;            // on the canvas, scaled
    Vector2 scale{1, 1};  // accumulated local scale, canvas pixels per layout pixel
    float alpha = 1.0f;
    Rect clip;        // on the canvas; the whole canvas when nothing clips
    int parent = -1;  // index of the nearest interface ancestor in the same list, -1 for a root
};

// Interface roots are objects with a RectLayout whose parent has none; their subtrees are the interface.
// Depth-first, parents before children, children in sibling order: the order they are drawn in.
void ComputeUiLayout(const Scene& scene, std::vector<UiNode>& out);

struct UiHit {
    UIButton* button = nullptr;    // the control pressed, if any
    ScrollView* scroll = nullptr;  // the scroll view that a drag from here moves, if any
    int scrollNode = -1;           // its index in the node list
    bool blocked = false;          // something of the interface is under the point
};

// What of the interface is under a canvas point, topmost first: an enabled, interactable button; a
// scroll view; or a visible image, which keeps the press from the world behind it. A press inside a
// scroll view may still drag it, from a button or an image alike.
UiHit HitTest(const std::vector<UiNode>& nodes, Vector2 canvas);
// Where a node takes presses: its rectangle, or for a model without an image the model's own square.
Rect HitRect(const UiNode& node);

// True for objects that belong to the interface tree (a RectLayout on them or on an ancestor).
bool IsInterfaceObject(const GameObject& object);

}  // namespace Platform::Render
