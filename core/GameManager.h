// The application's core: start-up, the gameplay state, new games with their counters and the
// first-game tutorial, the interstitial decision and the progress reset.
#pragma once

#include <memory>

#include "core/GameplayState.h"
#include "core/InitData.h"
#include "platform/Component.h"

namespace Platform {
class Camera;
}

class GameManager : public Platform::Component {
public:
    ~GameManager() override;
    static GameManager* Instance;

    Platform::Camera* mainCamera = nullptr;
    GameplayState gameState = GameplayState::Menu;
    // Kept in memory only: the stored GamesCompleteQTY when the last interstitial was shown.
    int interAdCount = 0;

    const OrvaneGames::InitData* InitDataObj() const { return initData.get(); }

    void ChangeState(GameplayState newState);
    GameplayState GetCurrentGameState() const { return gameState; }
    void StartANewGame();
    void InterstitialAdShow();
    void DeleteProgress();
    void RemoveStoredSettings();

protected:
    void Awake() override;
    void Start() override;

private:
    std::unique_ptr<OrvaneGames::InitData> initData;
};
