// Settings switch for vibration: shows the stored vibration setting and flips it on click.
#pragma once

#include "ui/OnOffToggle.h"

class ButtonToggleVibration : public OnOffToggle {
protected:
    bool ReadIsOff() const override;
    void WriteIsOff(bool off) override;
};
