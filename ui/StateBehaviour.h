// A menu state's hook that reports the state's screen name to the menu manager.
#pragma once

#include <string>

#include "platform/StateMachine.h"

class StateBehaviour : public Platform::StateHook {
public:
    std::string stateName;
    void Configure(const Platform::JsonObject& fields) override;
    void OnStateEnter(Platform::StateMachine& owner) override;
};
