// The fur skin's gravity vector: its formula over scene time, expressed in the ball's frame, written to
// the ball's own material instance; and its registration by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "effects/BallBehaviour.h"
#include "effects/BallBehaviour_FURRY.h"
#include "effects/EffectComponents.h"
#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/backends/headless/HeadlessBackend.h"

namespace {

using Platform::Vector4;

// A quarter second is exact in binary, so frame * kFrame gives the scene time without rounding
// drift.
constexpr float kFrame = 0.25f;

// The three direction components are compared within a tolerance, as they come from float
// trigonometry. The fourth carries no direction and must be exactly 0.
void ExpectNear(Vector4 actual, Vector4 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    EXPECT_EQ(actual.w, 0.0f);
}

// The world direction at scene time t, worked out independently in double precision.
Vector4 WorldGravity(double t) {
    return {static_cast<float>(0.3 * std::sin(2.3 * t + std::cos(2.0 * t)) + 0.4 + 0.1 * std::cos(10.5 * t)), -1.0f,
            static_cast<float>(0.3 * std::cos(3.1 * t + std::sin(2.5 * t)) + 0.1 * std::sin(9.7 * t)), 0.0f};
}

// Gives each test a ball whose renderer starts from a shared material, so a test can tell writes
// to the ball's own instance from writes to the shared one.
class BallBehaviourFurryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Headless::Options options;
        options.dataFolder = LUMORA_TEST_DATA;
        engine = Platform::Headless::CreateEngine(options);
        // Must come before AddFur, which creates the component by its registered name.
        RegisterEffectComponents(engine->components());
        ball = &engine->scene().CreateObject("Ball");
        renderer = &ball->AddComponent<Platform::MeshRenderer>();
        sharedMaterial = std::make_shared<Platform::Material>();
        sharedMaterial->name = "Fur";
        renderer->materials = {sharedMaterial};
    }
    // The ball and renderer pointers refer to objects in the engine's scene, so they must not be
    // used after this.
    void TearDown() override { engine.reset(); }

    // Adding by name yields a general component pointer; the cast confirms that the name leads to
    // the expected type and gives null otherwise.
    BallBehaviour_FURRY* AddFur() {
        auto* added = dynamic_cast<BallBehaviour_FURRY*>(ball->AddComponent("BallBehaviour_FURRY"));
        EXPECT_NE(added, nullptr);
        return added;
    }

    std::unique_ptr<Platform::Engine> engine;
    Platform::GameObject* ball = nullptr;
    Platform::MeshRenderer* renderer = nullptr;
    std::shared_ptr<Platform::Material> sharedMaterial;
};

TEST_F(BallBehaviourFurryTest, IsAddedByNameAndFoundAsABallBehaviour) {
    BallBehaviour_FURRY* fur = AddFur();
    ASSERT_NE(fur, nullptr);
    // The lookup goes through the base type, so code that knows just BallBehaviour finds this skin
    // too.
    EXPECT_EQ(ball->GetComponent<BallBehaviour>(), fur);
    EXPECT_EQ(fur->playerObject, ball);
    // With nothing assigned beforehand, the component takes its own object and that object's
    // material instance, which is distinct from the shared material.
    EXPECT_EQ(fur->playerMaterial.get(), &renderer->material());
    EXPECT_NE(fur->playerMaterial, sharedMaterial);
    for (const char* name : {"DiveEffect", "BeautifulTextString", "ShakeEffect", "CanvasFullscreenEffects"})
        EXPECT_TRUE(engine->components().Has(name)) << name;
}

TEST_F(BallBehaviourFurryTest, WritesTheWanderingDownwardDirectionToTheOwnMaterialOnly) {
    AddFur();
    engine->Step(kFrame);
    // Scene time 0 in the first frame: (0.3 sin 1 + 0.5, -1, 0.3).
    ExpectNear(renderer->material().GetVector("_Gravity"), {0.7524413f, -1.0f, 0.3f, 0.0f});
    // Writing to the shared material would change every other object that uses it.
    EXPECT_FALSE(sharedMaterial->HasVector("_Gravity"));
    // Scene time 0 was used up by the step above, so these frames cover 0.25 to 3 seconds.
    for (int frame = 1; frame <= 12; ++frame) {
        engine->Step(kFrame);
        ExpectNear(renderer->material().GetVector("_Gravity"), WorldGravity(frame * kFrame));
    }
}

TEST_F(BallBehaviourFurryTest, ExpressesTheDirectionInTheBallsFrame) {
    auto& holder = engine->scene().CreateObject("Holder");
    // A quarter turn on the parent and another on the ball add up to 180 degrees. Using the ball's
    // local rotation alone would turn the vector by 90 degrees and fail the check.
    holder.transform().localRotation = Platform::Quaternion::Euler(0.0f, 90.0f, 0.0f);
    ball->transform().SetParent(&holder.transform(), false);
    ball->transform().localRotation = Platform::Quaternion::Euler(0.0f, 90.0f, 0.0f);
    AddFur();
    for (int frame = 0; frame < 6; ++frame) {
        engine->Step(kFrame);
        // Turned 180 degrees about the vertical in the world: x and z flip, y stays.
        const Vector4 world = WorldGravity(frame * kFrame);
        ExpectNear(renderer->material().GetVector("_Gravity"), {-world.x, -1.0f, -world.z, 0.0f});
    }
}

