// A state enter hook that plays a sound effect by name, as an animation event would: the panels'
// show and hide animations sound with it.
#pragma once

#include <string>

#include "platform/StateMachine.h"

class StateSound : public Platform::StateHook {
public:
    std::string soundName;

    void Configure(const Platform::JsonObject& fields) override;
    void OnStateEnter(Platform::StateMachine& owner) override;
};
