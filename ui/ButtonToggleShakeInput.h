// Settings switch for shake input: shows the shake detector's switch and flips it on click.
#pragma once

#include "ui/OnOffToggle.h"

class ButtonToggleShakeInput : public OnOffToggle {
protected:
    bool ReadIsOff() const override;
    void WriteIsOff(bool off) override;
};
