// The shortcuts on scene objects, the deep child search's order, and the log markup helpers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "effects/DebugColors.h"
#include "effects/ExtensionMethods.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/UI.h"
#include "platform/backends/headless/HeadlessBackend.h"

namespace {

using OrvaneGames::DebugColors;
using OrvaneGames::ExtensionMethods;
using Platform::Color;
using Platform::Vector3;

// Compares axis by axis within 1e-4 because world positions pass through a parent's rotation and
// scale and back, which leaves rounding error that an exact comparison would reject.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class ExtensionMethodsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Headless::Options options;
        options.dataFolder = LUMORA_TEST_DATA;
        engine = Platform::Headless::CreateEngine(options);
    }
    void TearDown() override { engine.reset(); }

    // The scene owns what this creates, so the returned reference must not be used once TearDown
    // has released the engine.
    Platform::GameObject& Create(const char* name, Platform::GameObject* parent = nullptr) {
        return engine->scene().CreateObject(name, parent);
    }

    std::unique_ptr<Platform::Engine> engine;
};

TEST(ExtensionMethodsColor, CompareRGBIgnoresAlphaOnly) {
    EXPECT_TRUE(ExtensionMethods::CompareRGB({0.1f, 0.2f, 0.3f, 1.0f}, {0.1f, 0.2f, 0.3f, 0.0f}));
    // Green differs by only 0.0001 here, so a comparison that rounds or tolerates that much would
    // wrongly report a match. The next check does the same for blue.
    EXPECT_FALSE(ExtensionMethods::CompareRGB({0.1f, 0.2f, 0.3f, 1.0f}, {0.1f, 0.2001f, 0.3f, 1.0f}));
    EXPECT_FALSE(ExtensionMethods::CompareRGB({0.1f, 0.2f, 0.3f, 1.0f}, {0.1f, 0.2f, 0.31f, 1.0f}));
    EXPECT_EQ(ExtensionMethods::RetungWithAlpha({0.1f, 0.2f, 0.3f, 1.0f}, 0.5f), (Color{0.1f, 0.2f, 0.3f, 0.5f}));
}

TEST_F(ExtensionMethodsTest, ColourSettersKeepWhatTheyDoNotSet) {
    auto& object = Create("Widgets");
    auto& sprite = object.AddComponent<Platform::SpriteRenderer>();
    auto& image = object.AddComponent<Platform::UIImage>();
    auto& text = object.AddComponent<Platform::UIText>();
    // The shared alpha of 0.4 differs from each alpha passed below, so a setter that touches the
    // wrong channel shows up in the comparison.
    sprite.color = image.color = text.color = {0.1f, 0.2f, 0.3f, 0.4f};

    // The alpha of 0 in the argument must be ignored: the sprite ends with the new red, green and
    // blue and its old 0.4.
    ExtensionMethods::SetRGB(sprite, {0.9f, 0.8f, 0.7f, 0.0f});
    EXPECT_EQ(sprite.color, (Color{0.9f, 0.8f, 0.7f, 0.4f}));
    // The setter both stores the alpha and returns the whole resulting colour, so each overload is
    // checked twice. The sprite's expected colour builds on the SetRGB call above; the image and
    // text still have their first colour.
    EXPECT_EQ(ExtensionMethods::ColorSetAlpha(sprite, 1.0f), (Color{0.9f, 0.8f, 0.7f, 1.0f}));
    EXPECT_EQ(sprite.color.a, 1.0f);
    EXPECT_EQ(ExtensionMethods::ColorSetAlpha(image, 0.0f), (Color{0.1f, 0.2f, 0.3f, 0.0f}));
    EXPECT_EQ(image.color.a, 0.0f);
    EXPECT_EQ(ExtensionMethods::ColorSetAlpha(text, 0.75f), (Color{0.1f, 0.2f, 0.3f, 0.75f}));
    EXPECT_EQ(text.color.a, 0.75f);
}

