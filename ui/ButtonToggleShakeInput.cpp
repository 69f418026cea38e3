// The shake-input switch: the shake detector owns the flag and stores it.
#include "ui/ButtonToggleShakeInput.h"

#include "gameplay/InputManager.h"

void ButtonToggleShakeInput::Refresh() {
    RefreshState();
    ApplyImage();
}

void ButtonToggleShakeInput::RefreshState() { isOff = InputManager::GetInstance().GetIsOff(); }

void ButtonToggleShakeInput::ApplyImage() {
    if (!targetButtonImage) return;
    targetButtonImage->sprite = isOff ? disabledSprite : activeSprite;
    targetButtonImage->color = isOff ? disabledColor : activeColor;
}

void ButtonToggleShakeInput::Toggle() {
    // The opposite of what the toggle shows, not of a fresh read: a click always does what the user saw.
    InputManager::GetInstance().TurnOnOff(!isOff);
    RefreshState();
    ApplyImage();
}
