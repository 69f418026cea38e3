// A state enter hook that plays a sound effect by name, as an animation event would: the panels'
// show and hide animations sound with it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/StateMachine.h"

class StateSound : public Platform::StateHook {
public:
    std::string soundName;

    void Configure(const Platform::JsonObject& fields) override;
    void OnStateEnter(Platform::StateMachine& owner) override;

private:
    // A panel that appears for the first time enters its first state and is reset into it at once;
    // the animation has not moved, so it sounds once.
    std::uint64_t lastFrame_ = 0;
    bool played_ = false;
};