// Under a moved, turned and scaled parent, so that world and local values differ.
TEST_F(ExtensionMethodsTest, PositionAngleAndScaleSettersWorkInTheirOwnSpace) {
    auto& parent = Create("Parent");
    parent.transform().localPosition = {5.0f, 0.0f, 1.0f};
    parent.transform().localRotation = Platform::Quaternion::Euler(0.0f, 0.0f, 90.0f);
    parent.transform().localScale = {2.0f, 2.0f, 2.0f};
    auto& child = Create("Child", &parent);
    Platform::Transform& t = child.transform();
    t.localPosition = {1.0f, 1.0f, 1.0f};
    // World z is the parent's 1 plus its scale 2 times the local 1, giving 3. A setter that wrote
    // local values, or reset z, would therefore miss the expected position.
    const Vector3 start = t.position();

    // Each call starts from the position the previous one left, so the expected vectors also prove
    // that the axes not named are kept. Reordering the calls changes the expected values.
    ExtensionMethods::SetPos2D(t, Platform::Vector2{7.0f, 8.0f});
    ExpectNear(t.position(), {7.0f, 8.0f, start.z});
    ExtensionMethods::SetPos2D(t, -1.0f, -2.0f);
    ExpectNear(t.position(), {-1.0f, -2.0f, start.z});
    ExtensionMethods::SetPosX(t, 4.0f);
    ExpectNear(t.position(), {4.0f, -2.0f, start.z});
    ExtensionMethods::SetPosY(t, 6.0f);
    ExpectNear(t.position(), {4.0f, 6.0f, start.z});
    ExtensionMethods::SetPosZ(t, -3.0f);
    ExpectNear(t.position(), {4.0f, 6.0f, -3.0f});

    // The tilt about x under a turned parent gives the object more than a plain z turn, so a
    // SetAngleZ that rebuilt the rotation from z alone would lose it and fail the x and y checks.
    t.localRotation = Platform::Quaternion::Euler(20.0f, 0.0f, 0.0f);
    const Vector3 before = t.eulerAngles();
    ExtensionMethods::SetAngleZ(t, 30.0f);
    const Vector3 after = t.eulerAngles();
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);
    EXPECT_NEAR(after.z, 30.0f, 1e-3f);

    // The z scale of 9 must survive, and the result is compared as a local scale, so the parent's
    // factor of 2 plays no part.
    t.localScale = {1.0f, 1.0f, 9.0f};
    ExtensionMethods::SetScale2D(t, {3.0f, 4.0f});
    EXPECT_EQ(t.localScale, (Vector3{3.0f, 4.0f, 9.0f}));
}

TEST_F(ExtensionMethodsTest, FindDeepChildChecksEachLevelBeforeDescendingInSiblingOrder) {
    // x (the parent itself is never compared)
    //   a: b (with a child x), then x   -> a's own x is checked before descending into b
    //   c: x                            -> a later child's x loses to the first child's
    auto& root = Create("x");
    auto& a = Create("a", &root);
    auto& b = Create("b", &a);
    Create("x", &b);
    auto& ax = Create("x", &a);
    auto& c = Create("c", &root);
    Create("x", &c);
    // A plain depth-first walk would return the x below b, since b comes before ax among a's
    // children. Testing all of a's children before entering b gives ax instead.
    EXPECT_EQ(ExtensionMethods::FindDeepChild(root.transform(), "x"), &ax.transform());

    // A direct child wins over any deeper one, even when it comes last.
    auto& direct = Create("x", &root);
    EXPECT_EQ(ExtensionMethods::FindDeepChild(root.transform(), "x"), &direct.transform());

    EXPECT_EQ(ExtensionMethods::FindDeepChild(root.transform(), "b"), &b.transform());
    EXPECT_EQ(ExtensionMethods::FindDeepChild(root.transform(), "missing"), nullptr);
    // The starting object is itself called x but has no children, so the result is null: a match
    // on the start would return ax.
    EXPECT_EQ(ExtensionMethods::FindDeepChild(ax.transform(), "x"), nullptr);
}

TEST(ExtensionMethodsMarkup, BuildsRichTextTags) {
    EXPECT_EQ(ExtensionMethods::StrColored("InterstitialAdShow", DebugColors::lime),
              "<color=lime>InterstitialAdShow</color>");
    EXPECT_EQ(ExtensionMethods::StrColored("m", DebugColors::aqua), "<color=aqua>m</color>");
    EXPECT_EQ(ExtensionMethods::StrColored("m", DebugColors::lightblue), "<color=lightblue>m</color>");
    EXPECT_EQ(ExtensionMethods::StrColored("m", DebugColors::yellow), "<color=yellow>m</color>");
    // A value with no named colour falls back to its number as the tag's text instead of failing.
    EXPECT_EQ(ExtensionMethods::StrColored("m", static_cast<DebugColors>(42)), "<color=42>m</color>");
    EXPECT_EQ(ExtensionMethods::StrSized("big", 24), "<size=24>big</size>");
    // Sizes are written as given, without a range check, so a negative number reaches the tag
    // unchanged.
    EXPECT_EQ(ExtensionMethods::StrSized("neg", -3), "<size=-3>neg</size>");
    EXPECT_EQ(ExtensionMethods::StrBold("b"), "<b>b</b>");
    EXPECT_EQ(ExtensionMethods::StrItalics("i"), "<i>i</i>");
}

}  // namespace
