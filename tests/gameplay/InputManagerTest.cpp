// Shake detection: threshold, cool-down, suspension and the back key.
#include "gameplay/InputManager.h"

#include "core/PrefsCenter.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/StateMachine.h"
#include "platform/Store.h"
#include "tests/core/CoreFixtures.h"
#include "ui/UI_Manager.h"

namespace {

// Feeds made-up accelerometer readings to an InputManager and counts the OnShake events it raises.
// A low-pass filter follows the readings, and a jolt counts by how far it lies from the filtered
// value. The first frame therefore has to run at rest before detection is switched on.
class InputManagerTest : public LumoraTest::EngineTest {
protected:
    void SetUp() override {
        MakeEngine();
        Platform::GameObject& object = engine->scene().CreateObject("Input");
        input = &object.AddComponent<InputManager>();
        input->OnShake.Add(this, [this] { ++shakes; });
        Frames(1);  // Start: the filter settles on the resting reading
        input->SetReady(true);
    }
    // The reading holds until the next call, so several frames in a row can see the same jolt.
    void Accel(Platform::Vector3 g) { engine->input().SetAcceleration(g); }

    InputManager* input = nullptr;
    int shakes = 0;
};

TEST_F(InputManagerTest, ARestingPhoneNeverShakes) {
    Frames(600);
    EXPECT_EQ(shakes, 0);
}

TEST_F(InputManagerTest, ThresholdIsComparedWithTheSquaredDeviationAtLeast) {
    // With the filter at (0,0,-1) and factor 1/60 a reading r on x deviates by r * 59/60.
    input->shakeDetectionThreshold = 6.0f;
    // About 2.491, which leaves a deviation of sqrt(6). At 0.999 of it the square is about 5.99
    // and at 1.001 about 6.01, one on each side of the threshold.
    const float exact = std::sqrt(6.0f) * 60.0f / 59.0f;
    Accel({exact * 0.999f, 0.0f, -1.0f});
    Frames(1);
    EXPECT_EQ(shakes, 0);
    // The first frame pulled the filter to about 0.041 on x. Without this reset the second
    // deviation would square to about 5.81 and stay below the threshold.
    input->lowPassValue = {0.0f, 0.0f, -1.0f};
    Accel({exact * 1.001f, 0.0f, -1.0f});
    Frames(1);
    EXPECT_EQ(shakes, 1);
}

TEST_F(InputManagerTest, ConsecutiveJoltsGiveOneShakeAndTheCooldownFrameRunsNoTest) {
    Accel({4.0f, 0.0f, -1.0f});
    // The first frame raises the shake and the second is the first quarter of the cool-down. A
    // step of 0.25 is exact in binary, so four of them add up to 1 without rounding.
    Frames(2, 0.25f);
    EXPECT_EQ(shakes, 1);
    EXPECT_TRUE(input->isCooldown);
    // Quarter-second frames reach the 1 s cool-down exactly on the fourth; that frame tests nothing.
    Frames(2, 0.25f);
    EXPECT_TRUE(input->isCooldown);
    Frames(1, 0.25f);
    EXPECT_FALSE(input->isCooldown);
    EXPECT_EQ(shakes, 1);
    // The opposite direction keeps the deviation large, even if the filter has drifted towards the
    // earlier +4.
    Accel({-6.0f, 0.0f, -1.0f});
    Frames(1, 0.25f);
    EXPECT_EQ(shakes, 2);
}

TEST_F(InputManagerTest, SuspendedDetectionFreezesTheFilter) {
    // Ten frames at a slight tilt leave the filter still on its way to 0.5, so any further update
    // would show as a changed value.
    Accel({0.5f, 0.0f, -1.0f});
    Frames(10);
    const Platform::Vector3 before = input->lowPassValue;
    input->SetReady(false);
    Accel({9.0f, 0.0f, -1.0f});
    Frames(30);
    EXPECT_EQ(shakes, 0);
    EXPECT_EQ(input->lowPassValue, before);
}

TEST_F(InputManagerTest, SwitchedOffIgnoresJoltsButNotTheBackKeyAndIsStored) {
    // The argument means "off": true disables the shakes and is stored as 1.
    input->TurnOnOff(true);
    EXPECT_EQ(engine->store().GetInt("IsShakeInputOff"), 1);
    Platform::GameObject& ui = engine->scene().CreateObject("UI");
    auto& machine = ui.AddComponent<Platform::StateMachine>();
    // The definition has no transition that could use up the trigger, so it is still set after the
    // frame.
    ASSERT_TRUE(machine.LoadDefinition(
        R"({"parameters": [{"name": "ShowQuit", "type": "trigger"}], "states": [{"name": "A"}]})",
        engine->stateHooks()));
    auto& manager = ui.AddComponent<UI_Manager>();
    manager.gameStateController = &machine;
    manager.currentState = UI_State::GameplayMain;
    Accel({8.0f, 0.0f, -1.0f});
    // The key and the jolt arrive in the same frame, which shows that only the shake test is
    // skipped.
    engine->input().QueueKeyDown(Platform::KeyCode::Escape);
    Frames(1);
    EXPECT_EQ(shakes, 0);
    EXPECT_TRUE(machine.IsTriggerSet("ShowQuit"));
}

TEST_F(InputManagerTest, StoredSwitchIsReadBeforeTheFirstFrame) {
    engine->store().SetInt("IsShakeInputOff", 1);
    Platform::GameObject& object = engine->scene().CreateObject("Second");
    // The fixture's own component was created before the value was stored, so a second one is
    // needed to read it.
    auto& second = object.AddComponent<InputManager>();
    Frames(1);
    EXPECT_TRUE(second.GetIsOff());
}

}  // namespace
