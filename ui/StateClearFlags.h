// A state hook that clears every boolean parameter of the state machine that owns the state.
#pragma once

#include "platform/StateMachine.h"

class StateClearFlags : public Platform::StateHook {
public:
    void Configure(const Platform::JsonObject&) override {}
    void OnStateEnter(Platform::StateMachine& owner) override;
};
