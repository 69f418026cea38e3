// Interface layout on the reference canvas, hit testing, the letterbox fit and pointer routing between
// the interface and the world. No GPU: a headless engine and its scene only.
#include <gtest/gtest.h>

#include <memory>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/backends/render/CanvasFit.h"
#include "platform/backends/render/PointerRouter.h"
#include "platform/backends/render/UiLayout.h"

namespace RenderTest {
namespace {

using namespace Platform::Render;
using Platform::GameObject;
using Platform::Vector2;

// Counts the pointer calls a collider's object receives.
class PointerCounter : public Platform::Component {
public:
    int downs = 0, drags = 0, ups = 0, upsAsButton = 0;
    float axisX = 0.0f;

protected:
    void OnPointerDown() override { ++downs; }
    // The axis holds one frame's movement, so it is added up here to give the whole drag.
    void OnPointerDrag() override {
        ++drags;
        axisX += Platform::Engine::Get().input().GetAxis("Mouse X");
    }
    void OnPointerUp() override { ++ups; }
    void OnPointerUpAsButton() override { ++upsAsButton; }
};

// An engine with an empty 1080x1920 canvas. Tests put boxes and buttons on it and either ask for
// the layout directly or, through RouterTest, send pointer events.
class InterfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Headless::Options options;
        options.dataFolder = LUMORA_TEST_DATA;
        // Half the canvas in both directions, so it fits without bars at a scale of 0.5.
        options.width = 540;
        options.height = 960;
        engine = Platform::Headless::CreateEngine(options);
        canvas = &engine->scene().CreateObject("Canvas");
        canvas->AddComponent<Platform::RectLayout>().size = {1080.0f, 1920.0f};
    }
    void TearDown() override { engine.reset(); }

    // Adds a child whose centre lies `offset` away from the anchor, a point given as fractions of
    // the parent's rectangle with y upwards: {0, 1} is its top left corner. The scene owns the
    // object.
    GameObject& Box(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 offset, Vector2 size) {
        GameObject& object = engine->scene().CreateObject(name, &parent);
        auto& layout = object.AddComponent<Platform::RectLayout>();
        layout.anchor = anchor;
        layout.offset = offset;
        layout.size = size;
        return object;
    }
    // A centred box with an image and a button that counts its clicks. `clicks` is both the
    // listener's key and what it writes to, so it must outlive any press the test sends.
    Platform::UIButton& Button(GameObject& parent, const std::string& name, Vector2 offset, Vector2 size, int* clicks) {
        GameObject& object = Box(parent, name, {0.5f, 0.5f}, offset, size);
        object.AddComponent<Platform::UIImage>().sprite = "button";
        auto& button = object.AddComponent<Platform::UIButton>();
        button.onClick.Add(clicks, [clicks] { ++*clicks; });
        return button;
    }
    // Lays the scene out again on each call, so changes made just before are seen. The reference
    // is into `nodes`, and the next call overwrites it.
    const UiNode& Node(const std::string& name) {
        ComputeUiLayout(engine->scene(), nodes);
        for (const auto& n : nodes)
            if (n.object->name == name) return n;
        // Does not end the test: the failure is recorded and the first node stands in.
        ADD_FAILURE() << "no node " << name;
        return nodes.front();
    }
    void Frame() { engine->Step(1.0f / 60.0f); }

    std::unique_ptr<Platform::Engine> engine;
    GameObject* canvas = nullptr;
    std::vector<UiNode> nodes;
};

// x and y are the lower left corner, as y grows upwards on the canvas.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST_F(InterfaceTest, AnchorsAndOffsetsPlaceRectanglesInTheirParent) {
    // The anchor is at (0, 1920), so the centre is (110, 1810); half of 140 back from it gives
    // (40, 1740).
    GameObject& corner = Box(*canvas, "TopLeft", {0.0f, 1.0f}, {110.0f, -110.0f}, {140.0f, 140.0f});
    // Anchored to the lower right corner of its parent, (180, 1740), and centred on it, so it
    // hangs half outside.
    Box(corner, "Inner", {1.0f, 0.0f}, {0.0f, 0.0f}, {20.0f, 10.0f});
    ExpectRect(Node("TopLeft").rect, 40.0f, 1740.0f, 140.0f, 140.0f);
    ExpectRect(Node("Inner").rect, 170.0f, 1735.0f, 20.0f, 10.0f);
}

