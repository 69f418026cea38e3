// Math conventions the game relies on: Euler order and decomposition, interpolation, curves, the shared
// random generator, tolerant comparison and rounding.
#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/AnimationCurve.h"
#include "platform/Math.h"
#include "platform/Random.h"

namespace PlatformTest {
namespace {

using Platform::Quaternion;
using Platform::Vector3;

// Angle between two rotations in degrees, in double so that the test does not round like the code under test.
double RotationGap(Quaternion a, Quaternion b) {
    // Both inputs are brought to unit length first, because the last line reads their dot product
    // as the cosine of half the angle between them.
    a = a.Normalized();
    b = b.Normalized();
    // A quaternion and its negative stand for the same rotation, so the sign of the dot product is
    // dropped. Casting the first factor of each product makes the whole sum run in double.
    const double dot = std::fabs(double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w);
    // Rounding can leave the dot product a hair above 1, where acos gives NaN, so it is capped.
    // For two rotations a quarter turn apart the dot product is 0.7071, acos gives 45 degrees, and
    // doubling gives 90.
    return 2.0 * std::acos(std::min(dot, 1.0)) * 180.0 / 3.14159265358979323846;
}

// Difference of two angles on the circle, in degrees.
float CircularGap(float a, float b) {
    // fmod drops whole turns, so 350 against -10 gives a difference of 360 and then 0.
    const float d = std::fabs(std::fmod(a - b, 360.0f));
    // The shorter way round counts: 359.9999 against 0 leaves d at 359.9999, and the result is
    // about 0.0001.
    return std::min(d, 360.0f - d);
}

// The range is half open: 0 passes and 360 does not. NaN fails too, since both comparisons are
// false for it.
bool InTurn(float degrees) { return degrees >= 0.0f && degrees < 360.0f; }

std::string Text(Vector3 v) {
    return '(' + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ')';
}

// --- Euler angles ---

struct RotateCase {
    // Degrees about x, y and z. The rotation built from them must carry input to expected.
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

// GoogleTest finds this overload by the parameter's type and uses it in test listings and
// failures; without it a case would be shown as raw bytes.
void PrintTo(const RotateCase& c, std::ostream* os) { *os << "Euler" << Text(c.euler) << " * " << Text(c.input); }

class EulerOrderTest : public ::testing::TestWithParam<RotateCase> {};

// Multiplying a quaternion by a vector rotates the vector. The tolerance absorbs the tiny
// remainders that the sine and cosine of a quarter turn leave where the table says 0.
TEST_P(EulerOrderTest, AppliesZThenXThenYAboutFixedAxes) {
    const Vector3 out = Quaternion::Euler(GetParam().euler) * GetParam().input;
    EXPECT_NEAR(out.x, GetParam().expected.x, 1e-5f);
    EXPECT_NEAR(out.y, GetParam().expected.y, 1e-5f);
    EXPECT_NEAR(out.z, GetParam().expected.z, 1e-5f);
}

// The rows with one angle fix the direction of each axis, and the rows with two angles fix the
// order. In {90, 0, 90}, turning about x first would leave (1, 0, 0) where it is, and z would then
// give (0, 1, 0) instead of the expected (0, 0, 1).
INSTANTIATE_TEST_SUITE_P(Axes, EulerOrderTest,
                         ::testing::Values(RotateCase{{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
                                           RotateCase{{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                           RotateCase{{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
                                           // z first: x turns to y, then x=90 lifts y to z.
                                           RotateCase{{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
                                           // z first: x to y, which y=90 leaves alone.
                                           RotateCase{{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
                                           // x before y: y lifts to z, then y=90 swings z to x.
                                           RotateCase{{90, 90, 0}, {0, 1, 0}, {1, 0, 0}},
                                           RotateCase{{0, 0, -90}, {1, 0, 0}, {0, -1, 0}}));

// Many angle triples describe one rotation, so expected is the one triple EulerAngles must choose,
// which need not be the one that went in.
struct DecomposeCase {
    Vector3 euler;
    Vector3 expected;
};

void PrintTo(const DecomposeCase& c, std::ostream* os) { *os << "Euler" << Text(c.euler); }

class EulerDecomposeTest : public ::testing::TestWithParam<DecomposeCase> {};

TEST_P(EulerDecomposeTest, GivesTheCanonicalAnglesInOneTurn) {
    const Quaternion q = Quaternion::Euler(GetParam().euler);
    const Vector3 e = q.EulerAngles();
    // The range needs its own check, because CircularGap counts -10 and 350 as equal and would let
    // an angle outside the turn pass.
    EXPECT_TRUE(InTurn(e.x) && InTurn(e.y) && InTurn(e.z)) << Text(e);
    EXPECT_LT(CircularGap(e.x, GetParam().expected.x), 1e-3f) << Text(e);
    EXPECT_LT(CircularGap(e.y, GetParam().expected.y), 1e-3f) << Text(e);
    EXPECT_LT(CircularGap(e.z, GetParam().expected.z), 1e-3f) << Text(e);
    // Building a rotation from the returned angles and comparing it with q checks the triple as a
    // whole, independently of the expected column.
    EXPECT_LT(RotationGap(q, Quaternion::Euler(e)), 1e-2) << Text(e);
}

// Plain rows only wrap: 370 - 360 = 10, 725 - 720 = 5 and -365 + 720 = 355. At x = 90 only the
// difference of y and z matters, so 30 - 40 = -10 reads as 350; at x = -90 it is their sum, 30 +
// 40 = 70. The last row, 0.1 degrees short of the lock, must still keep y and z apart.
INSTANTIATE_TEST_SUITE_P(
    Table, EulerDecomposeTest,
    ::testing::Values(DecomposeCase{{0, 0, 0}, {0, 0, 0}}, DecomposeCase{{10, 20, 30}, {10, 20, 30}},
                      DecomposeCase{{-10, -20, -30}, {350, 340, 330}}, DecomposeCase{{370, 725, -365}, {10, 5, 355}},
                      DecomposeCase{{0, -0.0001f, 0}, {0, 359.9999f, 0}}, DecomposeCase{{0, 360, 0}, {0, 0, 0}},
                      // x beyond a quarter turn comes back as the equivalent with y and z flipped.
                      DecomposeCase{{100, 0, 0}, {80, 180, 180}}, DecomposeCase{{-100, 10, 0}, {280, 190, 180}},
                      // Gimbal lock: z folds into y.
                      DecomposeCase{{90, 30, 40}, {90, 350, 0}}, DecomposeCase{{-90, 30, 40}, {270, 70, 0}},
                      DecomposeCase{{270, 30, 0}, {270, 30, 0}}, DecomposeCase{{90, 0, 0}, {90, 0, 0}},
                      DecomposeCase{{89.9f, 30, 40}, {89.9f, 30, 40}}));

// The fixed seed gives the same rotations on each run, so a failure can be repeated. It is also
// why adding, removing or reordering draws in the loop changes all the inputs that follow.
TEST(EulerAngles, EveryRandomRotationDecomposesIntoOneTurnAndRebuildsItself) {
    Platform::Random random(7);
    double worst = 0.0;
    for (int i = 0; i < 4000; ++i) {
        // Braces evaluate their elements from left to right, so x, y and z are drawn in that order
        // with any compiler. The span of two turns each way also exercises the wrapping.
        Vector3 in{random.Range(-720.0f, 720.0f), random.Range(-720.0f, 720.0f), random.Range(-720.0f, 720.0f)};
        // Every other rotation sits at or near gimbal lock, where decompositions go wrong.
        if (i % 8 == 0) in.x = 90.0f;
        // The overrides for remainders 0 to 3 replace x after all three angles were drawn.
        // Remainders 4 to 7 keep their random x.
        if (i % 8 == 1) in.x = -90.0f;
        // 270 is the same turn as -90, and the small random offset lands on either side of the
        // lock. This case and the next draw one extra number each.
        if (i % 8 == 2) in.x = 270.0f + random.Range(-0.01f, 0.01f);
        if (i % 8 == 3) in.x = 90.0f + random.Range(-0.5f, 0.5f);
        const Quaternion q = Quaternion::Euler(in);
        const Vector3 e = q.EulerAngles();
        // ASSERT ends the test at the first bad rotation, so the message shows the one input that
        // broke rather than thousands.
        ASSERT_TRUE(InTurn(e.x) && InTurn(e.y) && InTurn(e.z)) << "Euler" << Text(in) << " -> " << Text(e);
        const double gap = RotationGap(q, Quaternion::Euler(e));
        worst = std::max(worst, gap);
        // The limit is wider than in the table test because acos is very steep near 1: a dot
        // product only 1e-7 short of 1 already reads as about 0.05 degrees.
        ASSERT_LT(gap, 0.1) << "Euler" << Text(in) << " -> " << Text(e);
    }
    // The largest gap goes into the test report, where a slow loss of precision can be seen before
    // it reaches the limit.
    RecordProperty("worstRoundTripDegrees", std::to_string(worst));
}

TEST(EulerAngles, ScaleOfTheQuaternionDoesNotMatterAndTheZeroValueReadsAsNoTurn) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    // All four parts grow by the same factor, so the quaternion has length 3 but still points the
    // same way. A decomposition that assumed unit length would get wrong sines from it.
    const Vector3 scaled = Quaternion{q.x * 3, q.y * 3, q.z * 3, q.w * 3}.EulerAngles();
    EXPECT_NEAR(scaled.x, 10, 1e-3f);
    EXPECT_NEAR(scaled.y, 20, 1e-3f);
    EXPECT_NEAR(scaled.z, 30, 1e-3f);
    EXPECT_EQ(Quaternion{}.EulerAngles(), (Vector3{0, 0, 0}));
}

TEST(Repeat360, WrapsIntoOneTurnWithoutEverReturning360) {
    // The hard input is -1e-8: adding 360 to it in float rounds to exactly 360, which lies outside
    // the turn, so the result has to be 0. For -720.25, two whole turns drop out and -0.25 becomes
    // 359.75.
    const std::pair<float, float> cases[] = {{0, 0},     {360, 0},           {720.5f, 0.5f},
                                             {-360, 0},  {-90, 270},         {-1e-8f, 0},
                                             {-0.0f, 0}, {359.99f, 359.99f}, {-720.25f, 359.75f}};
    for (const auto& [in, expected] : cases) {
        const float out = Platform::Mathf::Repeat360(in);
        // The tolerance below would accept a result slightly under 0, so the range is checked
        // separately.
        EXPECT_TRUE(InTurn(out)) << in << " -> " << out;
        EXPECT_NEAR(out, expected, 1e-3f) << in;
    }
}

// --- interpolation ---

struct SlerpCase {
    // Doubles as the test's name once its spaces are replaced, so it must be unique within the
    // table.
    const char* name;
    Quaternion from;
    Quaternion to;
    float t;
    // Chooses between the two functions; it matters where t lies outside 0 to 1.
    bool unclamped;
    Quaternion expected;
};

void PrintTo(const SlerpCase& c, std::ostream* os) { *os << c.name; }

class SlerpTest : public ::testing::TestWithParam<SlerpCase> {};

TEST_P(SlerpTest, LandsOnTheExpectedRotation) {
    const auto& c = GetParam();
    const Quaternion q =
        c.unclamped ? Quaternion::SlerpUnclamped(c.from, c.to, c.t) : Quaternion::Slerp(c.from, c.to, c.t);
    // RotationGap normalizes its inputs and would hide a result of the wrong length, so the length
    // is checked here.
    EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-5f);
    EXPECT_LT(RotationGap(q, c.expected), 1e-2);
}

// These constants are set up in the order they are written, and the table below copies them, so
// kQuarter has to stay ahead of kQuarterNegated and all three ahead of the table.
const Quaternion kRest = Quaternion::Identity();
const Quaternion kQuarter = Quaternion::Euler(0, 90, 0);
// The same rotation as kQuarter with the opposite sign. Interpolating to it without first flipping
// the sign would go the long way round, with a midpoint at -135 degrees instead of 45.
const Quaternion kQuarterNegated{-kQuarter.x, -kQuarter.y, -kQuarter.z, -kQuarter.w};

// Unclamped, t = 2 carries the quarter turn on to 180 degrees, while clamped it stops at 90. The
// nearly equal pair matters because the usual formula divides by the sine of the angle between the
// ends, which is almost 0 there.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlerpTest,
    ::testing::Values(SlerpCase{"start", kRest, kQuarter, 0.0f, true, kRest},
                      SlerpCase{"end", kRest, kQuarter, 1.0f, true, kQuarter},
                      SlerpCase{"middle", kRest, kQuarter, 0.5f, true, Quaternion::Euler(0, 45, 0)},
                      SlerpCase{"overshoot unclamped", kRest, kQuarter, 2.0f, true, Quaternion::Euler(0, 180, 0)},
                      SlerpCase{"overshoot clamped", kRest, kQuarter, 2.0f, false, kQuarter},
                      SlerpCase{"before start clamped", kRest, kQuarter, -1.0f, false, kRest},
                      SlerpCase{"short way round", kRest, kQuarterNegated, 0.5f, true, Quaternion::Euler(0, 45, 0)},
                      SlerpCase{"nearly equal", kRest, Quaternion::Euler(0, 0.01f, 0), 0.5f, true,
                                Quaternion::Euler(0, 0.005f, 0)},
                      SlerpCase{"end of a long way", Quaternion::Euler(10, 20, 30), Quaternion::Euler(200, 100, 300),
                                1.0f, false, Quaternion::Euler(200, 100, 300)}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter's name, so "short
        // way round" becomes "short_way_round".
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST(ColorLerp, ClampsItsFactorAndTheUnclampedOneDoesNot) {
    const Platform::Color from{0, 0, 0, 0};
    // These channels and their halves and doubles are exact in binary, so the results can be
    // compared without a tolerance.
    const Platform::Color to{1, 0.5f, 0.25f, 1};
    EXPECT_EQ(Platform::Color::Lerp(from, to, 2.0f), to);
    EXPECT_EQ(Platform::Color::Lerp(from, to, -1.0f), from);
    EXPECT_EQ(Platform::Color::Lerp(from, to, 0.5f), (Platform::Color{0.5f, 0.25f, 0.125f, 0.5f}));
    // With a factor of 2 each channel passes its target: 0.5 becomes 1, and 1 becomes 2 without
    // being cut back.
    EXPECT_EQ(Platform::Color::LerpUnclamped(from, to, 2.0f), (Platform::Color{2, 1, 0.5f, 2}));
}

// --- curves ---

struct CurveCase {
    const char* name;
    Platform::AnimationCurve curve;
    float time;
    float expected;
};

// The time is printed as well because several rows share a name.
void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.name << " at " << c.time; }

class CurveTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveTest, Evaluates) { EXPECT_NEAR(GetParam().curve.Evaluate(GetParam().time), GetParam().expected, 1e-5f); }

// The cubic that goes from 0 to 1 with no slope at either end. At 0.25 it gives 3 * 0.0625 - 2 *
// 0.015625 = 0.15625, well below the straight line.
float Smooth(float t) { return 3 * t * t - 2 * t * t * t; }

const auto kLine = Platform::AnimationCurve::Linear(0, 0, 1, 1);
// Runs from value 2 at time 1 to value 6 at time 3, two units of value per unit of time, so time
// 2.5 gives 2 + 1.5 * 2 = 5.
const auto kSlope = Platform::AnimationCurve::Linear(1, 2, 3, 6);
const auto kEase = Platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
const auto kEaseShifted = Platform::AnimationCurve::EaseInOut(2, 10, 4, 20);
// The key at time 1 is given before the one at time 0. Only after sorting does time 1.5 fall
// between the keys (1, 10) and (2, 0), half way, which gives 5.
const auto kUnsorted = Platform::AnimationCurve({{1, 10, 0, 0}, {0, 0, 0, 0}, {2, 0, 0, 0}});

INSTANTIATE_TEST_SUITE_P(
    Cases, CurveTest,
    ::testing::Values(CurveCase{"line", kLine, 0.0f, 0.0f}, CurveCase{"line", kLine, 0.25f, 0.25f},
                      CurveCase{"line", kLine, 0.8f, 0.8f}, CurveCase{"line", kLine, 1.0f, 1.0f},
                      CurveCase{"line", kLine, -3.0f, 0.0f}, CurveCase{"line", kLine, 7.0f, 1.0f},
                      CurveCase{"slope", kSlope, 2.0f, 4.0f}, CurveCase{"slope", kSlope, 2.5f, 5.0f},
                      CurveCase{"slope", kSlope, 0.0f, 2.0f}, CurveCase{"slope", kSlope, 9.0f, 6.0f},
                      CurveCase{"ease", kEase, 0.1f, Smooth(0.1f)}, CurveCase{"ease", kEase, 0.25f, Smooth(0.25f)},
                      CurveCase{"ease", kEase, 0.5f, 0.5f}, CurveCase{"ease", kEase, 0.75f, Smooth(0.75f)},
                      CurveCase{"ease", kEase, 0.9f, Smooth(0.9f)}, CurveCase{"ease", kEase, -1.0f, 0.0f},
                      CurveCase{"ease", kEase, 2.0f, 1.0f},
                      CurveCase{"ease shifted", kEaseShifted, 2.5f, 10 + 10 * Smooth(0.25f)},
                      CurveCase{"ease shifted", kEaseShifted, 3.0f, 15.0f},
                      CurveCase{"ease shifted", kEaseShifted, 1.0f, 10.0f},
                      CurveCase{"ease shifted", kEaseShifted, 5.0f, 20.0f},
                      CurveCase{"keys given out of order", kUnsorted, 1.0f, 10.0f},
                      CurveCase{"keys given out of order", kUnsorted, 1.5f, 5.0f},
                      CurveCase{"empty", Platform::AnimationCurve(), 0.5f, 0.0f},
                      CurveCase{"one key", Platform::AnimationCurve({{1, 4, 0, 0}}), -2.0f, 4.0f},
                      CurveCase{"one key", Platform::AnimationCurve({{1, 4, 0, 0}}), 3.0f, 4.0f}));

TEST(Curve, AddedKeyTakesItsPlaceInTime) {
    auto curve = Platform::AnimationCurve::Linear(0, 0, 2, 0);
    curve.AddKey({1, 8, 0, 0});
    ASSERT_EQ(curve.keys().size(), 3u);
    // Had the key been appended at the end, index 1 would still hold the key at time 2.
    EXPECT_EQ(curve.keys()[1].time, 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 8.0f);
    // Half way in time between (0, 0) and (1, 8), so half the height.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 4.0f);
}

// --- random ---

TEST(Random, SameSeedRepeatsAndOtherSeedsDiffer) {
    Platform::Random a(42), b(42), c(43);
    std::vector<float> fromA, fromB, fromC;
    for (int i = 0; i < 50; ++i) {
        // The draws are interleaved, so generators that shared state would disturb one another and
        // a and b would no longer agree.
        fromA.push_back(a.Range(0.0f, 1.0f));
        fromB.push_back(b.Range(0.0f, 1.0f));
        fromC.push_back(c.Range(0.0f, 1.0f));
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);
    // Seeding again rewinds a generator that has already been used: its next draw is the first of
    // the sequence.
    a.InitState(42);
    EXPECT_EQ(a.Range(0.0f, 1.0f), fromA[0]);
}

TEST(Random, FloatRangeStaysWithinBothEndsAndReachesThem) {
    Platform::Random random(1);
    // Both start beyond the opposite end of the range, so the first draw replaces them.
    float low = 10, high = -10;
    for (int i = 0; i < 100000; ++i) {
        const float v = random.Range(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // With evenly spread draws, the outer 0.01 of a range 5 wide receives about 100000 / 500 = 200
    // of them, so missing either end points to a skewed generator.
    EXPECT_LT(low, -1.99f);
    EXPECT_GT(high, 2.99f);
    EXPECT_EQ(random.Range(4.0f, 4.0f), 4.0f);

    // Seed 2 reaches both exact ends within a few million draws: the range is closed at both sides.
    Platform::Random ends(2);
    bool sawZero = false, sawOne = false;
    // Stops as soon as both ends were seen; the count only bounds the search.
    for (int i = 0; i < 8'000'000 && !(sawZero && sawOne); ++i) {
        const float v = ends.Range(0.0f, 1.0f);
        // The exact comparison is intended, since a value merely close to 0 would not show that
        // the end itself can be drawn.
        sawZero = sawZero || v == 0.0f;
        sawOne = sawOne || v == 1.0f;
    }
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(sawOne);
}

struct IntRangeCase {
    int min;
    int max;
};

void PrintTo(const IntRangeCase& c, std::ostream* os) { *os << '[' << c.min << ", " << c.max << ')'; }

class RandomIntTest : public ::testing::TestWithParam<IntRangeCase> {};

TEST_P(RandomIntTest, CoversTheRangeAndNeverItsUpperEnd) {
    Platform::Random random(3);
    const auto [min, max] = GetParam();
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        const int v = random.Range(min, max);
        ASSERT_GE(v, min);
        ASSERT_LT(v, max);
        seen.insert(v);
    }
    // The width is computed in 64 bits because INT_MAX - INT_MIN overflows an int. Only narrow
    // ranges are checked for full coverage: 20000 draws over the 40 values from 10 to 49 give
    // about 500 each, while a wide range could not be covered.
    if (static_cast<long long>(max) - min <= 50) {
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(max - min));
    }
}

// {0, 1} leaves 0 as the only possible value. The last two rows have widths that do not fit in an
// int, which would break a generator that computed max - min in int.
INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntTest,
                         ::testing::Values(IntRangeCase{0, 1}, IntRangeCase{0, 3}, IntRangeCase{-2, 2},
                                           IntRangeCase{10, 50}, IntRangeCase{INT_MIN, INT_MAX},
                                           IntRangeCase{-5, INT_MAX}));

TEST(Random, EmptyIntRangeGivesItsLowerEnd) {
    Platform::Random random(3);
    EXPECT_EQ(random.Range(5, 5), 5);
    // An upper end below the lower one counts as empty too, rather than as a swapped range.
    EXPECT_EQ(random.Range(5, 4), 5);
}

class EngineRandomTest : public EngineFixture {};

TEST_F(EngineRandomTest, TheEnginesGeneratorFollowsTheSeedOfItsOptions) {
    auto draw = [](Platform::Engine& e) {
        std::vector<int> out;
        for (int i = 0; i < 20; ++i) out.push_back(e.random().Range(0, 1000));
        return out;
    };
    const auto first = draw(*engine);
    // The old engine goes first: the right side of the assignment below runs before the old value
    // is released, so two engines would otherwise exist at once.
    engine.reset();
    engine = Platform::Headless::CreateEngine(MakeOptions());
    EXPECT_EQ(draw(*engine), first);
    engine.reset();
    auto options = MakeOptions();
    // Only the seed differs from the earlier engines, so a changed sequence can only come from it.
    options.seed = 99;
    engine = Platform::Headless::CreateEngine(options);
    EXPECT_NE(draw(*engine), first);
}

// --- scalar helpers ---

TEST(Approximately, ToleratesRelativeRoundingOnly) {
    struct Case {
        float a, b;
        bool expected;
    };
    // The tolerance grows with the values: at 1 a gap of 5e-7 passes and 2e-6 does not, while at a
    // million 0.5 passes and 2 does not. Near 0 it almost vanishes, so 1e-45 passes and 1e-6
    // fails. The literal -3.0000001f rounds to -3 in float, so that pair is equal before the call.
    const Case cases[] = {{1.0f, 1.0f, true},         {1.0f, 1.0000005f, true},   {1.0f, 1.000002f, false},
                          {0.0f, 0.0f, true},         {0.0f, 1e-45f, true},       {0.0f, 1e-6f, false},
                          {1e6f, 1e6f + 0.5f, true},  {1e6f, 1e6f + 2.0f, false}, {-1.0f, 1.0f, false},
                          {-3.0f, -3.0000001f, true}, {0.1f + 0.2f, 0.3f, true}};
    for (const auto& c : cases) EXPECT_EQ(Platform::Mathf::Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(RoundToInt, SendsHalvesToTheEvenNeighbourWhateverTheRoundingMode) {
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. A million and a half is
    // exact in float, so it is a true tie and goes down to the even 1000000.
    const std::pair<float, int> cases[] = {{2.5f, 2},  {3.5f, 4}, {-2.5f, -2}, {-3.5f, -4},
                                           {0.5f, 0},  {1.5f, 2}, {2.49f, 2},  {2.51f, 3},
                                           {-0.4f, 0}, {7.0f, 7}, {-0.5f, 0},  {1e6f + 0.5f, 1000000}};
    const int original = std::fegetround();
    for (int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        // The mode belongs to the thread and also governs the arithmetic inside RoundToInt, so a
        // version that simply followed it would send 2.5 to 3 under FE_UPWARD.
        std::fesetround(mode);
        for (const auto& [in, expected] : cases) {
            EXPECT_EQ(Platform::Mathf::RoundToInt(in), expected) << in << " in rounding mode " << mode;
            EXPECT_EQ(std::fegetround(), mode) << "the caller's rounding mode was not restored";
        }
    }
    // The mode would otherwise stay set for the tests that run afterwards. The loop uses EXPECT
    // rather than ASSERT, so a failed check does not leave the function before this line.
    std::fesetround(original);
}

}  // namespace
}  // namespace PlatformTest
