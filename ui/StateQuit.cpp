// Quit through the plugin class "AN_QuitHelper": Instance(), then AN_Exit().
#include "ui/StateQuit.h"

#include "platform/Device.h"
#include "platform/Engine.h"

void StateQuit::OnStateEnter(Platform::StateMachine&) { Quit(); }

void StateQuit::Quit() { Platform::Engine::Get().plugins().CallStaticThen("AN_QuitHelper", "Instance", "AN_Exit"); }
