// State hooks and the parameter setters of the menu state machine.
#include "ui/StateHooks.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/StateMachine.h"
#include "tests/core/CoreFixtures.h"
#include "ui/GameStateParametersManager.h"

namespace {

// Drives state machines from JSON definitions and checks what the hooks and setters leave behind
// in their parameters. SetUp() builds the menu machine, hands it to the parameters manager and
// records each trigger set on it. PanelWith() adds a second machine that goes from "A" to "B" on
// "Next", with the hooks under test on "B". Tests run a frame, set "Next", run another frame, and
// then look at the panel, the menu or the device.
class StateHooksTest : public LumoraTest::EngineTest {
protected:
    void SetUp() override {
        MakeEngine();
        // Registered before any definition is loaded, because the definitions name their hooks by
        // type and are loaded against this registry.
        RegisterStateHooks(engine->stateHooks());
        Platform::GameObject& root = engine->scene().CreateObject("Menu");
        menu = &root.AddComponent<Platform::StateMachine>();
        ASSERT_TRUE(menu->LoadDefinition(R"({"parameters": [
            {"name": "Open", "type": "bool", "default": true}, {"name": "Other", "type": "bool", "default": true},
            {"name": "Count", "type": "int", "default": 7}, {"name": "Go", "type": "trigger"}],
            "states": [{"name": "Idle"}]})",
                                         engine->stateHooks()));
        parameters = &root.AddComponent<GameStateParametersManager>();
        parameters->gameStateMachine = menu;
        // The list keeps order and repeats, which a look at the trigger's current state would not
        // show.
        menu->onTriggerSet.push_back([this](const std::string& t) { triggers.push_back(t); });
    }
    // A second machine whose states carry hooks; entering "B" runs them.
    Platform::StateMachine& PanelWith(const std::string& hooksJson) {
        Platform::GameObject& object = engine->scene().CreateObject("Panel");
        auto& panel = object.AddComponent<Platform::StateMachine>();
        // EXPECT rather than ASSERT: a failed ASSERT returns without a value, which a function
        // returning a reference can't do. The hooks' JSON is spliced in as it stands, so it must
        // be a whole array.
        EXPECT_TRUE(panel.LoadDefinition(
            R"({"parameters": [{"name": "Flag", "type": "bool", "default": true},
            {"name": "Next", "type": "trigger"}], "states": [{"name": "A"}, {"name": "B", "hooks": )" +
                hooksJson + R"(}], "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Next"}]}]})",
            engine->stateHooks()));
        return panel;
    }

    Platform::StateMachine* menu = nullptr;
    GameStateParametersManager* parameters = nullptr;
    std::vector<std::string> triggers;
};

TEST_F(StateHooksTest, SettersActOnTheMenuMachine) {
    // "Default" here means 0, not the default of 7 in the definition.
    parameters->SetIntegerDefault("Count");
    EXPECT_EQ(menu->GetInteger("Count"), 0);
    parameters->SetInteger3("Count");
    EXPECT_EQ(menu->GetInteger("Count"), 3);
    // "Open" starts as true, so it is cleared first; otherwise SetBoolTrue() could do nothing and
    // still pass.
    parameters->SetBool("Open", false);
    parameters->SetBoolTrue("Open");
    EXPECT_TRUE(menu->GetBool("Open"));
    parameters->SetTrigger("Go");
    // The menu has one state and no transitions, so nothing uses up the trigger before this check.
    EXPECT_TRUE(menu->IsTriggerSet("Go"));
}

TEST_F(StateHooksTest, ClearFlagsClearsOnlyTheOwningMachinesBooleans) {
    auto& panel = PanelWith(R"([{"type": "StateClearFlags"}])");
    Frames(1);
    panel.SetTrigger("Next");
    Frames(1);
    EXPECT_EQ(panel.currentStateName(), "B");
    EXPECT_FALSE(panel.GetBool("Flag"));
    EXPECT_TRUE(menu->GetBool("Open")) << "the menu machine is not the owner";
    EXPECT_EQ(menu->GetInteger("Count"), 7);
}

TEST_F(StateHooksTest, PanelDeactivateSetsTriggerThenBoolOnTheMenu) {
    struct Case {
        const char* hooks;
        std::vector<std::string> triggers;
        bool open;
    };
    // A field left out has no effect: without gameState_trigger no trigger is set, and without
    // gameState_bool "Open" stays false.
    const Case cases[] = {
        {R"([{"type": "PanelDeactivateBehaviour"}])", {}, false},
        {R"([{"type": "PanelDeactivateBehaviour", "gameState_trigger": "Go"}])", {"Go"}, false},
        {R"([{"type": "PanelDeactivateBehaviour", "gameState_trigger": "Go", "gameState_bool": "Open"}])",
         {"Go"},
         true},
    };
    for (const auto& c : cases) {
        // The menu outlives the cases, so both results are reset. With "Open" at false, only the
        // hook can make it true in the third case.
        menu->SetBool("Open", false);
        triggers.clear();
        auto& panel = PanelWith(c.hooks);
        Frames(1);
        panel.SetTrigger("Next");
        Frames(1);
        EXPECT_EQ(triggers, c.triggers) << c.hooks;
        EXPECT_EQ(menu->GetBool("Open"), c.open) << c.hooks;
        engine->scene().Destroy(panel.gameObject());
        Frames(1);
    }
}

TEST_F(StateHooksTest, QuitStateEndsTheAppThroughThePlugin) {
    auto& panel = PanelWith(R"([{"type": "StateQuit"}])");
    Frames(1);
    // Checked before "Next" too, so the quit request can only come from entering "B".
    EXPECT_FALSE(engine->device().quitRequested());
    panel.SetTrigger("Next");
    Frames(1);
    EXPECT_TRUE(engine->device().quitRequested());
}

}  // namespace
