// Registration of the state hooks under their class names, for state machine definitions.
#pragma once

#include "platform/StateMachine.h"

void RegisterStateHooks(Platform::StateHookRegistry& registry);
