// The audio mute switch: the audio manager owns the flag; this only mirrors and flips it.
#include "ui/ButtonToggleAudio.h"

#include "audio/AudioManager.h"

void ButtonToggleAudio::Refresh() {
    RefreshState();
    ApplyImage();
}

void ButtonToggleAudio::RefreshState() {
    const AudioManager* manager = AudioManager::Instance;
    if (!manager) return;
    switch (audioParam) {
        case AudioParameter::MuteMusic: currentIsMuted = manager->muteMusic; break;
        case AudioParameter::MuteSFX: currentIsMuted = manager->muteSFX; break;
    }
    // Any other value leaves the state as last read: the toggle is inert.
}

void ButtonToggleAudio::ApplyImage() {
    if (!targetButtonImage) return;
    targetButtonImage->sprite = currentIsMuted ? mutedSprite : activeSprite;
    targetButtonImage->color = currentIsMuted ? mutedColor : activeColor;
    // The switch's state for assistive technology follows its picture.
    if (auto* button = targetButtonImage->GetComponent<Platform::UIButton>())
        button->toggleState =
            currentIsMuted ? Platform::UIButton::ToggleState::Off : Platform::UIButton::ToggleState::On;
}

void ButtonToggleAudio::Toggle() {
    if (AudioManager* manager = AudioManager::Instance) {
        switch (audioParam) {
            case AudioParameter::MuteMusic: manager->ToggleMusic(); break;
            case AudioParameter::MuteSFX: manager->ToggleSFX(); break;
        }
    }
    RefreshState();
    ApplyImage();
}
