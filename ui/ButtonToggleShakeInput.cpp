// The shake-input switch: the shake detector owns the flag and stores it.
#include "ui/ButtonToggleShakeInput.h"

#include "gameplay/InputManager.h"

bool ButtonToggleShakeInput::ReadIsOff() const { return InputManager::GetInstance().GetIsOff(); }

void ButtonToggleShakeInput::WriteIsOff(bool off) { InputManager::GetInstance().TurnOnOff(off); }
