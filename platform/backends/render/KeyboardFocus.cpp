// Keyboard focus: the controls on screen in reading order, and what the keys do with them.
#include "platform/backends/render/KeyboardFocus.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/backends/render/CanvasFit.h"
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

std::optional<Rect> KeyboardFocus::WorldControlRect(const Camera& camera, const GameObject& object, int width,
                                                    int height) {
    const auto* collider = object.GetComponent<SphereCollider>();
    if (!collider || !collider->isActiveAndEnabled()) return std::nullopt;
    if (const auto* mesh = object.GetComponent<MeshRenderer>(); mesh && !mesh->enabled()) return std::nullopt;
    width = std::max(width, 1);
    height = std::max(height, 1);
    const Vector3 scale = object.transform().lossyScale();
    const float radius = collider->radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    const Vector3 centre = object.transform().TransformPoint(collider->center);
    // The camera's own projection, for this framebuffer rather than the engine's screen.
    const float halfHeight = camera.orthographicSize;
    const float aspect =
        camera.aspectOverride > 0.0f ? camera.aspectOverride : static_cast<float>(width) / static_cast<float>(height);
    const Vector3 eye = camera.transform().position();
    const Vector2 viewport{(centre.x - eye.x) / (2.0f * halfHeight * aspect) + 0.5f,
                           (centre.y - eye.y) / (2.0f * halfHeight) + 0.5f};
    const CanvasFit fit = CanvasFit::ForFramebuffer(width, height);
    const Vector2 onCanvas =
        fit.ToCanvas({viewport.x * static_cast<float>(width), viewport.y * static_cast<float>(height)});
    const float canvasRadius = radius / (2.0f * halfHeight) * static_cast<float>(height) / fit.scale;
    return Rect::FromCenter(onCanvas, {2.0f * canvasRadius, 2.0f * canvasRadius});
}

std::vector<FocusableControl> KeyboardFocus::ControlsOnScreen(Engine& engine) {
    const Scene& scene = engine.scene();
    std::vector<UiNode> nodes;
    ComputeUiLayout(scene, nodes);
    // A shown group over the whole canvas is a layer on top (a panel): what lies below it waits.
    std::optional<std::size_t> layer;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const UiNode& node = nodes[i];
        const auto* group = node.object->GetComponent<CanvasGroup>();
        // Measured before its own scale, so that a panel counts from the moment it starts to grow.
        if (group && group->enabled() && node.alpha >= 0.01f &&
            node.rect.width >= (kCanvasWidth - 1.0f) * std::fabs(node.scale.x) &&
            node.rect.height >= (kCanvasHeight - 1.0f) * std::fabs(node.scale.y))
            layer = i;
    }
    std::vector<FocusableControl> controls;
    for (std::size_t i = layer.value_or(0); i < nodes.size(); ++i) {
        const UiNode& node = nodes[i];
        auto* button = node.object->GetComponent<UIButton>();
        if (!button || !button->enabled() || !button->interactable || node.alpha < 0.01f) continue;
        const Rect rect = HitRect(node);
        const Vector2 centre = rect.center();
        // What a tap at its centre would press: a control under a panel or scrolled out of view is not
        // on screen for the keyboard either.
        if (!node.clip.Contains(centre) || HitTest(nodes, centre).button != button) continue;
        FocusableControl control{button, rect, button->accessibleLabel};
        if (const auto* field = node.object->GetComponent<UITextField>(); field && control.label.empty())
            control.label = field->placeholder;
        if (control.label.empty()) control.label = TextBelow(*node.object);
        controls.push_back(std::move(control));
    }
    // The world's controls, where a tap at their centre would reach them through the interface.
    const Camera* camera = scene.mainCamera();
    if (!layer && camera && camera->isActiveAndEnabled()) {
        const Platform::Screen& screen = engine.screen();
        for (UIButton* button : scene.FindObjectsOfType<UIButton>()) {
            const GameObject& object = button->gameObject();
            if (!button->interactable || IsInterfaceObject(object)) continue;
            const auto rect = WorldControlRect(*camera, object, screen.width, screen.height);
            if (!rect || HitTest(nodes, rect->center()).blocked) continue;
            const CanvasFit fit = CanvasFit::ForFramebuffer(screen.width, screen.height);
            const SphereCollider* hit = engine.PickCollider(fit.ToFramebuffer(rect->center()));
            if (!hit || &hit->gameObject() != &object) continue;
            controls.push_back({button, *rect, button->accessibleLabel});
        }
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
    std::stable_sort(controls.begin(), controls.end(), [](const FocusableControl& a, const FocusableControl& b) {
        return a.button->focusOrder < b.button->focusOrder;
    });
    return controls;
}

void KeyboardFocus::SetFocus(UIButton* button) {
    if (UIButton* old = focused_.get()) {
        old->focused = false;
        if (auto* field = old->gameObject().GetComponent<UITextField>(); field && old != button) field->EndEditing();
    }
    focused_ = button;
    if (!button) return;
    button->focused = true;
    // The focus on a field is the place to type: no second key to start.
    if (auto* field = button->gameObject().GetComponent<UITextField>()) field->BeginEditing();
}

UITextField* KeyboardFocus::EditingField(const Scene& scene) {
    for (auto* field : const_cast<Scene&>(scene).FindObjectsOfType<UITextField>())
        if (field->editing && field->isActiveAndEnabled()) return field;
    return nullptr;
}

