// Trigger first, then the boolean; the machine handed in is not used.
#include "ui/PanelDeactivateBehaviour.h"

#include "platform/Json.h"
#include "platform/Log.h"
#include "ui/GameStateParametersManager.h"

// Takes two parameter names from the hook's data and, when the state is entered, sets them on the
// menu state machine through the shared GameStateParametersManager.
void PanelDeactivateBehaviour::Configure(const Platform::JsonObject& fields) {
    fields.Read("gameState_trigger", gameState_trigger);
    fields.Read("gameState_bool", gameState_bool);
}

void PanelDeactivateBehaviour::OnStateEnter(Platform::StateMachine&) {
    auto* parameters = GameStateParametersManager::Instance;
    if (!parameters) {
        Platform::LogError("PanelDeactivateBehaviour: no GameStateParametersManager in the scene");
        return;
    }
    // An empty name skips its parameter, so a hook may set either, both or neither.
    if (!gameState_trigger.empty()) parameters->SetTrigger(gameState_trigger);
    if (!gameState_bool.empty()) parameters->SetBool(gameState_bool, true);
}
