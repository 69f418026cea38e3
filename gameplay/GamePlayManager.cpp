// Play-area layout and the effects of each gameplay state.
#include "gameplay/GamePlayManager.h"

#include "core/GameManager.h"
#include "core/PrefsCenter.h"
#include "gameplay/InputManager.h"
#include "gameplay/Player.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "services/AdsController.h"
#include "services/RateManager.h"

namespace OrvaneGames::Lumora {

// Lays out the play area inside the camera's view and applies each gameplay state. StartANewGame
// runs its steps in a fixed order: FitScreen sets screenRect, SetLevelBounds derives the play
// size, the anchor and scaleFactor from it, and SetUpPlayer scales the ball by that factor.
// UpdateState reads the state from GameManager and passes it on to the ball, the banner and the
// shake input.
GamePlayManager* GamePlayManager::Instance = nullptr;

GamePlayManager::~GamePlayManager() {
    // Another instance may have published itself since; its pointer must survive this one's end.
    if (Instance == this) Instance = nullptr;
}

Platform::Vector3 GamePlayManager::GetBackgroundAnchorPosition() const {
    return backgroundAnchor ? backgroundAnchor->position() : Platform::Vector3{};
}

void GamePlayManager::StartANewGame() {
    if (gameplayObj) gameplayObj->SetActive(false);
    FitScreen();
    SetLevelBounds();
    SetUpPlayer();
    if (gameplayObj) gameplayObj->SetActive(true);
    if (player) {
        player->transform().SetPosition(GetBackgroundAnchorPosition());
        player->DisplayPlayer(true);
    }
    if (RateManager::Instance) RateManager::Instance->ShowRatePanel();
    if (GameManager::Instance) GameManager::Instance->ChangeState(GameplayState::Playing);
    PrefsCenter::SetGamesCompleteQTY(PrefsCenter::Incremented(PrefsCenter::GamesCompleteQTY()));
}

void GamePlayManager::FitScreen() {
    const Platform::Camera* camera = Platform::Engine::Get().scene().mainCamera();
    if (!camera) {
        Platform::LogError("GamePlayManager: the scene has no main camera");
        return;
    }
    const float h = 2.0f * camera->orthographicSize;
    const float w = h * camera->aspect();
    // The width at which the inner area, gaps removed, has ratioWidthToHeight at full view height.
    // With ratio 1, gaps of 0.2 and a view 5 wide and 10 high, needW is 10, so the width limits
    // and the rectangle becomes 5 by 5.
    const float needW = ratioWidthToHeight * h * (1.0f - gapVertical) / (1.0f - gapHorizontal);
    float rectW, rectH;
    if (w >= needW) {
        rectW = needW;
        rectH = h;
    } else {
        rectW = w;
        rectH = h * w / needW;
    }
    const Platform::Vector3 c = camera->transform().position();
    screenRect = {c.x - rectW / 2.0f, c.y - rectH / 2.0f, rectW, rectH};
}

void GamePlayManager::SetLevelBounds() {
    gameplayWidth = screenRect.width * (1.0f - gapHorizontal);
    gameplayHeight = screenRect.height * (1.0f - gapVertical);
    const float gap = screenRect.height - gameplayHeight;
    const float top = screenRect.y + screenRect.height;
    const float bottom = screenRect.y;
    // ratioGapTopBot is the share of the vertical gap left above the play area. At 0.5 the anchor
    // sits in the middle; with a gap of 2 and a share of 0.25 it moves up by 0.5, leaving 0.5
    // above and 1.5 below.
    const float anchorY = ((top + bottom) + gap * (1.0f - ratioGapTopBot) - gap * ratioGapTopBot) * 0.5f;
    if (backgroundAnchor) backgroundAnchor->SetPosition({0.0f, anchorY, 0.0f});
    scaleFactor = gameplayHeight;
}

void GamePlayManager::SetUpPlayer() {
    if (!player) return;
    // The scene's own scale of the ball, kept from before the first game fits it.
    if (!playerScaleRecorded) {
        player->originalScale = player->transform().localScale;
        playerScaleRecorded = true;
    }
    player->SetPlayerParams();
    player->ResetProperties();
    const float s = scaleFactor * 0.5f;
    player->transform().localScale = {s, s, s};
    // Each new game comes through here, so the old handler goes first; otherwise one answer would
    // call OnAnswered several times.
    player->OnAnswered.Clear();
    player->OnAnswered.Add(this, [this] { OnAnswered(); });
}

void GamePlayManager::OnAnswered() {
    if (GameManager::Instance) GameManager::Instance->ChangeState(GameplayState::Playing);
}

void GamePlayManager::UpdateState() {
    if (!GameManager::Instance) return;
    switch (GameManager::Instance->GetCurrentGameState()) {
        case GameplayState::Menu:
            if (AdsController::Instance) AdsController::Instance->HideBanner();
            // The Playing case does not turn this back on; StartANewGame does.
            if (gameplayObj) gameplayObj->SetActive(false);
            InputManager::GetInstance().SetReady(false);
            break;
        case GameplayState::Playing:
            if (AdsController::Instance) AdsController::Instance->ShowBanner();
            if (player) player->ReadyForAnswer();
            InputManager::GetInstance().SetReady(true);
            break;
        case GameplayState::WaitingForAnswer: InputManager::GetInstance().SetReady(false); break;
    }
}

}  // namespace OrvaneGames::Lumora
