// Press relay. An interface button reports the pointer going down on it, a collider its pointer-down;
// both reach OnPress while the handler is enabled.
#include "ui/PressHandler.h"

#include "platform/GameObject.h"
#include "platform/UI.h"

void PressHandler::Press() { OnPress.Invoke(); }

void PressHandler::OnEnable() {
    if (auto* button = GetComponent<Platform::UIButton>()) button->onPointerDown.Add(this, [this] { Press(); });
}

void PressHandler::OnDisable() {
    if (auto* button = GetComponent<Platform::UIButton>()) button->onPointerDown.Remove(this);
}

void PressHandler::OnPointerDown() { Press(); }
