// Plays the reveal's effect when the game enters WaitingForAnswer.
#include "app/RevealChime.h"

#include "audio/AudioManager.h"
#include "core/GameManager.h"

namespace Lumora::App {

void RevealChime::Update() {
    if (!GameManager::Instance) return;
    const GameplayState now = GameManager::Instance->GetCurrentGameState();
    if (now == GameplayState::WaitingForAnswer && last_ != now && AudioManager::Instance)
        AudioManager::Instance->PlaySoundDefault(soundName);
    last_ = now;
}

}  // namespace Lumora::App