TEST_F(InterfaceTest, AScaleGrowsAnObjectAndItsChildrenAboutItsCentre) {
    GameObject& panel = Box(*canvas, "Panel", {0.5f, 0.5f}, {100.0f, 0.0f}, {400.0f, 200.0f});
    panel.transform().localScale = {0.5f, 0.5f, 1.0f};
    Box(panel, "Child", {0.5f, 0.5f}, {100.0f, 0.0f}, {40.0f, 40.0f});
    // The centre stays at 540 + 100 = 640 while the width halves to 200, so the left edge is at
    // 540.
    ExpectRect(Node("Panel").rect, 540.0f, 910.0f, 200.0f, 100.0f);
    // 100 to the right of the panel's centre, halved.
    ExpectRect(Node("Child").rect, 680.0f, 950.0f, 20.0f, 20.0f);
}

TEST_F(InterfaceTest, GroupsMultiplyAlphaAndSwitchedOffObjectsAreLeftOut) {
    GameObject& outer = Box(*canvas, "Outer", {0.5f, 0.5f}, {}, {100.0f, 100.0f});
    outer.AddComponent<Platform::CanvasGroup>().alpha = 0.5f;
    GameObject& inner = Box(outer, "Inner", {0.5f, 0.5f}, {}, {10.0f, 10.0f});
    inner.AddComponent<Platform::CanvasGroup>().alpha = 0.4f;
    Box(outer, "Off", {0.5f, 0.5f}, {}, {10.0f, 10.0f}).SetActive(false);
    EXPECT_FLOAT_EQ(Node("Inner").alpha, 0.2f);
    // Reads the nodes the Node call above has just laid out.
    for (const auto& n : nodes) EXPECT_NE(n.object->name, "Off");
}

TEST_F(InterfaceTest, ScrollContentSlidesWithTheNormalisedPositionAndIsClippedToTheView) {
    GameObject& view = Box(*canvas, "View", {0.5f, 0.5f}, {}, {400.0f, 300.0f});
    auto& scroll = view.AddComponent<Platform::ScrollView>();
    GameObject& content = Box(view, "Content", {0.5f, 0.5f}, {}, {1000.0f, 300.0f});
    scroll.content = &content;
    Box(content, "Card", {0.0f, 0.5f}, {100.0f, 0.0f}, {100.0f, 100.0f});
    // The view spans 340 to 740 across, and the content is 600 wider than it.
    ExpectRect(Node("Content").rect, 340.0f, 810.0f, 1000.0f, 300.0f);  // left edges meet at position 0
    scroll.horizontalNormalizedPosition = 1.0f;
    ExpectRect(Node("Content").rect, -260.0f, 810.0f, 1000.0f, 300.0f);  // right edges meet at 1
    // The clip comes down from the view through the content. The card itself is now centred at
    // -160, out of sight, and still carries the view's rectangle.
    ExpectRect(Node("Card").clip, 340.0f, 810.0f, 400.0f, 300.0f);
}

TEST_F(InterfaceTest, HitTestFindsTheTopmostControl) {
    int backClicks = 0, frontClicks = 0;
    GameObject& panel = Box(*canvas, "Panel", {0.5f, 0.5f}, {}, {800.0f, 800.0f});
    panel.AddComponent<Platform::UIImage>().sprite = "panel";
    Platform::UIButton& back = Button(panel, "Back", {}, {300.0f, 150.0f}, &backClicks);
    Platform::UIButton& front = Button(panel, "Front", {100.0f, 0.0f}, {300.0f, 150.0f}, &frontClicks);
    ComputeUiLayout(engine->scene(), nodes);
    // Back spans 390 to 690 and Front 490 to 790, so x = 640 is in both and x = 420 in Back alone.
    EXPECT_EQ(HitTest(nodes, {640.0f, 960.0f}).button, &front);  // both: the later one is on top
    EXPECT_EQ(HitTest(nodes, {420.0f, 960.0f}).button, &back);
    // On the panel, whose lower edge is at 560, but below both buttons: no control is hit, yet the
    // press must not go through.
    const UiHit onPanel = HitTest(nodes, {540.0f, 700.0f});
    EXPECT_EQ(onPanel.button, nullptr);
    EXPECT_TRUE(onPanel.blocked);
    EXPECT_FALSE(HitTest(nodes, {20.0f, 20.0f}).blocked);
    // A control that does not react still covers what is under it.
    front.interactable = false;
    // The layout is not computed again: the hit test reads `interactable` from the button itself.
    const UiHit covered = HitTest(nodes, {640.0f, 960.0f});
    EXPECT_EQ(covered.button, nullptr);
    EXPECT_TRUE(covered.blocked);
    // Switched off, it lets the press through.
    front.gameObject().SetActive(false);
    // Needed here, because a switched-off object drops out only when the nodes are rebuilt.
    ComputeUiLayout(engine->scene(), nodes);
    EXPECT_EQ(HitTest(nodes, {640.0f, 960.0f}).button, &back);
}

