// Keyboard focus over the controls on screen, shared by the window, the browser and the scripted
// driver: Tab and Shift+Tab walk the controls a pointer could press now (and the models in the world
// that are controls) in their order, Enter or Space presses the focused one as a tap would, Left and
// Right turn the scroll view on screen by one item. A key it does not take goes to the game as usual.
// Once a key has been used, the focus follows the screens: a screen that opens takes it onto its
// default control, and going back to a screen hands it back to the control that had it there. The
// focused control carries `UIButton::focused`, which the renderer draws as a ring; a pointer press
// hides the ring and lets the screens open without focus until a key is used again.
//
// A text field (a UITextField beside the control's UIButton) is edited while it has the focus, or
// after a press on it: then typed text goes into it, Left, Right, Home, End, Backspace and Delete edit
// it, Enter submits it, Space and S are letters (a backend sends them again as text), and Escape only
// leaves the field. Tab still walks on, leaving the field; a pointer press elsewhere leaves it too.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/UI.h"
#include "platform/backends/render/RenderMath.h"

namespace Platform {
class Camera;
class Engine;
class GameObject;
class Scene;
}  // namespace Platform

namespace Platform::Render {

struct FocusableControl {
    UIButton* button = nullptr;
    Rect rect;          // where it takes presses, on the reference canvas
    std::string label;  // its accessible label, else the first text below it
};

class KeyboardFocus {
public:
    // Controls whose centres are within half the shorter one's height count as one line.
    static constexpr float kLineTolerance = 0.5f;

    // The one focus of an engine.
    static KeyboardFocus& Of(Engine& engine);

    // Enabled, interactable controls that are drawn, not clipped away and not covered at their centre,
    // on the topmost layer (a shown CanvasGroup over the whole canvas, such as a panel, hides what is
    // below it, the world's controls among it), by `focusOrder`, then top to bottom and left to right.
    static std::vector<FocusableControl> ControlsOnScreen(Engine& engine);
    // The square round a world control's collider disc on the canvas, for a framebuffer of that size;
    // none while it has no enabled collider or its model is not drawn.
    static std::optional<Rect> WorldControlRect(const Camera& camera, const GameObject& object, int width, int height);

    // True when the key was taken here (and must not reach the game as well).
    bool Key(Engine& engine, KeyCode key);
    // Moves the focus onto a control (a browser's own focus landing on its mirror); null clears it.
    void Focus(UIButton* button);
    // Typed text (UTF-8) for the field being edited; false when no field is.
    bool Text(Engine& engine, std::string_view utf8);
    // A pointer was used: the ring goes until a key is used again, and the field being edited is left.
    void PointerUsed(Engine& engine);
    // Follows a change of screen; once a frame, and before each key.
    void Sync(Engine& engine);
    UIButton* focused() const { return focused_.get(); }
    // The text field being edited on screen, if any.
    static UITextField* EditingField(const Scene& scene);

private:
    using Screen = std::vector<ComponentRef<UIButton>>;
    // A screen opened over another: what was on screen below it, and the control focused there.
    struct Opened {
        Screen below;
        ComponentRef<UIButton> opener;
    };

    void SetFocus(UIButton* button);
    bool Move(const std::vector<FocusableControl>& controls, int direction);
    static bool Edit(UITextField& field, KeyCode key);
    static bool Turn(Engine& engine, int direction);

    ComponentRef<UIButton> focused_;
    bool keyboard_ = false;  // a key was used since the last pointer press
    Screen lastScreen_;
    std::vector<Opened> opened_;
};

}  // namespace Platform::Render
