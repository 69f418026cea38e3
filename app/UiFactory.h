// Small builders for interface objects on the 1080x1920 reference canvas.
#pragma once

#include <functional>
#include <string>

#include "platform/Math.h"

namespace Platform {
class GameObject;
class UIButton;
}  // namespace Platform

namespace Lumora::App {

// Button looks: the main action is the bright pill; the others are quiet.
inline constexpr Platform::Color kQuietButton{0.3f, 0.26f, 0.55f, 1.0f};

struct UiBox {
    Platform::Vector2 anchor{0.5f, 0.5f};
    Platform::Vector2 offset;
    Platform::Vector2 size{100.0f, 100.0f};
};

Platform::GameObject& MakeUiObject(Platform::GameObject& parent, const std::string& name, UiBox box,
                                   bool active = true);
Platform::GameObject& MakeImage(Platform::GameObject& parent, const std::string& name, UiBox box,
                                const std::string& sprite, Platform::Color color);
// A label whose text follows the current language through its key.
Platform::GameObject& MakeLabel(Platform::GameObject& parent, const std::string& name, UiBox box,
                                const std::string& key, float fontSize);
// The name a screen reader reads for a control that shows no text (an icon, a switch), in the
// current language through its key.
void AddAccessibleLabel(Platform::UIButton& button, const std::string& key);
// A flat button face of the colour (a quiet or a destructive action) instead of the bright pill.
void StyleButton(Platform::UIButton& button, const Platform::Color& color);
// An image button; `onClick` also plays the click sound.
Platform::UIButton& MakeButton(Platform::GameObject& parent, const std::string& name, UiBox box,
                               const std::string& sprite, const std::string& labelKey, std::function<void()> onClick);

}  // namespace Lumora::App
