// A state hook that ends the application through the quit plugin.
#pragma once

#include "platform/StateMachine.h"

class StateQuit : public Platform::StateHook {
public:
    void Configure(const Platform::JsonObject&) override {}
    void OnStateEnter(Platform::StateMachine& owner) override;
    void Quit();
};
