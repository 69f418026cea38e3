// Press relay. An interface button reports its press through its click event, a collider through
// pointer-down; both reach OnPress while the handler is enabled.
#include "ui/PressHandler.h"

#include "platform/GameObject.h"
#include "platform/UI.h"

void PressHandler::Press() { OnPress.Invoke(); }

void PressHandler::OnEnable() {
    if (auto* button = GetComponent<Platform::UIButton>()) button->onClick.Add(this, [this] { Press(); });
}

void PressHandler::OnDisable() {
    if (auto* button = GetComponent<Platform::UIButton>()) button->onClick.Remove(this);
}

void PressHandler::OnPointerDown() { Press(); }
