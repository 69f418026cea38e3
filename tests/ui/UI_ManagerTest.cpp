// The menu manager: panels per screen, "Reset" on reappearing panels, back-key actions.
#include "ui/UI_Manager.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/StateMachine.h"
#include "tests/core/CoreFixtures.h"

namespace {

// Gives a UI_Manager eight panels, each with its own small state machine, and a menu machine
// beside them. ChangeActiveUI() is tested by which panels and overlay are active and which panels
// receive "Reset"; ReactOnButton() by which machine receives a trigger. All machines report to one
// list as "owner:trigger", so a test sees at once what fired, where and in what order. The list
// grows until a test clears it.
constexpr const char* kPanelMachine =
    R"({"parameters": [{"name": "Hide", "type": "trigger"}, {"name": "Reset", "type": "trigger"}],
    "states": [{"name": "Shown"}]})";

class UI_ManagerTest : public LumoraTest::EngineTest {
protected:
    void SetUp() override {
        MakeEngine();
        auto& scene = engine->scene();
        Platform::GameObject& root = scene.CreateObject("UI");
        menu = &root.AddComponent<Platform::StateMachine>();
        ASSERT_TRUE(menu->LoadDefinition(
            R"({"parameters": [{"name": "ShowQuit", "type": "trigger"}, {"name": "HideShop", "type": "trigger"}], "states": [{"name": "A"}]})",
            engine->stateHooks()));
        manager = &root.AddComponent<UI_Manager>();
        manager->gameStateController = menu;
        // The overlay and the panels start inactive, so whatever is active later was switched on
        // by the manager.
        manager->canvasGameplayCurrent = &scene.CreateObject("Overlay", nullptr, false);
        // Holds the addresses of the manager's fields, so the loop can fill them. Entry i here and
        // in the names must mean the same panel; a new panel needs an entry in both and a higher
        // loop bound.
        Platform::GameObject** slots[] = {&manager->menuSettings,   &manager->menuShop,   &manager->menuAbout,
                                          &manager->menuTutorial,   &manager->menuRate,   &manager->menuQuit,
                                          &manager->menuOwnAnswers, &manager->menuHistory};
        const char* names[] = {"MenuSettings", "MenuShop", "MenuAbout",      "MenuTutorial",
                               "MenuRate",     "MenuQuit", "MenuOwnAnswers", "MenuHistory"};
        for (int i = 0; i < 8; ++i) {
            Platform::GameObject& panel = scene.CreateObject(names[i], nullptr, false);
            auto& machine = panel.AddComponent<Platform::StateMachine>();
            ASSERT_TRUE(machine.LoadDefinition(kPanelMachine, engine->stateHooks()));
            // The name is copied into the callback, which lives on after the loop and SetUp() have
            // ended.
            machine.onTriggerSet.push_back(
                [this, name = std::string(names[i])](const std::string& t) { triggers.push_back(name + ":" + t); });
            *slots[i] = &panel;
        }
        menu->onTriggerSet.push_back([this](const std::string& t) { triggers.push_back("menu:" + t); });
    }
    // Joins the active panels' names with single spaces in PanelList() order, so the expected text
    // depends on that order; no active panel gives an empty string.
    std::string OnPanels() const {
        std::string out;
        for (auto* p : manager->PanelList())
            if (p->activeSelf()) out += (out.empty() ? "" : " ") + p->name;
        return out;
    }

    Platform::StateMachine* menu = nullptr;
    UI_Manager* manager = nullptr;
    std::vector<std::string> triggers;
};

