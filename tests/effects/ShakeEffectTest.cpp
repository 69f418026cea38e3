// The six-axis wobble: triangle and curve waves, the drawn periods and start offsets and their order,
// start and stop, and rotations rebuilt from unwrapped Euler angles.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "effects/ShakeEffect.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/backends/headless/HeadlessBackend.h"

namespace {

using Platform::Quaternion;
using Platform::Vector3;

// A quarter of a second is exact in binary, so elapsed times such as 0.25 and 1.0 add up without
// rounding error and the waves can be checked at their turning points.
constexpr float kFrame = 0.25f;
// The engine and the replay generators in the tests share this seed, which lets a test predict the
// effect's draws by repeating them in the same order.
constexpr std::uint32_t kSeed = 11;

// Measures the angle between the two rotations instead of comparing components, because a
// quaternion and its negation describe the same rotation.
void ExpectSameRotation(Quaternion actual, Quaternion expected) {
    EXPECT_LT(Quaternion::Angle(actual, expected), 0.05f);
}

class ShakeEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Headless::Options options;
        options.dataFolder = LUMORA_TEST_DATA;
        options.seed = kSeed;
        engine = Platform::Headless::CreateEngine(options);
        // Created switched off so that a test can fill in the fields first. Periods and start
        // offsets are drawn when the effect starts, so settings made after Begin would come too
        // late for them.
        object = &engine->scene().CreateObject("Shaker", nullptr, false);
        object->transform().localPosition = {1.0f, 2.0f, 3.0f};
        shake = &object->AddComponent<ShakeEffect>();
        shake->objTransform = &object->transform();
    }
    void TearDown() override { engine.reset(); }

    // Switches the object on; its first frame captures the rest pose and moves it once.
    void Begin() {
        object->SetActive(true);
        engine->Step(kFrame);
    }
    Platform::Transform& trans() { return object->transform(); }

    std::unique_ptr<Platform::Engine> engine;
    // Both raw pointers refer to things the scene owns and dangle after TearDown.
    Platform::GameObject* object = nullptr;
    ShakeEffect* shake = nullptr;
};

TEST_F(ShakeEffectTest, AnObjectWithNoAxisKeepsItsPose) {
    trans().localRotation = Quaternion::Euler(10.0f, 20.0f, 30.0f);
    const Quaternion rest = trans().localRotation;
    Begin();
    // Shaking counts as running even with no axis enabled. The rotation is compared by angle,
    // while the position must come back exactly.
    EXPECT_TRUE(shake->isShaking);
    for (int i = 0; i < 5; ++i) engine->Step(kFrame);
    EXPECT_EQ(trans().localPosition, (Vector3{1.0f, 2.0f, 3.0f}));
    ExpectSameRotation(trans().localRotation, rest);
}

