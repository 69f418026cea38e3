// Screen switching and back-key actions.
#include "ui/UI_Manager.h"

#include <algorithm>

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/StateMachine.h"
#include "services/RateManager.h"
#include "shop/BallsContentHolder.h"
#include "ui/ButtonToggleAudio.h"
#include "ui/ButtonToggleShakeInput.h"
#include "ui/ButtonToggleVibration.h"

// Menu states call ChangeActiveUI with a screen name; it records currentState, switches panels and
// overlay, moves the game state where the screen needs it and refreshes the settings switches. The
// back key runs the other way: BackButtonAction reads currentState and fires a trigger on a
// panel's or the menu's state machine, or answers the rate panel. It never sets currentState
// itself; that changes when ChangeActiveUI is next called with a known name.
UI_Manager* UI_Manager::Instance = nullptr;

UI_Manager::~UI_Manager() {
    if (Instance == this) Instance = nullptr;
}

std::vector<Platform::GameObject*> UI_Manager::PanelList() const {
    // ChangeActiveUI hides only what is listed here, so a panel left out would stay on screen when
    // another opens.
    return {menuSettings, menuShop, menuAbout, menuTutorial, menuRate, menuQuit, menuOwnAnswers, menuHistory};
}

void UI_Manager::SetOverlay(bool on) {
    if (canvasGameplayCurrent) canvasGameplayCurrent->SetActive(on);
}

namespace {
void ChangeGameState(GameplayState state) {
    if (GameManager::Instance) GameManager::Instance->ChangeState(state);
}
}  // namespace

void UI_Manager::ChangeActiveUI(const std::string& stateName) {
    const auto all = PanelList();
    std::vector<Platform::GameObject*> show;
    const auto state = ParseUIState(stateName);
    if (state) {
        // Recorded before any panel or game state moves, so code reached from those calls already
        // sees the new screen.
        currentState = *state;
        switch (*state) {
            case UI_State::MenuSettings:
                SetOverlay(false);
                show = {menuSettings};
                TurnUIOnOff(all, show);
                ChangeGameState(GameplayState::Menu);
                break;
            case UI_State::MenuShop:
                SetOverlay(false);
                show = {menuShop};
                TurnUIOnOff(all, show);
                if (BallsContentHolder::Instance) BallsContentHolder::Instance->PopulateShop_Menu();
                ChangeGameState(GameplayState::Menu);
                break;
            case UI_State::MenuAbout:
                SetOverlay(false);
                // Settings stays active beneath the about panel, as it does beneath the player's
                // own answers. Going back to it therefore doesn't count as reappearing, and
                // TurnUIOnOff sends it no Reset.
                show = {menuSettings, menuAbout};
                TurnUIOnOff(all, show);
                ChangeGameState(GameplayState::Menu);
                break;
            case UI_State::MenuOwnAnswers:
                SetOverlay(false);
                show = {menuSettings, menuOwnAnswers};
                TurnUIOnOff(all, show);
                ChangeGameState(GameplayState::Menu);
                break;
            case UI_State::MenuTutorial:
                // The tutorial keeps the gameplay overlay visible and, unlike the other panels,
                // leaves the game state as it was.
                SetOverlay(true);
                show = {menuTutorial};
                TurnUIOnOff(all, show);
                break;
            case UI_State::MenuRate:
                SetOverlay(false);
                show = {menuRate};
                ChangeGameState(GameplayState::Menu);
                TurnUIOnOff(all, show);
                break;
            case UI_State::MenuQuit:
                SetOverlay(false);
                show = {menuQuit};
                ChangeGameState(GameplayState::Menu);
                TurnUIOnOff(all, show);
                break;
            case UI_State::MenuHistory:
                SetOverlay(false);
                show = {menuHistory};
                ChangeGameState(GameplayState::Menu);
                TurnUIOnOff(all, show);
                break;
            case UI_State::GameplayMain:
                SetOverlay(true);
                // show is still empty here, so every panel is switched off.
                TurnUIOnOff(all, show);
                // Each entry to this screen asks for a new game, also on the way back from a menu.
                if (GameManager::Instance) GameManager::Instance->StartANewGame();
                break;
        }
    } else {
        // An unknown name leaves currentState, the panels and the game state untouched.
        Platform::LogError("UI_Manager: no screen is called \"" + stateName + "\"");
    }
    RefreshToggles();
}