TEST_F(InterfaceTest, TransparentImagesDoNotBlock) {
    GameObject& fade = Box(*canvas, "Fade", {0.5f, 0.5f}, {}, {1080.0f, 1920.0f});
    fade.AddComponent<Platform::UIImage>().color = Platform::Color::Clear();
    ComputeUiLayout(engine->scene(), nodes);
    // An image with no alpha that covers the whole canvas, such as a finished fade, must not
    // swallow the presses.
    EXPECT_FALSE(HitTest(nodes, {540.0f, 960.0f}).blocked);
}

TEST_F(InterfaceTest, AModelTakesPressesOnItsOwnSquare) {
    int clicks = 0;
    GameObject& ball = Box(*canvas, "BallMesh", {0.5f, 0.5f}, {}, {300.0f, 300.0f});
    // For a model the scale is its size on the canvas, not a factor on its box: a square of side
    // 200, reaching 100 from the centre.
    ball.transform().localScale = {200.0f, 200.0f, 200.0f};
    ball.AddComponent<Platform::MeshRenderer>();
    auto& button = ball.AddComponent<Platform::UIButton>();
    button.onClick.Add(&clicks, [&clicks] { ++clicks; });
    ComputeUiLayout(engine->scene(), nodes);
    EXPECT_EQ(HitTest(nodes, {540.0f + 90.0f, 960.0f}).button, &button);
    // 130 is inside the 300 wide box but outside the model's square, so this shows which of the
    // two counts.
    EXPECT_EQ(HitTest(nodes, {540.0f + 130.0f, 960.0f}).button, nullptr);
}

TEST(CanvasFitTest, LetterboxesAndMapsBothWays) {
    struct Case {
        int width, height;
        float scale, offsetX, offsetY;
    };
    // The smaller of the two ratios wins and the rest becomes equal bars. For 1280x720 that is 720
    // / 1920 = 0.375; the canvas is then 405 wide, leaving (1280 - 405) / 2 = 437.5 on each side.
    const Case cases[] = {{1080, 1920, 1.0f, 0.0f, 0.0f},
                          {720, 1280, 2.0f / 3.0f, 0.0f, 0.0f},
                          {1280, 720, 0.375f, 437.5f, 0.0f},
                          {1080, 2400, 1.0f, 0.0f, 240.0f}};
    for (const auto& c : cases) {
        const CanvasFit fit = CanvasFit::ForFramebuffer(c.width, c.height);
        EXPECT_FLOAT_EQ(fit.scale, c.scale) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(fit.offset.x, c.offsetX) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(fit.offset.y, c.offsetY) << c.width << "x" << c.height;
        // There and back must give the same point, bars or not; pointer positions depend on it.
        const Vector2 back = fit.ToCanvas(fit.ToFramebuffer({123.0f, 1456.0f}));
        EXPECT_NEAR(back.x, 123.0f, 1e-3f);
        EXPECT_NEAR(back.y, 1456.0f, 1e-3f);
    }
}

// Adds pointer positions to the fixture: tests think in canvas units, and the router is given
// framebuffer pixels with the fit to undo them.
class RouterTest : public InterfaceTest {
protected:
    // Framebuffer 540x960: canvas pixels halve.
    CanvasFit fit = CanvasFit::ForFramebuffer(540, 960);
    // Uses the current `fit`, so a test that replaces it gets positions for the new window.
    Vector2 Screen(float canvasX, float canvasY) const { return fit.ToFramebuffer({canvasX, canvasY}); }

    // The camera sees 10 units over the canvas height of 1920, so the ball at the origin covers
    // 192 canvas pixels around (540, 960). A press 100 pixels off the centre is still on it.
    PointerCounter& AddBall() {
        GameObject& camera = engine->scene().CreateObject("Camera");
        camera.transform().localPosition = {0.0f, 0.0f, -10.0f};
        camera.AddComponent<Platform::Camera>().orthographicSize = 5.0f;
        GameObject& ball = engine->scene().CreateObject("Ball");
        ball.AddComponent<Platform::SphereCollider>().radius = 1.0f;
        return ball.AddComponent<PointerCounter>();
    }
};

