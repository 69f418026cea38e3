// The letter-by-letter appear: colour tags and their byte truncation, the edges' positions over time,
// the zone length, the end of an appear, and positions counted in UTF-16 code units.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "effects/BeautifulTextString.h"
#include "effects/OrvaneConvert.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/backends/headless/HeadlessBackend.h"

namespace {

using OrvaneGames::Utils::Color32;
using OrvaneGames::Utils::OrvaneConvert;
using Platform::Color;

const std::string kWhite = "<color=#FFFFFFFF>";
const std::string kClear = "<color=#00000000>";

struct HexCase {
    Color color;
    const char* expected;
};

class OrvaneConvertTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(OrvaneConvertTest, WritesTruncatedBytesAsEightUpperCaseDigits) {
    EXPECT_EQ(OrvaneConvert::ToHtmlStringRGBA(GetParam().color), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    OrvaneConvertColors, OrvaneConvertTest,
    ::testing::Values(HexCase{{1.0f, 1.0f, 1.0f, 1.0f}, "FFFFFFFF"}, HexCase{{0.0f, 0.0f, 0.0f, 0.0f}, "00000000"},
                      // Truncated, not rounded.
                      HexCase{{0.5f, 0.5f, 0.5f, 0.5f}, "7F7F7F7F"},
                      // Out of range clamps; NaN counts as nothing.
                      HexCase{{-0.5f, 2.0f, std::numeric_limits<float>::quiet_NaN(), 0.999f}, "00FF00FE"}));

TEST(OrvaneConvert, WritesBytesInOrderWithLeadingZeros) {
    EXPECT_EQ(OrvaneConvert::ToHtmlStringRGBA(Color32{255, 128, 0, 15}), "FF80000F");
    EXPECT_EQ(OrvaneConvert::ToHtmlStringRGBA(Color32{1, 2, 3, 4}), "01020304");
}

TEST(BeautifulTextStringTag, ABlendAtOneThirdTruncatesToA9) {
    EXPECT_EQ(BeautifulTextString::ColorTag(Color::Lerp(Color::White(), Color::Clear(), 1.0f / 3.0f)),
              "<color=#A9A9A9A9>");
}

class BeautifulTextStringTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Headless::Options options;
        options.dataFolder = LUMORA_TEST_DATA;
        engine = Platform::Headless::CreateEngine(options);
        text = &engine->scene().CreateObject("AnswerText").AddComponent<BeautifulTextString>();
        text->animateAppear = true;
        text->idleColor = Color::White();
        text->hiddenColor = Color::Clear();
        text->appearTimeFull = 1.0f;
    }
    void TearDown() override { engine.reset(); }

    // One build for time `t`, as the per-frame step makes it.
    std::string BuildAt(float t) {
        text->GenerateInsertions(t);
        text->BuildString();
        return text->stringFinal;
    }

    std::unique_ptr<Platform::Engine> engine;
    BeautifulTextString* text = nullptr;
};

TEST_F(BeautifulTextStringTest, TheWorkedExampleBlendsTheCharacterBetweenTheEdges) {
    text->stringOriginal = "abc";
    text->appearTimeExtra = 0.4f;
    // Leading edge floor(0.7 * 3) = 2, trailing edge floor(0.3 * 3) = 0.
    EXPECT_EQ(BuildAt(0.7f), kWhite + "a<color=#7F7F7F7F>b" + kClear + "c");
    EXPECT_EQ(text->currentAppearLeftPos, 0);
    EXPECT_EQ(text->currentAppearRightPos, 2);
    EXPECT_TRUE(text->insertions.empty());
}

TEST_F(BeautifulTextStringTest, TheBlendFactorRunsFromTheTrailingToTheLeadingEdge) {
    text->stringOriginal = "abcd";
    text->appearTimeExtra = 0.75f;
    // Leading edge 3, trailing edge 0: factors 1/3 and 2/3, each channel truncated (84.99999 gives 0x54).
    EXPECT_EQ(BuildAt(0.75f), kWhite + "a<color=#A9A9A9A9>b<color=#54545454>c" + kClear + "d");
}

