// Plays the hook's effect through the audio manager.
#include "ui/StateSound.h"

#include "audio/AudioManager.h"
#include "platform/Json.h"
#include "platform/Log.h"

// Configure takes the effect's name from the definition and each entry into the state plays it; an
// empty name or an absent audio manager just means silence.
void StateSound::Configure(const Platform::JsonObject& fields) {
    fields.Read("soundName", soundName);
    if (soundName.empty()) Platform::LogError("StateSound: the hook names no sound; it stays silent");
}

void StateSound::OnStateEnter(Platform::StateMachine&) {
    if (!soundName.empty() && AudioManager::Instance) AudioManager::Instance->PlaySoundDefault(soundName);
}
