// Keyboard focus: the controls on screen in reading order, and what the keys do with them.
#include "platform/backends/render/KeyboardFocus.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Rendering.h"
#include "platform/backends/render/UiLayout.h"

namespace Platform::Render {

namespace {

// The first text below (or on) the control, depth first: what its face reads.
std::string TextBelow(const GameObject& object) {
    if (const auto* label = object.GetComponent<UITextMeshLabel>(); label && label->enabled() && !label->text.empty())
        return label->text;
    if (const auto* text = object.GetComponent<UIText>(); text && text->enabled() && !text->text.empty())
        return text->text;
    for (const auto& child : object.children()) {
        if (!child->activeSelf()) continue;
        std::string found = TextBelow(*child);
        if (!found.empty()) return found;
    }
    return {};
}

}  // namespace

KeyboardFocus& KeyboardFocus::Of(Engine& engine) { return engine.Lazy<KeyboardFocus>(); }

std::vector<FocusableControl> KeyboardFocus::ControlsOnScreen(const Scene& scene) {
    std::vector<UiNode> nodes;
    ComputeUiLayout(scene, nodes);
    // A shown group over the whole canvas is a layer on top (a panel): what lies below it waits.
    std::size_t firstInReach = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const UiNode& node = nodes[i];
        const auto* group = node.object->GetComponent<CanvasGroup>();
        // Measured before its own scale, so that a panel counts from the moment it starts to grow.
        if (group && group->enabled() && node.alpha >= 0.01f &&
            node.rect.width >= (kCanvasWidth - 1.0f) * std::fabs(node.scale.x) &&
            node.rect.height >= (kCanvasHeight - 1.0f) * std::fabs(node.scale.y))
            firstInReach = i;
    }
    std::vector<FocusableControl> controls;
    for (std::size_t i = firstInReach; i < nodes.size(); ++i) {
        const UiNode& node = nodes[i];
        auto* button = node.object->GetComponent<UIButton>();
        if (!button || !button->enabled() || !button->interactable || node.alpha < 0.01f) continue;
        const Rect rect = HitRect(node);
        const Vector2 centre = rect.center();
        // What a tap at its centre would press: a control under a panel or scrolled out of view is not
        // on screen for the keyboard either.
        if (!node.clip.Contains(centre) || HitTest(nodes, centre).button != button) continue;
        FocusableControl control{button, rect, button->accessibleLabel};
        if (control.label.empty()) control.label = TextBelow(*node.object);
        controls.push_back(std::move(control));
    }
    // Reading order: lines from the top down, each from the left.
    std::stable_sort(controls.begin(), controls.end(), [](const FocusableControl& a, const FocusableControl& b) {
        return a.rect.center().y > b.rect.center().y;
    });
    for (std::size_t start = 0; start < controls.size();) {
        const float top = controls[start].rect.center().y;
        const float tolerance = kLineTolerance * controls[start].rect.height;
        std::size_t end = start + 1;
        while (end < controls.size() && top - controls[end].rect.center().y <= tolerance) ++end;
        std::stable_sort(controls.begin() + static_cast<std::ptrdiff_t>(start),
                         controls.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const FocusableControl& a, const FocusableControl& b) { return a.rect.x < b.rect.x; });
        start = end;
    }
    return controls;
}

void KeyboardFocus::Focus(UIButton* button) {
    if (UIButton* old = focused_.get()) old->focused = false;
    focused_ = button;
    if (button) button->focused = true;
}

bool KeyboardFocus::Move(const std::vector<FocusableControl>& controls, int direction) {
    if (controls.empty()) {
        Focus(nullptr);
        return true;
    }
    const int count = static_cast<int>(controls.size());
    int at = -1;
    for (int i = 0; i < count; ++i)
        if (controls[static_cast<std::size_t>(i)].button == focused_.get()) at = i;
    // From nowhere, Tab starts at the first control and Shift+Tab at the last.
    const int next = at < 0 ? (direction > 0 ? 0 : count - 1) : (at + direction + count) % count;
    Focus(controls[static_cast<std::size_t>(next)].button);
    return true;
}

bool KeyboardFocus::Turn(Engine& engine, int direction) {
    std::vector<UiNode> nodes;
    ComputeUiLayout(engine.scene(), nodes);
    // The topmost scroll view that a press at its centre would reach.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        auto* scroll = it->object->GetComponent<ScrollView>();
        if (!scroll || !scroll->enabled() || !scroll->content || it->alpha < 0.01f) continue;
        if (HitTest(nodes, it->rect.center()).scroll != scroll) continue;
        int items = 0;
        for (const auto& child : scroll->content->children())
            if (child->activeSelf() && child->GetComponent<RectLayout>()) ++items;
        if (items < 2) return false;
        const float step = 1.0f / static_cast<float>(items - 1);
        const float from = scroll->horizontalNormalizedPosition;
        // From between two items, the first step lands on the next one in that direction.
        const float index =
            direction > 0 ? std::floor(from / step + 1e-3f) + 1.0f : std::ceil(from / step - 1e-3f) - 1.0f;
        const float target = std::clamp(index * step, 0.0f, 1.0f);
        if (target == from) return true;
        // Placed as a wheel notch places it: held, moved, let go without speed.
        scroll->BeginDrag();
        scroll->DragTo(target);
        scroll->velocity = 0.0f;
        scroll->EndDrag();
        return true;
    }
    return false;
}

bool KeyboardFocus::Key(Engine& engine, KeyCode key) {
    switch (key) {
        case KeyCode::Tab:
        case KeyCode::BackTab: return Move(ControlsOnScreen(engine.scene()), key == KeyCode::Tab ? 1 : -1);
        case KeyCode::Return:
        case KeyCode::Space: {
            UIButton* button = focused_.get();
            if (!button) return false;
            const auto controls = ControlsOnScreen(engine.scene());
            const bool onScreen = std::any_of(controls.begin(), controls.end(),
                                              [button](const FocusableControl& c) { return c.button == button; });
            if (!onScreen) {
                // Its screen has gone: the key is the game's again.
                Focus(nullptr);
                return false;
            }
            button->Tap();
            return true;
        }
        case KeyCode::Left:
        case KeyCode::Right: return Turn(engine, key == KeyCode::Right ? 1 : -1);
        case KeyCode::Escape:
        case KeyCode::S: return false;
    }
    return false;
}

}  // namespace Platform::Render
