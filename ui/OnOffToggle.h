// The shape the vibration and shake-input switches share: one on/off setting owned elsewhere, shown
// in two looks and flipped on click. Subclasses say where the setting lives.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/UI.h"
#include "ui/SettingsToggle.h"

class OnOffToggle : public SettingsToggle {
public:
    Platform::UIImage* targetButtonImage = nullptr;
    std::string activeSprite;
    Platform::Color activeColor;
    std::string disabledSprite;
    Platform::Color disabledColor;

    void Refresh() override;
    void RefreshState() { isOff = ReadIsOff(); }
    void ApplyImage();
    // Bound to the button's click by the scene.
    void Toggle();

protected:
    virtual bool ReadIsOff() const = 0;
    virtual void WriteIsOff(bool off) = 0;

private:
    bool isOff = false;
};
