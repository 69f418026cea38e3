// Settings switch for shake input: shows the shake detector's switch and flips it on click.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/UI.h"

class ButtonToggleShakeInput : public Platform::Component {
public:
    Platform::UIImage* targetButtonImage = nullptr;
    std::string activeSprite;
    Platform::Color activeColor;
    std::string disabledSprite;
    Platform::Color disabledColor;

    void Refresh();
    void RefreshState();
    void ApplyImage();
    // Bound to the button's click by the scene.
    void Toggle();

private:
    bool isOff = false;
};