TEST_F(RouterTest, AClickOnAButtonClicksItOnceOnRelease) {
    int clicks = 0, presses = 0;
    // A second listener on the same button tells the press apart from the click.
    Button(*canvas, "Ok", {}, {300.0f, 150.0f}, &clicks).onPointerDown.Add(&presses, [&presses] { ++presses; });
    PointerRouter router(*engine);
    router.Press(Screen(540.0f, 960.0f), fit);
    EXPECT_EQ(router.target(), PointerRouter::Target::Button);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(presses, 1) << "the press is told at once";
    router.Move(Screen(560.0f, 970.0f), fit);
    // 20 across and 10 up is still within the 300x150 button, so the small slip does not cost the
    // click.
    router.Release(Screen(560.0f, 970.0f), fit);
    EXPECT_EQ(clicks, 1);
    // Pressed on it, released elsewhere: a press, but no click.
    router.Press(Screen(540.0f, 960.0f), fit);
    router.Move(Screen(900.0f, 300.0f), fit);
    router.Release(Screen(900.0f, 300.0f), fit);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(presses, 2);
}

TEST_F(RouterTest, PressesOutsideTheInterfaceReachTheWorldWithMovement) {
    PointerCounter& ball = AddBall();
    PointerRouter router(*engine);
    router.Press(Screen(540.0f, 960.0f), fit);
    EXPECT_EQ(router.target(), PointerRouter::Target::World);
    // World presses are delivered during the engine's step, so each one needs a frame before it
    // can be counted; the button's listeners above ran without one.
    Frame();
    EXPECT_EQ(ball.downs, 1);
    router.Move(Screen(640.0f, 960.0f), fit);
    Frame();
    // The axis counts canvas pixels: the pointer moved 50 in the framebuffer, which is 100 on the
    // canvas.
    EXPECT_NEAR(ball.axisX, 100.0f * PointerRouter::kAxisPerCanvasPixel, 1e-3f);
    // Let go over the ball again, which is what makes it count as a button release too.
    router.Release(Screen(540.0f, 960.0f), fit);
    Frame();
    EXPECT_EQ(ball.ups, 1);
    EXPECT_EQ(ball.upsAsButton, 1);
}

TEST_F(RouterTest, APanelKeepsPressesFromTheWorldBehindIt) {
    PointerCounter& ball = AddBall();
    Box(*canvas, "Panel", {0.5f, 0.5f}, {}, {980.0f, 1500.0f}).AddComponent<Platform::UIImage>().sprite = "panel";
    PointerRouter router(*engine);
    router.Press(Screen(540.0f, 960.0f), fit);
    router.Release(Screen(540.0f, 960.0f), fit);
    // Without a step the ball could not have been told yet, and its zero would prove nothing.
    Frame();
    EXPECT_EQ(router.target(), PointerRouter::Target::None);
    EXPECT_EQ(ball.downs, 0);
}

TEST_F(RouterTest, DraggingAScrollViewMovesItAndClicksNothing) {
    GameObject& view = Box(*canvas, "View", {0.5f, 0.5f}, {}, {1080.0f, 900.0f});
    auto& scroll = view.AddComponent<Platform::ScrollView>();
    GameObject& content = Box(view, "Content", {0.5f, 0.5f}, {}, {2080.0f, 900.0f});
    scroll.content = &content;
    int clicks = 0;
    // With the left edges together the content's centre is at 1040, which puts the card at 540,
    // under the press.
    Button(content, "Card", {-500.0f, 0.0f}, {400.0f, 800.0f}, &clicks);
    PointerRouter router(*engine);
    Frame();
    router.Press(Screen(540.0f, 960.0f), fit);
    // The press belongs to the card at first; only the sideways movement that follows turns it
    // into a drag.
    EXPECT_EQ(router.target(), PointerRouter::Target::Button);
    router.Move(Screen(440.0f, 960.0f), fit);
    EXPECT_TRUE(scroll.dragging);
    // BeforeStep comes ahead of each engine step, also in the wheel test's `step`.
    router.BeforeStep();
    Frame();
    // 100 canvas pixels to the left over 1000 pixels of overflow.
    EXPECT_NEAR(scroll.horizontalNormalizedPosition, 0.1f, 1e-4f);
    EXPECT_GT(scroll.velocity, 0.0f);
    router.Move(Screen(340.0f, 960.0f), fit);
    router.Release(Screen(340.0f, 960.0f), fit);
    EXPECT_FALSE(scroll.dragging);
    // The release itself brings the position up to the last move, 200 of 1000 pixels, without
    // another step.
    EXPECT_NEAR(scroll.horizontalNormalizedPosition, 0.2f, 1e-4f);
    EXPECT_EQ(clicks, 0);
    // A short vertical wobble on the card is still a click.
    router.Press(Screen(540.0f - 200.0f, 960.0f), fit);
    // The card has scrolled along to 340, so that is where it is pressed. Only 5 pixels are
    // sideways; the 30 upwards do not start a drag in a view that scrolls across.
    router.Move(Screen(540.0f - 195.0f, 990.0f), fit);
    router.Release(Screen(540.0f - 195.0f, 990.0f), fit);
    EXPECT_EQ(clicks, 1);
}

