// A panel state hook that sets a trigger and/or a boolean on the menu state machine, whichever
// machine carries it: the end of a panel's hide animation makes the menus move on.
#pragma once

#include <string>

#include "platform/StateMachine.h"

class PanelDeactivateBehaviour : public Platform::StateHook {
public:
    std::string gameState_trigger;
    std::string gameState_bool;
    void Configure(const Platform::JsonObject& fields) override;
    void OnStateEnter(Platform::StateMachine& owner) override;
};