// Triangle mode swings from rest - amplitude/2 at E = 0 to rest + amplitude/2 at E = period and back;
// the randomise flags only apply to curve mode.
class ShakeTriangleTest : public ShakeEffectTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ShakeTriangleTest, SwingsAroundTheRestValueWithTheBasePeriod) {
    shake->shakeX = true;
    shake->periodBaseX = 1.0f;
    shake->maxDistanceX = 2.0f;
    // Both flags follow the test parameter while the variance stays at 0.5, so if triangle mode
    // used the drawn period or start, the run with true would leave the expected series.
    shake->randomizePeriodX = shake->randomizeStartTimeX = GetParam();
    shake->periodVarianceX = 0.5f;
    Begin();
    // From E = 0.25 on, a frame apart.
    const float expected[] = {0.5f, 1.0f, 1.5f, 2.0f, 1.5f, 1.0f, 0.5f, 0.0f, 0.5f};
    // With rest 1, amplitude 2 and period 1, x rises from 0 at E = 0 to 2 at E = 1, so E = 0.25
    // gives 0 + 2 * 0.25 = 0.5. It falls back to 0 at E = 2, which makes a full swing two periods
    // long.
    for (const float x : expected) {
        EXPECT_NEAR(trans().localPosition.x, x, 1e-5f) << "E " << shake->elapsedTime;
        engine->Step(kFrame);
    }
    EXPECT_EQ(trans().localPosition.y, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(ShakeRandomiseFlags, ShakeTriangleTest, ::testing::Bool());

TEST_F(ShakeEffectTest, CurveModeRunsOnePassPerDrawnPeriodFromTheDrawnStart) {
    shake->shakeY = true;
    shake->curveBasedY = true;
    // A straight line from 0 to 1 makes the curve's value equal to the phase, so the expected
    // height can be computed without evaluating the curve.
    shake->curveY = Platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    shake->maxDistanceY = 1.0f;
    shake->periodBaseY = 1.0f;
    shake->randomizePeriodY = true;
    shake->periodVarianceY = 0.2f;
    shake->randomizeStartTimeY = true;
    Platform::Random replay(kSeed);
    // The period must be drawn before the start offset, as here, or the replay yields swapped
    // values. The draw is a relative change: -0.2 to 0.2 around 1, times the base, gives 0.8 to
    // 1.2.
    const float period = (replay.Range(-0.2f, 0.2f) + 1.0f) * 1.0f;
    const float startOffset = replay.Range(0.0f, 1.0f);
    Begin();
    EXPECT_EQ(shake->periodY, period);
    EXPECT_EQ(shake->randomStartTimeY, startOffset);
    EXPECT_GE(period, 0.8f);
    EXPECT_LE(period, 1.2f);
    for (int i = 0; i < 8; ++i) {
        const float e = shake->elapsedTime;
        const float p = (e + startOffset) / period;
        // Curve mode adds the curve's value to the rest height without centring it, so y runs from
        // 2 towards 3 and then wraps. For example, a period of 0.8 and an offset of 0.5 at E = 0.5
        // give p = 1.25, hence y = 2.25.
        EXPECT_NEAR(trans().localPosition.y, 2.0f + (p - std::floor(p)), 1e-4f) << "E " << e;
        engine->Step(kFrame);
    }
}

// Groups draw in the order X, Y, Z, RotX, RotY, RotZ, period then start, whether they shake or not.
TEST_F(ShakeEffectTest, DrawsForEveryRandomisedGroupInAFixedOrderEvenWhenItDoesNotShake) {
    shake->randomizePeriodX = true;  // shakeX stays off: still draws
    shake->periodVarianceX = 0.5f;
    shake->periodBaseX = 2.0f;
    shake->randomizeStartTimeZ = true;
    shake->periodBaseZ = 3.0f;
    shake->shakeRotY = true;
    shake->curveBasedRotY = true;
    shake->curveRotY = Platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    shake->periodBaseRotY = 1.0f;
    shake->randomizePeriodRotY = true;
    shake->periodVarianceRotY = 0.1f;
    shake->randomizeStartTimeRotY = true;
    Platform::Random replay(kSeed);
    // Only the four randomised values take a draw. One extra or missing draw in an earlier group
    // would shift the later numbers and break these comparisons.
    const float periodX = (replay.Range(-0.5f, 0.5f) + 1.0f) * 2.0f;
    // The upper limit is the base period of the group, here 3, and not a drawn period.
    const float startZ = replay.Range(0.0f, 3.0f);
    const float periodRotY = (replay.Range(-0.1f, 0.1f) + 1.0f) * 1.0f;
    const float startRotY = replay.Range(0.0f, 1.0f);
    Begin();
    EXPECT_EQ(shake->periodX, periodX);
    // Values whose flag is off come from the settings: the start offset is 0 and the period equals
    // the base, which is 3 for Z.
    EXPECT_EQ(shake->randomStartTimeX, 0.0f);
    EXPECT_EQ(shake->periodY, 0.0f);
    EXPECT_EQ(shake->randomStartTimeZ, startZ);
    EXPECT_EQ(shake->periodZ, 3.0f);
    EXPECT_EQ(shake->periodRotY, periodRotY);
    EXPECT_EQ(shake->randomStartTimeRotY, startRotY);
    EXPECT_EQ(trans().localPosition, (Vector3{1.0f, 2.0f, 3.0f}));
}

TEST_F(ShakeEffectTest, StopShakingResetsThePoseOnceAndThenLeavesTheObjectAlone) {
    shake->shakeX = true;
    shake->periodBaseX = 1.0f;
    shake->maxDistanceX = 2.0f;
    Begin();
    EXPECT_NE(trans().localPosition.x, 1.0f);
    shake->StopShaking();
    EXPECT_FALSE(shake->isShaking);
    EXPECT_EQ(trans().localPosition, (Vector3{1.0f, 2.0f, 3.0f}));
    // Moving the object by hand shows that a second stop does not restore the rest pose again and
    // that a stopped effect no longer writes on a frame.
    trans().localPosition = {7.0f, 7.0f, 7.0f};
    shake->StopShaking();
    engine->Step(kFrame);
    EXPECT_EQ(trans().localPosition, (Vector3{7.0f, 7.0f, 7.0f}));
}

TEST_F(ShakeEffectTest, StartShakingWhileShakingTakesTheDisplacedPoseAsTheNewRest) {
    shake->shakeX = true;
    shake->periodBaseX = 1.0f;
    shake->maxDistanceX = 2.0f;
    Begin();
    const Vector3 displaced = trans().localPosition;  // x = 0.5 at E = 0.25
    shake->StartShaking();
    EXPECT_EQ(shake->startPosition, displaced);
    EXPECT_EQ(shake->elapsedTime, 0.0f);
    engine->Step(kFrame);
    // The new rest is x = 0.5 and time restarts at 0, so at E = 0.25 the offset is -1 + 0.5 = -0.5
    // and x becomes 0. Stopping then returns to 0.5, not to the original 1.
    EXPECT_NEAR(trans().localPosition.x, displaced.x - 0.5f, 1e-5f);
    shake->StopShaking();
    EXPECT_EQ(trans().localPosition, displaced);
}

TEST_F(ShakeEffectTest, AnglesAreAddedUnwrappedAndTheRotationRebuiltFromThem) {
    trans().localRotation = Quaternion::Euler(0.0f, 0.0f, 350.0f);
    shake->shakeRotZ = true;
    shake->periodBaseRotZ = 1.0f;
    shake->maxAngleRotZ = 40.0f;
    Begin();
    for (int i = 0; i < 3; ++i) engine->Step(kFrame);
    // E = 1: offset +20 on top of 350.
    ExpectSameRotation(trans().localRotation, Quaternion::Euler(0.0f, 0.0f, 10.0f));
    // Four more frames reach E = 2, the low end of the swing, where the offset is -20 and 350
    // becomes 330. At the high end the sum was 370, which is the same rotation as 10.
    engine->Step(kFrame);
    engine->Step(kFrame);
    engine->Step(kFrame);
    engine->Step(kFrame);
    ExpectSameRotation(trans().localRotation, Quaternion::Euler(0.0f, 0.0f, 330.0f));
}

TEST_F(ShakeEffectTest, AZeroPeriodIsLoggedAndThatAxisHoldsStill) {
    shake->shakeX = true;
    shake->curveBasedX = true;
    shake->curveX = Platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    shake->maxDistanceX = 1.0f;
    shake->periodBaseX = 0.0f;
    shake->shakeY = true;
    shake->periodBaseY = 1.0f;
    shake->maxDistanceY = 2.0f;
    Begin();
    EXPECT_TRUE(engine->log().Contains("ShakeEffect on 'Shaker': axis X has a period of 0; it stays still"));
    // The phase is a division by the period, so a period of 0 has to be caught before it reaches
    // the position. Y is unaffected: at E = 0.25 it is 2 - 1 + 0.5 = 1.5.
    EXPECT_EQ(trans().localPosition.x, 1.0f);
    EXPECT_NEAR(trans().localPosition.y, 1.5f, 1e-5f);
}

TEST_F(ShakeEffectTest, AMissingTransformIsLoggedAndNothingRuns) {
    shake->objTransform = nullptr;
    shake->shakeX = true;
    shake->periodBaseX = 1.0f;
    shake->maxDistanceX = 1.0f;
    Begin();
    engine->Step(kFrame);
    shake->StopShaking();
    EXPECT_EQ(trans().localPosition, (Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(engine->log().Contains("ShakeEffect on 'Shaker': objTransform is not set"));
    // The first frame, a second frame and a stop all happen without a transform, yet only one
    // error may be logged.
    EXPECT_EQ(engine->log().CountErrors(), 1u);
}

}  // namespace
