// Relays a press on a control (on press, not on release) to the actions the scene lists.
#pragma once

#include "platform/Component.h"
#include "platform/Event.h"

class PressHandler : public Platform::Component {
public:
    Platform::Event OnPress;

    // What a press does; also reached from a collider's pointer-down and the sibling button's press.
    void Press();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown() override;
};
