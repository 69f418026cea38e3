// Showing and flipping an on/off setting.
#include "ui/OnOffToggle.h"

#include "platform/GameObject.h"

void OnOffToggle::Refresh() {
    RefreshState();
    ApplyImage();
}

void OnOffToggle::ApplyImage() {
    if (!targetButtonImage) return;
    targetButtonImage->sprite = isOff ? disabledSprite : activeSprite;
    targetButtonImage->color = isOff ? disabledColor : activeColor;
    // The switch's state for assistive technology follows its picture.
    if (auto* button = targetButtonImage->GetComponent<Platform::UIButton>())
        button->toggleState = isOff ? Platform::UIButton::ToggleState::Off : Platform::UIButton::ToggleState::On;
}

void OnOffToggle::Toggle() {
    // The opposite of what the toggle shows, not of a fresh read: a click always does what the user saw.
    WriteIsOff(!isOff);
    RefreshState();
    ApplyImage();
}
