// A state enter hook that switches a named child of the state machine's object on or off: a panel's
// own dialog (the delete confirmation on the settings panel) is a state of the panel, so the back key
// that closes the dialog leaves the panel open.
#pragma once

#include <string>

#include "platform/StateMachine.h"

class StateChildActive : public Platform::StateHook {
public:
    std::string child;
    bool active = true;

    void Configure(const Platform::JsonObject& fields) override;
    void OnStateEnter(Platform::StateMachine& owner) override;
};
