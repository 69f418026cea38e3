// The menu manager: switches the panels and the gameplay overlay for the screen the menu state
// machine entered, moves the game between its states, and runs each screen's back-key action.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "ui/UI_State.h"

namespace Platform {
class GameObject;
class StateMachine;
}  // namespace Platform

class UI_Manager : public Platform::Component {
public:
    ~UI_Manager() override;
    static UI_Manager* Instance;

    UI_State currentState = UI_State::MenuSettings;
    Platform::GameObject* canvasGameplayCurrent = nullptr;
    Platform::GameObject* canvasGamePlayManager = nullptr;
    Platform::GameObject* menuSettings = nullptr;
    Platform::GameObject* menuShop = nullptr;
    Platform::GameObject* menuAbout = nullptr;
    Platform::GameObject* menuTutorial = nullptr;
    Platform::GameObject* menuRate = nullptr;
    Platform::GameObject* menuQuit = nullptr;
    Platform::GameObject* menuOwnAnswers = nullptr;
    Platform::GameObject* menuHistory = nullptr;
    Platform::StateMachine* gameStateController = nullptr;

    void ChangeActiveUI(const std::string& stateName);
    void TurnUIOnOff(const std::vector<Platform::GameObject*>& allUI,
                     const std::vector<Platform::GameObject*>& activeUI);
    void ReactOnButton(const std::string& buttonName);
    void BackButtonAction();
    void ChangeUIByGameMode();

    // The panels in their fixed order.
    std::vector<Platform::GameObject*> PanelList() const;

protected:
    void Awake() override { Instance = this; }

private:
    void SetOverlay(bool on);
    void HidePanel(Platform::GameObject* panel);
    void SetMenuTrigger(const std::string& name);
    void RefreshToggles();
};
