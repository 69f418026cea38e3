// The press relay: a press on the control runs the scene's actions in order; a release does not.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "ui/PressHandler.h"

namespace {

// Checks that a press reaches the handler's actions by two routes: a UI button called directly,
// and pointer input that the engine processes against a collider during a step. Both tests attach
// two actions that append to one shared list, so its content shows the order and its size shows
// how often the handler relayed.
class PressHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { engine = Platform::Headless::CreateEngine({}); }
    // Members are destroyed in reverse order, so without this reset the list would go before the
    // engine whose handler holds actions writing to it.
    void TearDown() override { engine.reset(); }

    PressHandler& MakeHandler(Platform::GameObject& object) {
        auto& handler = object.AddComponent<PressHandler>();
        // The two actions are added under different owners, the list and the handler itself, and
        // both must run for one press.
        handler.OnPress.Add(&calls, [this] { calls.push_back("first"); });
        handler.OnPress.Add(&handler, [this] { calls.push_back("second"); });
        return handler;
    }

    std::unique_ptr<Platform::Engine> engine;
    std::vector<std::string> calls;
};

TEST_F(PressHandlerTest, ButtonPressRunsEveryActionInOrderWhileEnabled) {
    auto& object = engine->scene().CreateObject("Button", nullptr, false);
    auto& button = object.AddComponent<Platform::UIButton>();
    PressHandler& handler = MakeHandler(object);
    object.SetActive(true);

    button.PointerDown();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    button.Click();
    EXPECT_EQ(calls.size(), 2u) << "the release that completes the click relays nothing more";

    // Emptied so that the next checks count only presses made after the handler is disabled.
    calls.clear();
    handler.SetEnabled(false);
    button.PointerDown();
    EXPECT_TRUE(calls.empty()) << "a disabled handler relays nothing";

    handler.SetEnabled(true);
    button.PointerDown();
    // A doubled subscription would give four entries here instead of two.
    EXPECT_EQ(calls.size(), 2u) << "re-enabling subscribes once, not twice";
}

TEST_F(PressHandlerTest, PointerDownOnAColliderRelaysAndReleaseDoesNot) {
    auto& cameraObject = engine->scene().CreateObject("Camera");
    cameraObject.AddComponent<Platform::Camera>();
    cameraObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
    auto& object = engine->scene().CreateObject("Ball");
    object.AddComponent<Platform::SphereCollider>().radius = 1.0f;
    MakeHandler(object);

    const Platform::Vector2 centre{540.0f, 960.0f};
    // Queued input takes effect in the next step, so each pointer event is followed by one frame
    // before the count is checked.
    engine->input().QueuePointerDown(centre);
    engine->Step(1.0f / 60.0f);
    EXPECT_EQ(calls.size(), 2u);

    engine->input().QueuePointerUp(centre);
    engine->Step(1.0f / 60.0f);
    EXPECT_EQ(calls.size(), 2u);

    // The pointer was released before, so this is a new press, and only its position differs from
    // the one that relayed.
    engine->input().QueuePointerDown({10.0f, 10.0f});
    engine->Step(1.0f / 60.0f);
    EXPECT_EQ(calls.size(), 2u) << "a press elsewhere is not on this control";
}

}  // namespace
