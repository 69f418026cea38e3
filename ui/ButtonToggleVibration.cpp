// The vibration switch: the stored setting is its only owner.
#include "ui/ButtonToggleVibration.h"

#include "core/PrefsCenter.h"

bool ButtonToggleVibration::ReadIsOff() const { return OrvaneGames::PrefsCenter::IsVibrationOff(); }

void ButtonToggleVibration::WriteIsOff(bool off) { OrvaneGames::PrefsCenter::SetIsVibrationOff(off); }