TEST_F(BeautifulTextStringTest, PastTheLastCharacterNoHiddenTagIsWritten) {
    text->stringOriginal = "abcd";
    text->appearTimeExtra = 0.5f;
    // Leading edge 4 (beyond the text), trailing edge 2.
    EXPECT_EQ(BuildAt(1.0f), kWhite + "abc<color=#7F7F7F7F>d");
}

TEST_F(BeautifulTextStringTest, DoesNothingWhenAppearIsNotAnimated) {
    text->animateAppear = false;
    text->stringOriginal = "hello";
    text->stringFinal = "previous";
    text->SmoothAppear();
    EXPECT_EQ(text->stringFinal, "previous");
    EXPECT_TRUE(text->SmoothAppearIsFinished());
    engine->Step(0.25f);
    EXPECT_EQ(text->stringFinal, "previous");
}

TEST_F(BeautifulTextStringTest, RightAfterTheStartTheWholeTextShowsTheHiddenColour) {
    for (const float delay : {0.0f, 0.5f}) {
        text->appearTimeDelay = delay;
        text->stringOriginal = "Yes";
        text->SmoothAppear();
        EXPECT_EQ(text->stringFinal, kWhite + kClear + "Yes") << delay;
        EXPECT_FALSE(text->SmoothAppearIsFinished());
    }
}

// Four characters, zone 2 characters, so the trailing edge lags by half the crossing time: the appear
// ends in the first build at time 1.5, the seventh frame at 0.25 s a frame.
TEST_F(BeautifulTextStringTest, RunsFrameByFrameAndEndsOnTheIdleColourTagAndThePlainText) {
    text->stringOriginal = "abcd";
    text->appearZoneLength = 0.5f;
    text->SmoothAppear();
    EXPECT_EQ(text->appearZoneLengthFixed, 2);
    EXPECT_FLOAT_EQ(text->appearTimeExtra, 0.5f);

    const std::string frames[] = {
        kWhite + kClear + "abcd",                        // builds for time 0
        kWhite + "a" + kClear + "bcd",                   // 0.25: edges 0 and 1
        kWhite + "a<color=#7F7F7F7F>b" + kClear + "cd",  // 0.5: edges 0 and 2
        kWhite + "ab<color=#7F7F7F7F>c" + kClear + "d",  // 0.75: edges 1 and 3
        kWhite + "abc<color=#7F7F7F7F>d",                // 1.0: edges 2 and 4
        kWhite + "abcd",                                 // 1.25: edges 3 and 4, nothing between
    };
    for (const std::string& expected : frames) {
        engine->Step(0.25f);
        EXPECT_EQ(text->stringFinal, expected);
        EXPECT_FALSE(text->SmoothAppearIsFinished());
    }
    engine->Step(0.25f);
    EXPECT_TRUE(text->SmoothAppearIsFinished());
    EXPECT_FALSE(text->isChanging);
    EXPECT_EQ(text->stringFinal, kWhite + "abcd");
    EXPECT_EQ(text->currentTime, 0.0f);

    // Idle: later frames leave the result alone.
    text->stringFinal = "kept";
    engine->Step(0.25f);
    EXPECT_EQ(text->stringFinal, "kept");
}

TEST_F(BeautifulTextStringTest, AnEmptyTextShowsTheIdleTagWhileRunningAndNothingOnceEnded) {
    text->stringOriginal = "";
    text->SmoothAppear();
    EXPECT_FLOAT_EQ(text->appearTimeExtra, 0.5f);
    EXPECT_EQ(text->stringFinal, kWhite);
    for (int i = 0; i < 10 && !text->SmoothAppearIsFinished(); ++i) engine->Step(0.25f);
    EXPECT_TRUE(text->SmoothAppearIsFinished());
    EXPECT_EQ(text->stringFinal, "");
}

TEST_F(BeautifulTextStringTest, WithNoCrossingTimeAndNoDelayTheAppearEndsInItsFirstBuild) {
    text->appearTimeFull = 0.0f;
    text->stringOriginal = "Ask again";
    text->SmoothAppear();
    EXPECT_TRUE(text->SmoothAppearIsFinished());
    EXPECT_EQ(text->stringFinal, kWhite + "Ask again");
}

struct ZoneCase {
    const char* name;
    const char* original;
    bool fixed;
    float zoneLength;
    int zoneLengthFixed;
    int expectedZone;
    float expectedExtra;  // for appearTimeFull 1
};

