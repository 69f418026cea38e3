// Interface object builders.
#include "app/UiFactory.h"

#include "audio/AudioManager.h"
#include "localization/LocalizationAgent.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace Lumora::App {

// Builds interface objects in layers: MakeUiObject creates the child with its RectLayout,
// MakeImage and MakeLabel add a picture or a text to such an object, and MakeButton puts a button
// and an optional child label on top of MakeImage.
Platform::GameObject& MakeUiObject(Platform::GameObject& parent, const std::string& name, UiBox box, bool active) {
    Platform::GameObject& object = parent.CreateChild(name, active);
    auto& layout = object.AddComponent<Platform::RectLayout>();
    layout.anchor = box.anchor;
    layout.offset = box.offset;
    layout.size = box.size;
    return object;
}

Platform::GameObject& MakeImage(Platform::GameObject& parent, const std::string& name, UiBox box,
                                const std::string& sprite, Platform::Color color) {
    Platform::GameObject& object = MakeUiObject(parent, name, box);
    auto& image = object.AddComponent<Platform::UIImage>();
    image.sprite = sprite;
    image.color = color;
    return object;
}

Platform::GameObject& MakeLabel(Platform::GameObject& parent, const std::string& name, UiBox box,
                                const std::string& key, float fontSize) {
    Platform::GameObject& object = MakeUiObject(parent, name, box);
    auto& label = object.AddComponent<Platform::UITextMeshLabel>();
    label.fontSize = fontSize;
    label.text = key;
    auto& agent = object.AddComponent<LocalizationAgent>();
    agent.SetKey(key);
    return object;
}

void AddAccessibleLabel(Platform::UIButton& button, const std::string& key) {
    // The agent goes on the button's own object; the visible label MakeButton makes sits on a
    // child with an agent of its own.
    button.gameObject().AddComponent<LocalizationAgent>().SetKey(key);
}

void StyleButton(Platform::UIButton& button, const Platform::Color& color) {
    // The button's own object must already carry a UIImage, as one from MakeButton does, because
    // the pointer is used unchecked.
    auto* image = button.gameObject().GetComponent<Platform::UIImage>();
    image->sprite = "panel";
    image->color = color;
}

Platform::UIButton& MakeButton(Platform::GameObject& parent, const std::string& name, UiBox box,
                               const std::string& sprite, const std::string& labelKey, std::function<void()> onClick) {
    Platform::GameObject& object = MakeImage(parent, name, box, sprite, Platform::Color::White());
    auto& button = object.AddComponent<Platform::UIButton>();
    // The lambda owns the moved callback. The sound is asked for before the callback runs, and an
    // empty callback still clicks.
    button.onClick.Add(&button, [onClick = std::move(onClick)] {
        if (AudioManager::Instance) AudioManager::Instance->PlaySoundDefault("ButtonClick");
        if (onClick) onClick();
    });
    // The label is a centred child as large as the button: a button named "Play" gets a child
    // "PlayLabel". An empty key makes no label.
    if (!labelKey.empty()) MakeLabel(object, name + "Label", {{0.5f, 0.5f}, {}, box.size}, labelKey, 44.0f);
    return button;
}

}  // namespace Lumora::App