TEST_F(BallBehaviourFurryTest, UsesTheObjectAndMaterialTheSceneSets) {
    auto& other = engine->scene().CreateObject("OtherBall");
    other.transform().localRotation = Platform::Quaternion::Euler(0.0f, 180.0f, 0.0f);
    auto chosen = std::make_shared<Platform::Material>();
    // Created inactive so that the object and material can be assigned before the component
    // starts; otherwise it could pick its defaults first.
    auto& holder = engine->scene().CreateObject("FurHolder", nullptr, false);
    auto& fur = holder.AddComponent<BallBehaviour_FURRY>();
    fur.playerObject = &other;
    fur.playerMaterial = chosen;
    holder.SetActive(true);
    engine->Step(kFrame);
    // The chosen object is turned 180 degrees about Y, so x and z of the time 0 direction change
    // sign. The values follow playerObject, not the holder, which is unturned.
    ExpectNear(chosen->GetVector("_Gravity"), {-0.7524413f, -1.0f, -0.3f, 0.0f});
    EXPECT_FALSE(sharedMaterial->HasVector("_Gravity"));
}

TEST_F(BallBehaviourFurryTest, AnObjectWithoutAMeshRendererIsLoggedAndLeftAlone) {
    auto& bare = engine->scene().CreateObject("Bare");
    auto* fur = dynamic_cast<BallBehaviour_FURRY*>(bare.AddComponent("BallBehaviour_FURRY"));
    ASSERT_NE(fur, nullptr);
    // The step has to run through without a material to write to; the component stays on the
    // object and playerMaterial stays null.
    engine->Step(kFrame);
    EXPECT_EQ(fur->playerMaterial, nullptr);
    EXPECT_TRUE(
        engine->log().Contains("BallBehaviour_FURRY on 'Bare': 'Bare' has no mesh renderer; the fur keeps still"));
}

TEST_F(BallBehaviourFurryTest, AJoltSetsTheCoatSwayingAndItComesBackToRest) {
    BallBehaviour_FURRY* fur = AddFur();
    // Finer than kFrame, so that the swing is sampled often enough to catch its extremes.
    constexpr float kStep = 1.0f / 60.0f;
    engine->Step(kStep);
    EXPECT_FLOAT_EQ(fur->sway().Magnitude(), 0.0f) << "a device lying still leaves the coat alone";
    // A shake to the right for a tenth of a second.
    engine->input().SetAcceleration({2.0f, 0.0f, -1.0f});
    for (int i = 0; i < 6; ++i) engine->Step(kStep);
    engine->input().SetAcceleration({0.0f, 0.0f, -1.0f});
    // Both start at 0, so each records a swing to its own side and stays 0 if there is none.
    // Sampling begins after the jolt has ended.
    float most = 0.0f, least = 0.0f;
    for (int i = 0; i < 60; ++i) {
        engine->Step(kStep);
        most = std::max(most, fur->sway().x);
        least = std::min(least, fur->sway().x);
        // The limit holds in each sampled frame, not just at the end; the small margin allows for
        // float rounding.
        EXPECT_LE(fur->sway().Magnitude(), fur->maxSway + 1e-4f);
    }
    EXPECT_LT(least, -0.3f) << "the coat leans away from the jolt";
    EXPECT_GT(most, 0.05f) << "and swings back past its rest";
    // At 60 steps a second, 180 more steps are the three seconds named in the message.
    for (int i = 0; i < 180; ++i) engine->Step(kStep);
    EXPECT_LT(fur->sway().Magnitude(), 0.01f) << "three seconds on, it is still again";
    // The lean reaches the shader in the ball's frame, on top of the wander.
    const Vector4 written = renderer->material().GetVector("_Gravity");
    const Vector4 wander = WorldGravity(static_cast<double>(engine->time().timeSinceLevelLoad));
    // The ball is not rotated, so its frame equals the world's and the sway can simply be added to
    // the wander. Scene time is read from the engine because 1/60 has no exact float form and
    // counted steps could drift from it.
    EXPECT_NEAR(written.x, wander.x + fur->sway().x, 1e-3f);
}

TEST_F(BallBehaviourFurryTest, ASpinningBallTrailsItsCoat) {
    auto& body = ball->AddComponent<Platform::Rigidbody>();
    BallBehaviour_FURRY* fur = AddFur();
    // The device itself gets no jolt in this test, so the sway measured after a third of a second
    // comes from the spin.
    body.angularVelocity = {0.0f, 6.0f, 0.0f};
    for (int i = 0; i < 20; ++i) engine->Step(1.0f / 60.0f);
    EXPECT_GT(fur->sway().Magnitude(), 0.2f);
}

TEST_F(BallBehaviourFurryTest, TheGlassIsPutAwayWhileTheCoatIsWornAndBackAfter) {
    // The glass is found by name among the ball's children, so it is created under the ball with
    // the name the component declares.
    auto& glassObject = engine->scene().CreateObject(BallBehaviour_FURRY::glassName, ball);
    auto& glass = glassObject.AddComponent<Platform::MeshRenderer>();
    BallBehaviour_FURRY* fur = AddFur();
    engine->Step(kFrame);
    EXPECT_FALSE(glass.enabled());
    // The ball shows itself again (a new game): the glass stays away while the coat is on.
    glass.SetEnabled(true);
    // The coat hides the glass again in the next frame, so hiding it once at the start would not
    // be enough.
    engine->Step(kFrame);
    EXPECT_FALSE(glass.enabled());
    ball->RemoveComponent(*fur);
    // The check follows one more frame after the removal, so the glass must remain shown and not
    // just flicker on.
    engine->Step(kFrame);
    EXPECT_TRUE(glass.enabled()) << "another skin wears the glass, shown as the ball is";
}

}  // namespace
