// The dive and return motions: rest capture, random targets and their draw order, curve-driven frames,
// the exact landing on the finish state, and the short-way return rotation.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "effects/DiveEffect.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/backends/headless/HeadlessBackend.h"

namespace {

using Platform::Color;
using Platform::Quaternion;
using Platform::Vector3;

// Exact in binary, so a motion of 1 second passes through exactly 0.25, 0.5 and 0.75 and ends on
// its fourth frame.
constexpr float kFrame = 0.25f;
// Fixed so that the random targets are the same on each run and can be replayed.
constexpr std::uint32_t kSeed = 7;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectSameRotation(Quaternion actual, Quaternion expected) {
    // Compares the angle between the two rotations, not their components, since q and -q describe
    // the same rotation. The components are printed just for diagnosis.
    EXPECT_LT(Quaternion::Angle(actual, expected), 0.05f)
        << "got (" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w << ")";
}

// The numbers in the tests derive from this rest state: position (1, 2, 3), scale 2 and alpha 0.8.
// A test sets the dive's flags first, then calls Begin, then StartDive.
class DiveEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Headless::Options options;
        options.dataFolder = LUMORA_TEST_DATA;
        options.seed = kSeed;
        engine = Platform::Headless::CreateEngine(options);
        // Inactive at first, so a test can change the pose or the flags before the first frame
        // captures the rest state.
        holder = &engine->scene().CreateObject("TriangleHolder", nullptr, false);
        holder->transform().localPosition = {1.0f, 2.0f, 3.0f};
        holder->transform().localScale = {2.0f, 2.0f, 2.0f};
        sprite = &holder->AddComponent<Platform::SpriteRenderer>();
        sprite->color = {0.2f, 0.4f, 0.6f, 0.8f};
        dive = &holder->AddComponent<DiveEffect>();
        dive->objTransform = &holder->transform();
        dive->sRenderer = sprite;
    }
    void TearDown() override { engine.reset(); }

    // Switches the holder on and runs the first frame, in which the rest state is captured.
    void Begin() {
        holder->SetActive(true);
        engine->Step(kFrame);
    }
    // A shorthand for the transform that the dive moves, as objTransform points to the same one.
    Platform::Transform& trans() { return holder->transform(); }

    std::unique_ptr<Platform::Engine> engine;
    Platform::GameObject* holder = nullptr;
    Platform::SpriteRenderer* sprite = nullptr;
    DiveEffect* dive = nullptr;
};

