// Start-up and the game's counters.
#include "core/GameManager.h"

#include <cstdlib>

#include "core/PrefsCenter.h"
#include "effects/ExtensionMethods.h"
#include "gameplay/GamePlayManager.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/Store.h"
#include "services/AdsManager.h"
#include "services/RateManager.h"
#include "ui/GameStateParametersManager.h"

using OrvaneGames::PrefsCenter;

// Prepares the counters, ads and rate prompt at start-up, then passes state changes and new games
// on to the gameplay manager. Awake publishes the instance; Start loads the settings that
// InterstitialAdShow reads, so before Start that call does nothing. The game counts live in
// PrefsCenter, while the count at the last interstitial is held only in memory.
GameManager* GameManager::Instance = nullptr;

GameManager::~GameManager() {
    // A manager destroyed after another has awoken must not clear the pointer to the newer one.
    if (Instance == this) Instance = nullptr;
}

void GameManager::Awake() {
    Instance = this;
    if (!mainCamera) mainCamera = Platform::Engine::Get().scene().mainCamera();
}

void GameManager::Start() {
    auto& engine = Platform::Engine::Get();
    engine.device().KeepScreenAwake();
    if (PrefsCenter::AppStartCount() <= 0) PrefsCenter::SetAppStartCount(0);
    initData = std::make_unique<OrvaneGames::InitData>();
    // A missing settings file leaves its part switched off: no ads, no rate prompt.
    const OrvaneGames::AdsData* ads = initData->Ads();
    if (ads && ads->isAdmobEnabled) OrvaneGames::AdsManager::GetInstance().InitAdmob(*initData);
    const int played = PrefsCenter::GamesCompleteQTY();
    if (played <= 0) {
        interAdCount = 0;
        PrefsCenter::SetGamesCompleteQTY(0);
    } else {
        // The stored count becomes the baseline, so a new run does not open with an ad: with 12
        // games stored and interAdFreq 3, the next is due at 15.
        interAdCount = played;
    }
    const OrvaneGames::RateData* rate = initData->Rate();
    if (rate && rate->isEnabled && RateManager::Instance) RateManager::Instance->InitRate(*initData);
    // Raised last, so the stored count still leaves out this start while InitRate runs.
    PrefsCenter::SetAppStartCount(PrefsCenter::Incremented(PrefsCenter::AppStartCount()));
}

void GameManager::ChangeState(GameplayState newState) {
    // Set before the call, so UpdateState can already read the new state.
    gameState = newState;
    if (OrvaneGames::Lumora::GamePlayManager::Instance) OrvaneGames::Lumora::GamePlayManager::Instance->UpdateState();
}

void GameManager::StartANewGame() {
    if (PrefsCenter::GameStartCount() <= 0) PrefsCenter::SetGameStartCount(0);
    if (OrvaneGames::Lumora::GamePlayManager::Instance) OrvaneGames::Lumora::GamePlayManager::Instance->StartANewGame();
    // The count rises only below, so zero here means that no game was started since the store was
    // last empty.
    if (PrefsCenter::GameStartCount() == 0 && GameStateParametersManager::Instance)
        GameStateParametersManager::Instance->SetTrigger("ShowTutorial");
    PrefsCenter::SetGameStartCount(PrefsCenter::Incremented(PrefsCenter::GameStartCount()));
}

void GameManager::InterstitialAdShow() {
    const int played = PrefsCenter::GamesCompleteQTY();
    const OrvaneGames::AdsData* ads = initData ? initData->Ads() : nullptr;
    if (!ads) return;
    // In 64 bits: counters from a store may lie at both ends of their range.
    if (std::llabs(static_cast<long long>(played) - interAdCount) < ads->interAdFreq) return;
    if (!ads->isAdmobEnabled) return;
    Platform::LogInfo(OrvaneGames::ExtensionMethods::StrColored("InterstitialAdShow", OrvaneGames::DebugColors::lime));
    OrvaneGames::AdsManager::GetInstance().AdmobShowInterstitial();
    interAdCount = PrefsCenter::GamesCompleteQTY();
}

void GameManager::DeleteProgress() {
    auto& store = Platform::Engine::Get().store();
    store.DeleteAll();
    // The wipe took the start counter too; 1 stands for the run in progress, which Start had
    // already counted.
    PrefsCenter::SetAppStartCount(1);
}

void GameManager::RemoveStoredSettings() { Platform::Engine::Get().store().DeleteAll(); }
