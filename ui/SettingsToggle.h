// What every settings switch offers the interface manager: showing its setting's current state again
// (after a screen change or a reset). The manager finds the switches by this type.
#pragma once

#include "platform/Component.h"

class SettingsToggle : public Platform::Component {
public:
    virtual void Refresh() = 0;
};