TEST_F(RouterTest, WheelNotchesHoldTheScrollViewThenLetItGoAtRest) {
    GameObject& view = Box(*canvas, "View", {0.5f, 0.5f}, {}, {1080.0f, 900.0f});
    auto& scroll = view.AddComponent<Platform::ScrollView>();
    GameObject& content = Box(view, "Content", {0.5f, 0.5f}, {}, {2080.0f, 900.0f});
    scroll.content = &content;
    scroll.wheelStep = 250.0f;  // a quarter of the 1000 pixels of overflow
    PointerRouter router(*engine);
    const Vector2 over = Screen(540.0f, 960.0f);
    // One frame as the router expects it: its own part first, then the engine's step.
    auto step = [&] {
        router.BeforeStep();
        Frame();
    };
    step();
    router.Wheel(over, 1.0f, fit);
    router.Wheel(over, 1.0f, fit);
    step();
    EXPECT_TRUE(scroll.dragging);
    // Two notches before a single step are both counted: 2 x 250 of 1000 pixels.
    EXPECT_NEAR(scroll.horizontalNormalizedPosition, 0.5f, 1e-4f);
    // Notches keep coming: still held, and they add up from where the last one aimed.
    router.Wheel(over, -1.0f, fit);
    step();
    EXPECT_NEAR(scroll.horizontalNormalizedPosition, 0.25f, 1e-4f);
    // With the step just taken this makes kWheelSettleFrames steps since the last notch, and the
    // view is still held; the next one lets it go.
    for (int i = 1; i < PointerRouter::kWheelSettleFrames; ++i) step();
    EXPECT_TRUE(scroll.dragging);
    step();
    EXPECT_FALSE(scroll.dragging);
    // Let go at rest, so the view does not coast on from where the notches put it.
    EXPECT_EQ(scroll.velocity, 0.0f);
    // Past the end it stops at the end.
    router.Wheel(over, -10.0f, fit);
    step();
    // Ten notches back from 0.25 would be -2.25; the position is held at exactly 0.
    EXPECT_EQ(scroll.horizontalNormalizedPosition, 0.0f);
    // A press lets a held wheel go; while it lasts, and outside the view, the wheel does nothing.
    router.Press(over, fit);
    EXPECT_FALSE(scroll.dragging);
    // Had this counted, two notches would show as 0.5 at the end.
    router.Wheel(over, 2.0f, fit);
    step();
    router.Release(over, fit);
    // The view reaches from 510 to 1410, so y = 100 is below it.
    router.Wheel(Screen(540.0f, 100.0f), 2.0f, fit);
    step();
    EXPECT_EQ(scroll.horizontalNormalizedPosition, 0.0f);
    EXPECT_FALSE(scroll.dragging);
}

TEST_F(RouterTest, InAWideWindowAClickFindsTheButtonThroughTheLetterbox) {
    // Replaces the fixture's fit with a window that has bars at the sides.
    fit = CanvasFit::ForFramebuffer(1280, 720);
    int clicks = 0;
    Button(*canvas, "Settings", {-430.0f, 850.0f}, {140.0f, 140.0f}, &clicks);  // top left corner of the canvas
    PointerRouter router(*engine);
    // The button's centre: 540 - 430 across and 960 + 850 up.
    const Vector2 onButton = fit.ToFramebuffer({110.0f, 1810.0f});
    EXPECT_NEAR(onButton.x, 437.5f + 110.0f * 0.375f, 1e-3f);
    router.Press(onButton, fit);
    router.Release(onButton, fit);
    EXPECT_EQ(clicks, 1);
    // The same window position without letterboxing misses it.
    router.Press({110.0f * 0.375f, 1810.0f * 0.375f}, fit);
    // This point, x = 41.25, lies in the left bar, which is 437.5 wide, so it maps to a negative
    // canvas x.
    router.Release({110.0f * 0.375f, 1810.0f * 0.375f}, fit);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace RenderTest
