// Parameter setters over the menu state machine.
#include "ui/GameStateParametersManager.h"

#include "platform/Log.h"
#include "platform/StateMachine.h"

// Passes parameter writes on to the menu state machine; each setter first goes through one guard,
// which logs an error and drops the write when no machine is set.
GameStateParametersManager* GameStateParametersManager::Instance = nullptr;

GameStateParametersManager::~GameStateParametersManager() {
    // With two instances alive, destroying the older one must not clear the pointer the newer one
    // has set.
    if (Instance == this) Instance = nullptr;
}

namespace {
bool Ready(const Platform::StateMachine* machine) {
    if (!machine) Platform::LogError("GameStateParametersManager has no menu state machine");
    return machine != nullptr;
}
}  // namespace

void GameStateParametersManager::SetBool(const std::string& name, bool value) {
    if (Ready(gameStateMachine)) gameStateMachine->SetBool(name, value);
}

void GameStateParametersManager::SetInteger(const std::string& name, int value) {
    if (Ready(gameStateMachine)) gameStateMachine->SetInteger(name, value);
}

void GameStateParametersManager::SetTrigger(const std::string& name) {
    if (Ready(gameStateMachine)) gameStateMachine->SetTrigger(name);
}