void UI_Manager::RefreshToggles() {
    // By kind (audio, shake input, vibration), whatever order the scene holds them in, so that the
    // order never changes with the panel's layout.
    auto& scene = Platform::Engine::Get().scene();
    for (auto* t : scene.FindObjectsOfType<ButtonToggleAudio>()) t->Refresh();
    for (auto* t : scene.FindObjectsOfType<ButtonToggleShakeInput>()) t->Refresh();
    for (auto* t : scene.FindObjectsOfType<ButtonToggleVibration>()) t->Refresh();
}

void UI_Manager::TurnUIOnOff(const std::vector<Platform::GameObject*>& allUI,
                             const std::vector<Platform::GameObject*>& activeUI) {
    for (Platform::GameObject* object : allUI) {
        if (!object) continue;
        const bool wanted = std::find(activeUI.begin(), activeUI.end(), object) != activeUI.end();
        // Read before SetActive, which would make a wanted panel look as if it had been there
        // already. Opening the about panel over a visible settings panel resets only the about
        // panel; one hidden by an inactive parent also counts as reappearing.
        const bool reappears = wanted && !object->activeInHierarchy();
        object->SetActive(wanted);
        if (reappears) {
            if (auto* machine = object->GetComponent<Platform::StateMachine>()) machine->SetTrigger("Reset");
        }
    }
}

void UI_Manager::ReactOnButton(const std::string& buttonName) {
    if (buttonName == "ESCAPE") BackButtonAction();
}

// Only fires the trigger; nothing is deactivated here and currentState stays as it is. The error
// can name the panel by currentState because BackButtonAction passes the current screen's own
// panel.
void UI_Manager::HidePanel(Platform::GameObject* panel) {
    auto* machine = panel ? panel->GetComponent<Platform::StateMachine>() : nullptr;
    if (!machine) {
        Platform::LogError("UI_Manager: the " + std::string(UIStateName(currentState)) + " panel has no state machine");
        return;
    }
    machine->SetTrigger("Hide");
}

void UI_Manager::SetMenuTrigger(const std::string& name) {
    if (gameStateController)
        gameStateController->SetTrigger(name);
    else
        Platform::LogError("UI_Manager has no menu state machine");
}

void UI_Manager::BackButtonAction() {
    switch (currentState) {
        case UI_State::MenuSettings: HidePanel(menuSettings); break;
        // The shop closes through the menu's state machine, not through one on its panel.
        case UI_State::MenuShop: SetMenuTrigger("HideShop"); break;
        case UI_State::MenuAbout: HidePanel(menuAbout); break;
        case UI_State::MenuOwnAnswers: HidePanel(menuOwnAnswers); break;
        case UI_State::MenuTutorial: HidePanel(menuTutorial); break;
        case UI_State::MenuRate:
            // Backing out of the rate panel counts as answering "Later".
            if (RateManager::Instance) RateManager::Instance->ResponseRatePanel("Later");
            break;
        case UI_State::MenuQuit: HidePanel(menuQuit); break;
        case UI_State::MenuHistory: HidePanel(menuHistory); break;
        case UI_State::GameplayMain: SetMenuTrigger("ShowQuit"); break;
    }
}

void UI_Manager::ChangeUIByGameMode() {
    // The canvas becomes current while hidden; it appears once SetOverlay(true) runs for the
    // tutorial or gameplay screen.
    if (canvasGamePlayManager) canvasGamePlayManager->SetActive(false);
    canvasGameplayCurrent = canvasGamePlayManager;
}
