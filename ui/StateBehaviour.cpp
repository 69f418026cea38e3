// Hands the state's screen name to the menu manager.
#include "ui/StateBehaviour.h"

#include "platform/Json.h"
#include "platform/Log.h"
#include "ui/UI_Manager.h"

// Configure takes the screen name from the state's definition, and entering the state passes it to
// UI_Manager, which logs an error for a name it doesn't know.
void StateBehaviour::Configure(const Platform::JsonObject& fields) { fields.Read("stateName", stateName); }

void StateBehaviour::OnStateEnter(Platform::StateMachine&) {
    if (UI_Manager::Instance)
        UI_Manager::Instance->ChangeActiveUI(stateName);
    else
        Platform::LogError("StateBehaviour " + stateName + ": no menu manager in the scene");
}