TEST_F(UI_ManagerTest, EachScreenShowsItsPanelsAndTheOverlay) {
    struct Case {
        const char* screen;
        const char* panels;
        bool overlay;
    };
    // MenuAbout and MenuOwnAnswers keep MenuSettings active beside their own panel. Only the
    // tutorial and the gameplay screen show the overlay.
    const Case cases[] = {{"MenuSettings", "MenuSettings", false},
                          {"MenuShop", "MenuShop", false},
                          {"MenuAbout", "MenuSettings MenuAbout", false},
                          {"MenuOwnAnswers", "MenuSettings MenuOwnAnswers", false},
                          {"MenuTutorial", "MenuTutorial", true},
                          {"MenuRate", "MenuRate", false},
                          {"MenuQuit", "MenuQuit", false},
                          {"MenuHistory", "MenuHistory", false},
                          {"GameplayMain", "", true}};
    // One manager runs through all cases, so each also checks that the last screen's panels went
    // away: MenuOwnAnswers must drop MenuAbout but keep MenuSettings.
    for (const auto& c : cases) {
        manager->ChangeActiveUI(c.screen);
        EXPECT_EQ(OnPanels(), c.panels) << c.screen;
        EXPECT_EQ(manager->canvasGameplayCurrent->activeSelf(), c.overlay) << c.screen;
        EXPECT_EQ(UIStateName(manager->currentState), c.screen);
    }
}

TEST_F(UI_ManagerTest, OnlyReappearingPanelsAreReset) {
    manager->ChangeActiveUI("MenuSettings");
    EXPECT_EQ(triggers, (std::vector<std::string>{"MenuSettings:Reset"}));
    triggers.clear();
    // MenuSettings is already active and stays so, and therefore gets no second "Reset"; only
    // MenuAbout goes from hidden to shown.
    manager->ChangeActiveUI("MenuAbout");
    EXPECT_EQ(triggers, (std::vector<std::string>{"MenuAbout:Reset"}));
}

TEST_F(UI_ManagerTest, UnknownOrMiscasedNameChangesNothing) {
    manager->ChangeActiveUI("MenuShop");
    triggers.clear();
    manager->ChangeActiveUI("menushop");
    manager->ChangeActiveUI("Nowhere");
    EXPECT_EQ(OnPanels(), "MenuShop");
    EXPECT_EQ(manager->currentState, UI_State::MenuShop);
    EXPECT_TRUE(triggers.empty());
    // One error for each of the two refused names; the wrong case counts as unknown.
    EXPECT_EQ(engine->log().CountErrors(), 2u);
}

TEST_F(UI_ManagerTest, BackKeyActionPerScreen) {
    // Six screens hide their own panel, while the shop and the gameplay screen send their trigger
    // to the menu machine.
    const std::pair<UI_State, const char*> cases[] = {
        {UI_State::MenuSettings, "MenuSettings:Hide"},     {UI_State::MenuShop, "menu:HideShop"},
        {UI_State::MenuAbout, "MenuAbout:Hide"},           {UI_State::MenuTutorial, "MenuTutorial:Hide"},
        {UI_State::MenuOwnAnswers, "MenuOwnAnswers:Hide"}, {UI_State::MenuQuit, "MenuQuit:Hide"},
        {UI_State::MenuHistory, "MenuHistory:Hide"},       {UI_State::GameplayMain, "menu:ShowQuit"}};
    for (const auto& [state, expected] : cases) {
        triggers.clear();
        // Set directly rather than through ChangeActiveUI(), so no "Reset" enters the list. The
        // panels stay inactive, yet their machines must still report the trigger.
        manager->currentState = state;
        manager->ReactOnButton("ESCAPE");
        EXPECT_EQ(triggers, (std::vector<std::string>{expected})) << UIStateName(state);
    }
    triggers.clear();
    // The state is still GameplayMain from the last case, where ESCAPE sets "ShowQuit", so an
    // empty list shows that the key itself is ignored.
    manager->ReactOnButton("SPACE");
    EXPECT_TRUE(triggers.empty());
}

TEST_F(UI_ManagerTest, BeforeAnyScreenTheBackKeyHidesSettings) {
    // No screen has been chosen, so this tests the manager's initial state, which must act like
    // MenuSettings.
    manager->ReactOnButton("ESCAPE");
    EXPECT_EQ(triggers, (std::vector<std::string>{"MenuSettings:Hide"}));
}

}  // namespace
