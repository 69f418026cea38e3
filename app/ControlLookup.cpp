// Control lookup and scripted clicks.
#include "app/ControlLookup.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/UI.h"

namespace Lumora::App {

// Turns slash-separated names into objects, objects back into such names, and names into button
// taps. FindControl is the base of the other two: ControlName tries longer and longer names until
// FindControl returns the very object it started from, and ClickControl taps what FindControl
// returns.
Platform::GameObject* FindControl(Platform::Scene& scene, const std::string& name) {
    const auto slash = name.find('/');
    Platform::GameObject* object = scene.Find(name.substr(0, slash), true);
    // For "Card/Button" the slash is at 4, so "Card" is sought in the scene and "Button" below it;
    // without a slash the position is npos and the loop is skipped.
    for (auto at = slash; object && at != std::string::npos;) {
        const auto next = name.find('/', at + 1);
        Platform::Transform* child =
            object->transform().Find(name.substr(at + 1, next == std::string::npos ? next : next - at - 1));
        object = child ? &child->gameObject() : nullptr;
        at = next;
    }
    return object;
}

std::string ControlName(Platform::Scene& scene, const Platform::GameObject& object) {
    std::string name = object.name;
    for (const Platform::GameObject* at = &object; FindControl(scene, name) != &object;) {
        at = at->parent();
        if (!at) return object.name;
        name = at->name + "/" + name;
    }
    return name;
}

bool ClickControl(Platform::Engine& engine, const std::string& name, const std::string& context) {
    Platform::GameObject* object = FindControl(engine.scene(), name);
    Platform::UIButton* button = object ? object->GetComponent<Platform::UIButton>() : nullptr;
    if (!button) {
        engine.log().Error(context + "click: no control is called \"" + name + "\"");
        return false;
    }
    // Tap() is called directly on the button, so a hidden or disabled control has to be refused
    // here.
    if (!button->isActiveAndEnabled() || !button->interactable) {
        engine.log().Error(context + "click: the control \"" + name + "\" is not on screen");
        return false;
    }
    button->Tap();
    return true;
}

}  // namespace Lumora::App