TEST_F(DiveEffectTest, CapturesTheRestStateBeforeTheFirstFrameAndIsFinishedWhileIdle) {
    // Set before Begin, so this turn becomes part of the captured rest state.
    trans().localRotation = Quaternion::Euler(0.0f, 30.0f, 0.0f);
    // Holds even before the component has started, so a caller may ask at any time without first
    // starting a dive.
    EXPECT_TRUE(dive->DiveIsFinished());
    Begin();
    EXPECT_TRUE(dive->DiveIsFinished());
    EXPECT_EQ(dive->basePosition, (Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(dive->baseRotation, trans().localRotation);
    EXPECT_EQ(dive->baseScale, (Vector3{2.0f, 2.0f, 2.0f}));
    EXPECT_EQ(dive->baseColor, sprite->color);
    EXPECT_EQ(dive->elapsedTime, 0.0f);
}

TEST_F(DiveEffectTest, StartDiveMovesNothingUntilTheNextFrameAndEndsOnTheFinishState) {
    dive->diveX = true;
    dive->maxDistanceX = 4.0f;
    // With the maximum forced and the sign fixed, the target is exactly 1 + 4 = 5 and does not
    // depend on the generator.
    dive->alwaysMaxX = true;
    dive->noSignChangeX = true;
    Begin();
    dive->StartDive(false, 1.0f);
    EXPECT_FALSE(dive->DiveIsFinished());
    // StartDive works out targets but applies nothing; the first movement comes with the next
    // frame.
    EXPECT_EQ(trans().localPosition, (Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(sprite->color.a, 0.8f);

    engine->Step(kFrame);
    // One quarter of the way: 1 + 4 * 0.25 = 2.
    ExpectNear(trans().localPosition, {2.0f, 2.0f, 3.0f});
    engine->Step(kFrame);
    engine->Step(kFrame);
    EXPECT_FALSE(dive->DiveIsFinished());
    engine->Step(kFrame);
    EXPECT_TRUE(dive->DiveIsFinished());
    // Compared exactly, because the last frame assigns the finish state itself instead of blending
    // towards it.
    EXPECT_EQ(trans().localPosition, (Vector3{5.0f, 2.0f, 3.0f}));
    EXPECT_EQ(sprite->color, (Color{0.2f, 0.4f, 0.6f, 0.0f}));
    // The scale a dive ends on when the test does not set diveScale.
    EXPECT_EQ(trans().localScale, (Vector3{0.5f, 0.5f, 0.5f}));

    // Idle again: nothing moves and the clock stays at zero.
    trans().localPosition = {9.0f, 9.0f, 9.0f};
    engine->Step(kFrame);
    EXPECT_EQ(trans().localPosition, (Vector3{9.0f, 9.0f, 9.0f}));
    // A clock that kept running while idle would make the next dive start partway through.
    EXPECT_EQ(dive->elapsedTime, 0.0f);
}

TEST_F(DiveEffectTest, ADiveWithNoAxisFadesAndScalesAlongCurveZOnly) {
    // Tint and scale follow this curve although diveZ is off; the flag governs movement along Z,
    // not the fade.
    dive->curveZ = Platform::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    Begin();
    dive->StartDive(false, 1.0f);
    engine->Step(kFrame);
    engine->Step(kFrame);
    // Ease-in-out is one half at the middle.
    EXPECT_EQ(trans().localPosition, (Vector3{1.0f, 2.0f, 3.0f}));
    ExpectSameRotation(trans().localRotation, Quaternion::Identity());
    EXPECT_NEAR(sprite->color.a, 0.4f, 1e-5f);
    EXPECT_NEAR(sprite->color.r, 0.2f, 1e-6f);
    // Halfway from the rest scale 2 to the dive scale 0.5: 2 + (0.5 - 2) * 0.5 = 1.25. Likewise
    // alpha is 0.8 * 0.5 = 0.4.
    ExpectNear(trans().localScale, {1.25f, 1.25f, 1.25f});
    engine->Step(kFrame);
    // The ease curve is 3t^2 - 2t^3. At t = 0.75 that is 1.6875 - 0.84375 = 0.84375, which leaves
    // an alpha of 0.8 * 0.15625 = 0.125.
    const float easeAtThreeQuarters = 3.0f * 0.5625f - 2.0f * 0.421875f;
    EXPECT_NEAR(sprite->color.a, 0.8f * (1.0f - easeAtThreeQuarters), 1e-5f);
    engine->Step(kFrame);
    EXPECT_TRUE(dive->DiveIsFinished());
    EXPECT_EQ(sprite->color.a, 0.0f);
    EXPECT_EQ(trans().localScale, dive->diveScale);
    EXPECT_EQ(trans().localPosition, (Vector3{1.0f, 2.0f, 3.0f}));
}

// The drawn amounts follow one fixed order: for each axis X, Y, Z, RotX, RotY, RotZ the magnitude, then
// the sign, skipping what a flag makes unnecessary. Replaying the seeded generator must give the same target.
TEST_F(DiveEffectTest, DrawsMagnitudeThenSignAxisByAxisInAFixedOrder) {
    dive->diveX = true;
    dive->maxDistanceX = 1.0f;  // magnitude and sign
    dive->diveY = false;        // draws nothing
    dive->maxDistanceY = 5.0f;
    dive->diveZ = true;
    dive->maxDistanceZ = 2.0f;
    dive->alwaysMaxZ = true;  // sign only
    dive->diveRotY = true;
    dive->maxAngleRotY = 40.0f;
    dive->noSignChangeRotY = true;  // magnitude only
    dive->diveRotZ = true;
    dive->maxAngleRotZ = 30.0f;
    Begin();
    // Repeated because the generator has moved on after each dive; an additional or missing draw
    // in one round would also upset the following ones.
    for (int round = 0; round < 3; ++round) {
        // A copy, taken before StartDive, so the draws below do not advance the engine's own
        // generator.
        Platform::Random replay = engine->random();
        float x = replay.Range(0.0f, 1.0f);
        // The integer draw serves as 0 or 1, which 2n - 1 turns into -1 or +1.
        x *= static_cast<float>(2 * replay.Range(0, 2) - 1);
        // The magnitude is fixed at 2 here, so just the sign is drawn. Drawing a magnitude as well
        // would shift all the values after it.
        const float z = 2.0f * static_cast<float>(2 * replay.Range(0, 2) - 1);
        // The mirror case: a magnitude is drawn and no sign, so the angle is never negative.
        const float rotY = replay.Range(0.0f, 40.0f);
        float rotZ = replay.Range(0.0f, 30.0f);
        rotZ *= static_cast<float>(2 * replay.Range(0, 2) - 1);

        dive->StartDive(false, 1.0f);
        // Exact equality is possible because both sides do the same arithmetic on the same draws.
        // Y stays at its rest value, although it has a maximum distance, because its flag is off.
        EXPECT_EQ(dive->finishPosition, (Vector3{1.0f + x, 2.0f, 3.0f + z}));
        EXPECT_EQ(dive->extraRotationEuler, (Vector3{0.0f, rotY, rotZ}));
        EXPECT_EQ(dive->finishRotation, Quaternion::Euler(0.0f, rotY, rotZ));
        // No frame runs between the rounds, so the sprite still has its rest tint and the finish
        // differs from it in alpha alone.
        EXPECT_EQ(dive->startColor, sprite->color);
        EXPECT_EQ(dive->finishColor, sprite->color.WithAlpha(0.0f));
    }
}

// One combination of the two flags; the four instances below cover all of them.
struct SignCase {
    const char* name;
    bool alwaysMax;
    bool noSignChange;
};

class DiveSignFlagsTest : public DiveEffectTest, public ::testing::WithParamInterface<SignCase> {};

TEST_P(DiveSignFlagsTest, TargetsFollowTheMaximumAndSignFlags) {
    const SignCase c = GetParam();
    dive->diveY = true;
    dive->maxDistanceY = 3.0f;
    dive->alwaysMaxY = c.alwaysMax;
    dive->noSignChangeY = c.noSignChange;
    Begin();
    // An offset of exactly 0 would count as positive.
    int negative = 0;
    int positive = 0;
    // No frame is stepped, as the targets are already known when StartDive returns.
    for (int i = 0; i < 200; ++i) {
        dive->StartDive(false, 1.0f);
        const float offset = dive->finishPosition.y - 2.0f;
        if (c.alwaysMax) {
            // Exact, because 2 + 3 and 2 - 3 have no rounding error in float.
            EXPECT_EQ(std::fabs(offset), 3.0f);
        }
        EXPECT_LE(std::fabs(offset), 3.0f);
        (offset < 0.0f ? negative : positive)++;
    }
    if (c.noSignChange) {
        EXPECT_EQ(negative, 0);
    } else {
        // Either sign about half the time.
        EXPECT_GT(negative, 60);
        // About 100 of the 200 are expected for each sign, so 60 leaves a wide margin, and the
        // fixed seed makes the counts repeat.
        EXPECT_GT(positive, 60);
    }
}

INSTANTIATE_TEST_SUITE_P(DiveFlags, DiveSignFlagsTest,
                         ::testing::Values(SignCase{"AlwaysMaxNoSignChange", true, true},
                                           SignCase{"AlwaysMax", true, false}, SignCase{"NoSignChange", false, true},
                                           SignCase{"Random", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DiveEffectTest, RepeatsTheSameDivesForTheSameSeed) {
    dive->diveX = dive->diveZ = dive->diveRotX = true;
    dive->maxDistanceX = dive->maxDistanceZ = 1.0f;
    dive->maxAngleRotX = 90.0f;
    Begin();
    // Holds two entries per dive: position at index 2i and rotation at 2i + 1.
    std::vector<Vector3> first;
    for (int i = 0; i < 5; ++i) {
        dive->StartDive(false, 1.0f);
        first.push_back(dive->finishPosition);
        first.push_back(dive->extraRotationEuler);
    }
    // Puts the generator back to the state it had when the engine was made. The comparison needs
    // the first series to begin from that same state, so nothing may draw random numbers before
    // the first dive.
    engine->random().InitState(kSeed);
    for (int i = 0; i < 5; ++i) {
        dive->StartDive(false, 1.0f);
        EXPECT_EQ(dive->finishPosition, first[static_cast<std::size_t>(2 * i)]);
        EXPECT_EQ(dive->extraRotationEuler, first[static_cast<std::size_t>(2 * i + 1)]);
    }
}

TEST_F(DiveEffectTest, ADiveStartsFromTheRestPoseWhereverTheObjectIs) {
    dive->diveX = true;
    dive->maxDistanceX = 4.0f;
    dive->alwaysMaxX = dive->noSignChangeX = true;
    Begin();
    // Moves the object far from its rest position; the result below is still 1 + 4 * 0.25 = 2,
    // measured from basePosition.
    trans().localPosition = {-10.0f, -10.0f, -10.0f};
    dive->StartDive(false, 1.0f);
    engine->Step(kFrame);
    ExpectNear(trans().localPosition, {2.0f, 2.0f, 3.0f});
}

TEST_F(DiveEffectTest, TheLastFrameSetsTheDrawnRotationAloneEvenFromATurnedRestPose) {
    trans().localRotation = Quaternion::Euler(0.0f, 90.0f, 0.0f);
    dive->diveRotZ = true;
    dive->maxAngleRotZ = 40.0f;
    dive->alwaysMaxRotZ = dive->noSignChangeRotZ = true;
    Begin();
    dive->StartDive(false, 1.0f);
    for (int i = 0; i < 3; ++i) engine->Step(kFrame);
    // Curve-driven: the rest rotation, then 30 of the 40 degrees about Z in its frame.
    ExpectSameRotation(trans().localRotation,
                       Quaternion::Euler(0.0f, 90.0f, 0.0f) * Quaternion::Euler(0.0f, 0.0f, 30.0f));
    engine->Step(kFrame);
    EXPECT_TRUE(dive->DiveIsFinished());
    // The finish rotation consists of the drawn angles alone, so the 90 degree rest turn, still
    // part of the previous frame, is absent from the final pose.
    EXPECT_EQ(trans().localRotation, Quaternion::Euler(0.0f, 0.0f, 40.0f));
}

TEST_F(DiveEffectTest, ACurveEndingShortOfOneJumpsToTheExactFinishOnTheLastFrame) {
    dive->diveX = true;
    dive->maxDistanceX = 4.0f;
    dive->alwaysMaxX = dive->noSignChangeX = true;
    // This curve ends at 0.5, so it would stop at x = 3. At three quarters it gives 0.375, hence x
    // = 2.5 below, and the last frame then goes straight to 5.
    dive->curveX = Platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.5f);
    Begin();
    dive->StartDive(false, 1.0f);
    for (int i = 0; i < 3; ++i) engine->Step(kFrame);
    ExpectNear(trans().localPosition, {1.0f + 4.0f * 0.375f, 2.0f, 3.0f});
    engine->Step(kFrame);
    EXPECT_EQ(trans().localPosition, (Vector3{5.0f, 2.0f, 3.0f}));
}

TEST_F(DiveEffectTest, AReturnFromTheRestPoseOnlyBlendsTintAndScaleBack) {
    dive->diveX = dive->diveRotY = true;
    Begin();
    // Tint and scale are moved away from rest while the pose stays there, so the enabled X and
    // RotY axes have no distance to cover.
    sprite->color = sprite->color.WithAlpha(0.0f);
    trans().localScale = {1.0f, 1.0f, 1.0f};
    dive->StartDive(true, 1.0f);
    // The return works out its turn from the current rotation to the rest rotation, which is zero
    // here, and draws nothing at random.
    EXPECT_EQ(dive->extraRotationEuler, (Vector3{0.0f, 0.0f, 0.0f}));
    engine->Step(kFrame);
    engine->Step(kFrame);
    EXPECT_EQ(trans().localPosition, (Vector3{1.0f, 2.0f, 3.0f}));
    ExpectSameRotation(trans().localRotation, Quaternion::Identity());
    EXPECT_NEAR(sprite->color.a, 0.4f, 1e-6f);
    // Halfway from the current scale 1 back to the rest scale 2; alpha is halfway from 0 to 0.8.
    ExpectNear(trans().localScale, {1.5f, 1.5f, 1.5f});
    engine->Step(kFrame);
    engine->Step(kFrame);
    EXPECT_EQ(sprite->color, dive->baseColor);
    EXPECT_EQ(trans().localScale, dive->baseScale);
}

TEST_F(DiveEffectTest, AReturnLeavesADisabledAxisAloneUntilTheLastFrame) {
    dive->diveY = true;
    Begin();
    // Both x and y are off their rest values, but just the Y axis is enabled.
    trans().localPosition = {5.0f, 6.0f, 3.0f};
    dive->StartDive(true, 1.0f);
    engine->Step(kFrame);
    engine->Step(kFrame);
    // After half the time y is midway between 6 and 2, while x has not moved.
    ExpectNear(trans().localPosition, {5.0f, 4.0f, 3.0f});
    engine->Step(kFrame);
    EXPECT_EQ(trans().localPosition.x, 5.0f);
    engine->Step(kFrame);
    // The last frame assigns the whole rest position, so x jumps from 5 to 1 in one step.
    EXPECT_EQ(trans().localPosition, (Vector3{1.0f, 2.0f, 3.0f}));
}

TEST_F(DiveEffectTest, AReturnStartedMidDiveStartsFromTheIntermediateStateAndEndsAtRest) {
    dive->diveX = true;
    dive->maxDistanceX = 4.0f;
    dive->alwaysMaxX = dive->noSignChangeX = true;
    dive->diveRotZ = true;
    dive->maxAngleRotZ = 80.0f;
    dive->alwaysMaxRotZ = dive->noSignChangeRotZ = true;
    Begin();
    dive->StartDive(false, 1.0f);
    engine->Step(kFrame);
    engine->Step(kFrame);
    const Vector3 midPosition = trans().localPosition;
    const Color midColor = sprite->color;
    // Half of the dive is done: 1 + 4 * 0.5 = 3, with 40 of the 80 degrees turned.
    ExpectNear(midPosition, {3.0f, 2.0f, 3.0f});

    // Replaces the running dive without a reset, so there is no visible jump. At 2 seconds the
    // return takes eight frames.
    dive->StartDive(true, 2.0f);
    EXPECT_EQ(dive->startPosition, midPosition);
    EXPECT_EQ(dive->startColor, midColor);
    EXPECT_EQ(dive->startScale, trans().localScale);
    // 40 degrees have been turned so far, so the way back is -40.
    EXPECT_NEAR(dive->extraRotationEuler.z, -40.0f, 1e-3f);
    for (int i = 0; i < 4; ++i) engine->Step(kFrame);
    // Four frames are half of the return: x is midway between 3 and 1, and 20 of the 40 degrees
    // remain.
    ExpectNear(trans().localPosition, {2.0f, 2.0f, 3.0f});
    ExpectSameRotation(trans().localRotation, Quaternion::Euler(0.0f, 0.0f, 20.0f));
    for (int i = 0; i < 3; ++i) engine->Step(kFrame);
    // Seven frames have run by now, 1.75 of the 2 seconds; the eighth ends the motion.
    EXPECT_FALSE(dive->DiveIsFinished());
    engine->Step(kFrame);
    EXPECT_TRUE(dive->DiveIsFinished());
    EXPECT_EQ(trans().localPosition, dive->basePosition);
    // Exact, since the end assigns the captured values and leaves no rounding error from the blend
    // behind.
    EXPECT_EQ(trans().localRotation, dive->baseRotation);
    EXPECT_EQ(sprite->color, dive->baseColor);
    EXPECT_EQ(trans().localScale, dive->baseScale);
}

struct ShortWayCase {
    float restAngleY;  // the rest rotation about Y, seen from a start at the identity
    float expectedTurn;
};

class DiveShortWayTest : public DiveEffectTest, public ::testing::WithParamInterface<ShortWayCase> {};

// The turn is the angle difference brought into the range above -180 up to and including 180. For
// example, 270 becomes 270 - 360 = -90, and 200 becomes -160.
TEST_P(DiveShortWayTest, AReturnTurnsEachAxisTheShortWay) {
    const ShortWayCase c = GetParam();
    dive->diveRotY = true;
    Begin();
    // Overwrites the captured rest rotation while the object stays at the identity, so the return
    // has exactly this angle to cover.
    dive->baseRotation = Quaternion::Euler(0.0f, c.restAngleY, 0.0f);
    dive->StartDive(true, 1.0f);
    EXPECT_NEAR(dive->extraRotationEuler.y, c.expectedTurn, 1e-2f);
    engine->Step(kFrame);
    engine->Step(kFrame);
    // Checks the path as well as the target: halfway through, the long way round would pass
    // through a different rotation.
    ExpectSameRotation(trans().localRotation, Quaternion::Euler(0.0f, c.expectedTurn * 0.5f, 0.0f));
}

INSTANTIATE_TEST_SUITE_P(DiveAngles, DiveShortWayTest,
                         ::testing::Values(ShortWayCase{270.0f, -90.0f}, ShortWayCase{90.0f, 90.0f},
                                           ShortWayCase{200.0f, -160.0f}, ShortWayCase{30.0f, 30.0f},
                                           // A half turn has no short way: it keeps +180, not -180.
                                           ShortWayCase{180.0f, 180.0f}));

TEST_F(DiveEffectTest, ADiveTimeOfZeroOrLessEndsOnTheFirstFrameOnTheFinishState) {
    for (const float length : {0.0f, -1.0f}) {
        dive->diveX = true;
        dive->maxDistanceX = 2.0f;
        dive->alwaysMaxX = dive->noSignChangeX = true;
        holder->SetActive(true);
        engine->Step(kFrame);
        // The second round reuses the same object, which the first left faded and scaled down; the
        // reset restores the rest state before the next dive.
        dive->ResetDive();
        dive->StartDive(false, length);
        engine->Step(kFrame);
        EXPECT_TRUE(dive->DiveIsFinished()) << length;
        // The target is 1 + 2 = 3 and is reached in full on the first frame, for a negative length
        // just as for zero.
        EXPECT_EQ(trans().localPosition, (Vector3{3.0f, 2.0f, 3.0f})) << length;
        EXPECT_EQ(sprite->color.a, 0.0f) << length;
        EXPECT_EQ(trans().localScale, dive->diveScale) << length;
    }
}

TEST_F(DiveEffectTest, TheTintIsClampedWhileScaleAndPositionFollowAnOvershootingCurve) {
    dive->diveZ = true;
    dive->maxDistanceZ = 1.0f;
    dive->alwaysMaxZ = dive->noSignChangeZ = true;
    // The middle key lifts the curve to 1.5 at half time, and the second frame lands exactly on
    // it.
    dive->curveZ =
        Platform::AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.5f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    Begin();
    dive->StartDive(false, 1.0f);
    engine->Step(kFrame);
    engine->Step(kFrame);
    // Unclamped, the alpha would be 0.8 * (1 - 1.5) = -0.4.
    EXPECT_EQ(sprite->color.a, 0.0f);
    // Position is not clamped: 3 + 1 * 1.5 = 4.5, beyond the target of 4.
    EXPECT_NEAR(trans().localPosition.z, 4.5f, 1e-5f);
    // 2 + (0.5 - 2) * 1.5: past the dive scale.
    ExpectNear(trans().localScale, {-0.25f, -0.25f, -0.25f});
}

TEST_F(DiveEffectTest, ResetDivePutsTheRestStateBackAndStopsTheMotion) {
    dive->diveX = true;
    dive->maxDistanceX = 2.0f;
    Begin();
    // Changed after the capture, to show that the reset applies what the baseColor field holds now
    // and not the sprite's original tint.
    dive->baseColor = Color::White();
    dive->StartDive(false, 1.0f);
    engine->Step(kFrame);
    dive->ResetDive();
    EXPECT_TRUE(dive->DiveIsFinished());
    EXPECT_EQ(trans().localPosition, dive->basePosition);
    EXPECT_EQ(trans().localScale, dive->baseScale);
    EXPECT_EQ(sprite->color, Color::White());
    // One more frame proves that the dive was cancelled; had it still been running, it would move
    // the object again.
    engine->Step(kFrame);
    EXPECT_EQ(trans().localPosition, dive->basePosition);
}

TEST_F(DiveEffectTest, MissingReferencesAreLoggedAndNothingMoves) {
    // Removed before the first frame, so the component has no transform to capture a rest state
    // from.
    dive->objTransform = nullptr;
    Begin();
    dive->StartDive(true, 1.0f);
    engine->Step(kFrame);
    // Both directions are tried, since each reads the references when it is started.
    dive->StartDive(false, 1.0f);
    engine->Step(kFrame);
    EXPECT_TRUE(dive->DiveIsFinished());
    EXPECT_TRUE(engine->log().Contains("DiveEffect on 'TriangleHolder': objTransform or sRenderer is not set"));
    // A single error for the start and both dives together, so a badly set up object does not fill
    // the log frame after frame.
    EXPECT_EQ(engine->log().CountErrors(), 1u);
}

}  // namespace