void KeyboardFocus::PointerUsed(Engine& engine) {
    keyboard_ = false;
    SetFocus(nullptr);
    if (UITextField* field = EditingField(engine.scene())) field->EndEditing();
}

bool KeyboardFocus::Text(Engine& engine, std::string_view utf8) {
    UITextField* field = EditingField(engine.scene());
    if (!field) return false;
    field->Insert(utf8);
    return true;
}

bool KeyboardFocus::Edit(UITextField& field, KeyCode key) {
    switch (key) {
        case KeyCode::Return: field.onSubmit.Invoke(); return true;
        case KeyCode::Escape: field.EndEditing(); return true;
        case KeyCode::Left: field.MoveCaret(-1); return true;
        case KeyCode::Right: field.MoveCaret(1); return true;
        case KeyCode::Home: field.CaretHome(); return true;
        case KeyCode::End: field.CaretEnd(); return true;
        case KeyCode::Backspace: field.Backspace(); return true;
        case KeyCode::Delete: field.DeleteForward(); return true;
        case KeyCode::Space:
        case KeyCode::S: return true;
        case KeyCode::Tab:
        case KeyCode::BackTab: return false;
    }
    return false;
}

void KeyboardFocus::Focus(UIButton* button) {
    if (button) keyboard_ = true;
    SetFocus(button);
}

namespace {

bool Holds(const std::vector<FocusableControl>& controls, const UIButton* button) {
    return button && std::any_of(controls.begin(), controls.end(),
                                 [button](const FocusableControl& c) { return c.button == button; });
}

template <class Screen>
bool Shares(const std::vector<FocusableControl>& controls, const Screen& screen) {
    return std::any_of(screen.begin(), screen.end(), [&](const auto& ref) { return Holds(controls, ref.get()); });
}

UIButton* DefaultOf(const std::vector<FocusableControl>& controls) {
    for (const auto& control : controls)
        if (control.button->defaultFocus) return control.button;
    return controls.empty() ? nullptr : controls.front().button;
}

}  // namespace

void KeyboardFocus::Sync(Engine& engine) {
    const auto controls = ControlsOnScreen(engine);
    // A moment without controls lies between two screens (a panel on its way in or out).
    if (controls.empty()) return;
    UIButton* focused = focused_.get();
    const bool sameScreen = focused ? Holds(controls, focused) : lastScreen_.empty() || Shares(controls, lastScreen_);
    if (!sameScreen) {
        // Back on a screen left earlier: the control that had the focus there takes it again.
        bool back = false;
        for (std::size_t i = opened_.size(); i-- > 0 && !back;) {
            if (!Shares(controls, opened_[i].below)) continue;
            UIButton* opener = opened_[i].opener.get();
            opened_.resize(i);
            SetFocus(keyboard_ && Holds(controls, opener) ? opener : nullptr);
            back = true;
        }
        if (!back) {
            // A screen opened over this one: the focus moves onto its default control.
            opened_.push_back({lastScreen_, focused_});
            SetFocus(keyboard_ ? DefaultOf(controls) : nullptr);
        }
    }
    lastScreen_.assign(controls.size(), {});
    for (std::size_t i = 0; i < controls.size(); ++i) lastScreen_[i] = controls[i].button;
}

bool KeyboardFocus::Move(const std::vector<FocusableControl>& controls, int direction) {
    if (controls.empty()) {
        SetFocus(nullptr);
        return true;
    }
    const int count = static_cast<int>(controls.size());
    int at = -1;
    for (int i = 0; i < count; ++i)
        if (controls[static_cast<std::size_t>(i)].button == focused_.get()) at = i;
    // From nowhere, Tab starts on the screen's default control (else the first) and Shift+Tab on the one
    // before it.
    if (at < 0) {
        const UIButton* start = DefaultOf(controls);
        int index = 0;
        while (controls[static_cast<std::size_t>(index)].button != start) ++index;
        at = direction > 0 ? index - 1 : index;
    }
    SetFocus(controls[static_cast<std::size_t>((at + direction + count) % count)].button);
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
    keyboard_ = true;
    Sync(engine);
    if (UITextField* field = EditingField(engine.scene())) {
        if (Edit(*field, key)) return true;
        // Tab walks on from the field, also when a press (not the keyboard) put the caret there.
        auto* button = field->gameObject().GetComponent<UIButton>();
        if (button && focused_.get() != button) {
            if (UIButton* old = focused_.get()) old->focused = false;
            focused_ = button;
        }
    }
    switch (key) {
        case KeyCode::Tab:
        case KeyCode::BackTab: return Move(ControlsOnScreen(engine), key == KeyCode::Tab ? 1 : -1);
        case KeyCode::Return:
        case KeyCode::Space: {
            UIButton* button = focused_.get();
            if (!button) return false;
            if (!Holds(ControlsOnScreen(engine), button)) {
                // Its screen has gone: the key is the game's again.
                SetFocus(nullptr);
                return false;
            }
            button->Tap();
            return true;
        }
        case KeyCode::Left:
        case KeyCode::Right: return Turn(engine, key == KeyCode::Right ? 1 : -1);
        case KeyCode::Escape:
        case KeyCode::S:
        case KeyCode::Backspace:
        case KeyCode::Delete:
        case KeyCode::Home:
        case KeyCode::End: return false;
    }
    return false;
}

}  // namespace Platform::Render
