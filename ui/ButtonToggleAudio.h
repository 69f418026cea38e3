// Settings switch for the music or the effects mute: shows the audio manager's flag, flips it on click.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/UI.h"
#include "ui/AudioParameter.h"
#include "ui/SettingsToggle.h"

class ButtonToggleAudio : public SettingsToggle {
public:
    Platform::UIImage* targetButtonImage = nullptr;
    AudioParameter audioParam = AudioParameter::MuteMusic;
    std::string activeSprite;
    Platform::Color activeColor;
    std::string mutedSprite;
    Platform::Color mutedColor;

    void Refresh() override;
    void RefreshState();
    void ApplyImage();
    // Bound to the button's click by the scene.
    void Toggle();

private:
    bool currentIsMuted = false;
};
