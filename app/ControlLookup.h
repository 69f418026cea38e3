// Interface controls by the names the README lists, for the scripted driver and the browser's test
// hooks alike.
#pragma once

#include <string>

namespace Platform {
class Engine;
class GameObject;
class Scene;
}  // namespace Platform

namespace Lumora::App {

// "Card/Button" names a control below another object: the first part anywhere in the scene (switched
// off or not), the rest as children. Null when nothing is called so.
Platform::GameObject* FindControl(Platform::Scene& scene, const std::string& name);

// The name FindControl finds `object` by: its own, or prefixed with its parent's where that alone is
// not unique ("BallShopCard_KNITTED/ButtonUse").
std::string ControlName(Platform::Scene& scene, const Platform::GameObject& object);

// Presses and releases the control as a tap on it would. False, with an error line (that starts with
// `context`), when no control has the name or it is not on screen.
bool ClickControl(Platform::Engine& engine, const std::string& name, const std::string& context = {});

}  // namespace Lumora::App
