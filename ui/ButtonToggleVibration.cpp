// The vibration switch: the stored setting is its only owner.
#include "ui/ButtonToggleVibration.h"

#include "core/PrefsCenter.h"

void ButtonToggleVibration::Refresh() {
    RefreshState();
    ApplyImage();
}

void ButtonToggleVibration::RefreshState() { isOff = OrvaneGames::PrefsCenter::IsVibrationOff(); }

void ButtonToggleVibration::ApplyImage() {
    if (!targetButtonImage) return;
    targetButtonImage->sprite = isOff ? disabledSprite : activeSprite;
    targetButtonImage->color = isOff ? disabledColor : activeColor;
}

void ButtonToggleVibration::Toggle() {
    // The opposite of what the toggle shows, not of a fresh read: a click always does what the user saw.
    OrvaneGames::PrefsCenter::SetIsVibrationOff(!isOff);
    RefreshState();
    ApplyImage();
}
