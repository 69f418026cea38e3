// The play area: fits it into the camera's view at every new game, places and scales the ball,
// and applies each gameplay state to the ball, the banner and the shake input.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace Platform {
class GameObject;
class Transform;
}  // namespace Platform

namespace OrvaneGames::Lumora {

class Player;

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

class GamePlayManager : public Platform::Component {
public:
    ~GamePlayManager() override;
    static GamePlayManager* Instance;

    Platform::GameObject* gameplayObj = nullptr;
    Player* player = nullptr;
    Platform::Transform* backgroundAnchor = nullptr;
    float scaleFactor = 0.0f;
    float ratioWidthToHeight = 1.0f;
    float gapHorizontal = 0.2f;
    float gapVertical = 0.2f;
    float ratioGapTopBot = 0.5f;
    Rect screenRect;
    float gameplayWidth = 0.0f;
    float gameplayHeight = 0.0f;

    void StartANewGame();
    void UpdateState();
    float GetScaleFactor() const { return scaleFactor; }
    Platform::Vector2 GetGameplaySize() const { return {gameplayWidth, gameplayHeight}; }
    Platform::Vector3 GetBackgroundAnchorPosition() const;

protected:
    void Awake() override { Instance = this; }

private:
    void FitScreen();
    void SetLevelBounds();
    void SetUpPlayer();
    void OnAnswered();

    bool playerScaleRecorded = false;
};

}  // namespace OrvaneGames::Lumora