class BeautifulTextZoneTest : public BeautifulTextStringTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(BeautifulTextZoneTest, ComputesTheZoneAndTheTrailingEdgesLag) {
    const ZoneCase c = GetParam();
    text->stringOriginal = c.original;
    text->appearZoneFixed = c.fixed;
    text->appearZoneLength = c.zoneLength;
    text->appearZoneLengthFixed = c.zoneLengthFixed;
    text->SmoothAppear();
    EXPECT_EQ(text->appearZoneLengthFixed, c.expectedZone);
    EXPECT_FLOAT_EQ(text->appearTimeExtra, c.expectedExtra);
}

INSTANTIATE_TEST_SUITE_P(BeautifulTextZones, BeautifulTextZoneTest,
                         ::testing::Values(ZoneCase{"HalfRoundsDownToEven", "abcde", false, 0.5f, 0, 2, 0.4f},
                                           ZoneCase{"HalfRoundsUpToEven", "abcdefg", false, 0.5f, 0, 4, 0.5f},
                                           ZoneCase{"ZeroIsRaisedToOne", "abcd", false, 0.0f, 7, 1, 0.25f},
                                           ZoneCase{"NegativeIsRaisedToOne", "abcd", false, -2.0f, 0, 1, 0.25f},
                                           ZoneCase{"FixedZone", "abcdefghij", true, 0.9f, 3, 3, 0.3f},
                                           ZoneCase{"FixedZeroIsRaisedToOne", "abcdefghij", true, 0.9f, 0, 1, 0.1f},
                                           ZoneCase{"LongerThanTheTextLagsHalfTheTime", "ab", true, 0.0f, 5, 5, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BeautifulTextStringTest, CountsPositionsInUtf16CodeUnits) {
    // "é" and "я" are two bytes in UTF-8 but one code unit each.
    text->stringOriginal = "éяab";
    text->appearTimeExtra = 0.5f;
    EXPECT_EQ(BuildAt(0.5f), kWhite + "é<color=#7F7F7F7F>я" + kClear + "ab");
    EXPECT_EQ(text->currentAppearRightPos, 2);
}

TEST_F(BeautifulTextStringTest, SoftHyphensAreNoLettersAndKeepTheColourBeforeThem) {
    // "ab\u00adcd" fades as "abcd": the soft hyphen moves no edge and takes no tag of its own.
    text->stringOriginal = "ab\u00ad"
                           "cd";
    text->appearTimeExtra = 0.75f;
    EXPECT_EQ(BuildAt(0.75f), kWhite + "a<color=#A9A9A9A9>b\u00ad<color=#54545454>c" + kClear + "d");
    EXPECT_EQ(text->currentAppearRightPos, 3);
}

TEST_F(BeautifulTextStringTest, ATagInsideASurrogatePairSplitsItIntoReplacementCharacters) {
    // U+1F600 takes two code units: the text is four units long and the leading edge at 1 splits it.
    text->stringOriginal = "\xF0\x9F\x98\x80"
                           "ab";
    text->appearTimeExtra = 0.5f;
    EXPECT_EQ(BuildAt(0.25f), kWhite + "\xEF\xBF\xBD" + kClear + "\xEF\xBF\xBD" + "ab");
    // Ended, nothing splits it.
    EXPECT_EQ(BuildAt(2.0f), kWhite + "\xF0\x9F\x98\x80"
                                      "ab");
}

TEST_F(BeautifulTextStringTest, MarkupInTheTextCountsAsOrdinaryCharacters) {
    text->stringOriginal = "<b>x</b>";
    text->appearTimeExtra = 0.5f;
    // Eight characters; leading edge 4, trailing edge 0.
    EXPECT_EQ(BuildAt(0.5f), kWhite + "<<color=#BFBFBFBF>b<color=#7F7F7F7F>><color=#3F3F3F3F>x" + kClear + "</b>");
}

TEST_F(BeautifulTextStringTest, AnEmptyListBuildsTheIdleTagAndThePlainText) {
    text->stringOriginal = "plain";
    text->BuildString();
    EXPECT_EQ(text->stringFinal, kWhite + "plain");
    EXPECT_EQ(text->GetFinalString(), kWhite + "plain");
}

}  // namespace
