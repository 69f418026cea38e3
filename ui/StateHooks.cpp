// The hook kinds that menu and panel state machines may carry.
#include "ui/StateHooks.h"

#include "ui/PanelDeactivateBehaviour.h"
#include "ui/StateBehaviour.h"
#include "ui/StateChildActive.h"
#include "ui/StateClearFlags.h"
#include "ui/StateQuit.h"
#include "ui/StateSound.h"

// Binds each hook class to the string that state machine definitions use for it, so a new hook
// needs its own line here and the spelling has to match the definitions.
void RegisterStateHooks(Platform::StateHookRegistry& registry) {
    registry.Register<StateBehaviour>("StateBehaviour");
    registry.Register<StateClearFlags>("StateClearFlags");
    registry.Register<StateQuit>("StateQuit");
    registry.Register<PanelDeactivateBehaviour>("PanelDeactivateBehaviour");
    registry.Register<StateSound>("StateSound");
    registry.Register<StateChildActive>("StateChildActive");
}
