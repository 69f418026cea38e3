// What the renderer puts on screen, checked by pixels where it matters: the ball, its colours and
// window, the label and its colour tags, interface panels, the letterbox, models in the interface,
// clipping, fading, the skins and the fur's lean.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "tests/platform/LogSearch.h"

namespace RenderTest {
namespace {

using Platform::Color;

// Builds small scenes, renders them to a Picture and judges the result by pixel colours. A test
// adds a camera and its objects through the fixture, calls Render(), then compares means or counts
// of pixels with the background or with a known tint, within tolerances. Sample points come from
// WorldToPixel and WorldToPixels, so they follow the ball and the label. Objects stay in the scene
// between renders, so many tests change one property and render again to isolate its effect.
// LabelTest adds a text helper to this fixture, while SkinTest runs one body over a list of shader
// names.
class PixelTest : public RenderFixture {
protected:
    // The ball's surface between its window and its silhouette.
    Rgb BallSurface(const Picture& p) const {
        const Platform::Vector2 c = WorldToPixel({0, 0, 0});
        // The ball is kBallScale across, so its radius is half that. The ring from 0.72 to 0.92 of
        // it stays clear of the window in the middle and of the blended pixels at the outline.
        const float r = WorldToPixels(0.5f * kBallScale);
        return p.MeanInRing(c.x, c.y, 0.72f * r, 0.92f * r);
    }
    // Averages a disc six pixels in radius, so that one odd pixel can't decide a test.
    Rgb BallCentre(const Picture& p) const {
        const Platform::Vector2 c = WorldToPixel({0, 0, 0});
        return p.MeanInRing(c.x, c.y, 0.0f, 6.0f);
    }
};

// Channels are compared with each other, not with the exact material colour, because shading
// changes the brightness of the surface.
TEST_F(PixelTest, BallIsDrawnAtTheViewCentreInItsMaterialColour) {
    AddCamera();
    AddBall({0.85f, 0.15f, 0.1f, 1.0f});
    const Picture picture = Render();
    const Rgb surface = BallSurface(picture);
    EXPECT_GT(surface.r, surface.g + 0.15f);
    EXPECT_GT(surface.r, surface.b + 0.15f);
    // Around it the camera's background.
    EXPECT_LT(picture.At(5, 5).Distance(ToRgb(kBackground)), 0.03f);
    EXPECT_LT(picture.At(kWidth - 5, kHeight / 2).Distance(ToRgb(kBackground)), 0.03f);
}

TEST_F(PixelTest, AnotherMaterialColourChangesTheBallsPixels) {
    AddCamera();
    Ball ball = AddBall({0.85f, 0.15f, 0.1f, 1.0f});
    const Rgb red = BallSurface(Render());
    // Only the material list is replaced; the same ball is drawn again, so the second render has
    // to pick up the change.
    ball.mesh->materials = {MakeMaterial("default", {0.1f, 0.8f, 0.2f, 1.0f})};
    const Rgb green = BallSurface(Render());
    EXPECT_GT(green.g, green.r + 0.15f);
    EXPECT_GT(red.Distance(green), 0.5f);
}

TEST_F(PixelTest, TheTriangleShowsThroughTheBallsWindowOnlyWhileItFacesTheCamera) {
    AddCamera();
    Ball ball = AddBall({0.85f, 0.15f, 0.1f, 1.0f});
    const Rgb tint = ToRgb(ball.triangle->color);
    // The two limits leave a gap: under 0.35 from the tint counts as showing the triangle, over
    // 0.5 as hiding it. No single colour can pass both.
    EXPECT_LT(BallCentre(Render()).Distance(tint), 0.35f);
    // Turned half round, the window and the triangle are at the back: the skin covers the centre.
    ball.object->transform().localRotation = Platform::Quaternion::Euler(0.0f, 180.0f, 0.0f);
    const Rgb back = BallCentre(Render());
    EXPECT_GT(back.Distance(tint), 0.5f);
    // More red than blue means that the skin is what covers the centre, not merely something
    // unlike the triangle.
    EXPECT_GT(back.r, back.b);
}

TEST_F(PixelTest, ABallWithNothingInsideHasNoWindow) {
    AddCamera();
    AddBall({0.85f, 0.15f, 0.1f, 1.0f}, false);
    const Rgb centre = BallCentre(Render());
    EXPECT_GT(centre.r, 0.45f);
    EXPECT_GT(centre.r, centre.b + 0.2f);
}

TEST_F(PixelTest, AHiddenBallIsNotDrawn) {
    AddCamera();
    Ball ball = AddBall({0.85f, 0.15f, 0.1f, 1.0f}, false);
    ball.mesh->SetEnabled(false);
    // The child "Glass" has a renderer of its own, so both are switched off. The test relies on
    // AddBall making that child even when nothing is put inside.
    ball.object->transform().Find("Glass")->gameObject().GetComponent<Platform::MeshRenderer>()->SetEnabled(false);
    EXPECT_LT(BallSurface(Render()).Distance(ToRgb(kBackground)), 0.05f);
}

// A label on its own below the ball, so that only the text changes its pixels.
class LabelTest : public PixelTest {
protected:
    // The returned reference lets a test change the text between renders. The position and the
    // width of 5 are repeated as numbers in LabelPixels, so change them together.
    Platform::TextMesh& AddLabel(const std::string& text) {
        Platform::GameObject& object = Object("Label");
        object.transform().localPosition = {0.0f, -3.0f, 0.0f};
        auto& label = object.AddComponent<Platform::TextMesh>();
        label.text = text;
        label.fontSize = 0.8f;
        label.width = 5.0f;
        return label;
    }
    // Pixels of the label's box that stand out from the background.
    int LabelPixels(const Picture& p) const {
        const Platform::Vector2 c = WorldToPixel({0.0f, -3.0f, 0.0f});
        // 2.5 is half the label's width of 5; the box is one world unit high around the label's
        // centre.
        const int halfW = static_cast<int>(WorldToPixels(2.5f)), halfH = static_cast<int>(WorldToPixels(0.5f));
        return p.CountDifferent(static_cast<int>(c.x) - halfW, static_cast<int>(c.y) - halfH,
                                static_cast<int>(c.x) + halfW, static_cast<int>(c.y) + halfH, ToRgb(kBackground), 0.2f);
    }
};

TEST_F(LabelTest, ALabelsPixelsAppearWhereItIsAndNowhereElse) {
    AddCamera();
    AddLabel("Signs point to yes");
    const Picture picture = Render();
    EXPECT_GT(LabelPixels(picture), 300);
    // There is no ball in this scene, so the upper half must be pure background and the count can
    // be exactly zero.
    EXPECT_EQ(picture.CountDifferent(0, 0, kWidth, kHeight / 2, ToRgb(kBackground), 0.2f), 0);
}

TEST_F(LabelTest, AColourTagColoursTheTextAfterIt) {
    AddCamera();
    Platform::TextMesh& label = AddLabel("<color=#FF2020FF>WWWW");
    const Picture picture = Render();
    const Platform::Vector2 c = WorldToPixel({0.0f, -3.0f, 0.0f});
    // The brightest pixel of the word is red.
    Rgb brightest;
    // Glyph edges blend with the background, so the search takes the reddest pixel in a 300 by 80
    // window, which lies inside a stroke.
    for (int y = static_cast<int>(c.y) - 40; y < static_cast<int>(c.y) + 40; ++y)
        for (int x = static_cast<int>(c.x) - 150; x < static_cast<int>(c.x) + 150; ++x)
            if (picture.At(x, y).r > brightest.r) brightest = picture.At(x, y);
    EXPECT_GT(brightest.r, 0.9f);
    // The tag's green is 0x20, or 32/255, about 0.13. White text would pass the red check but fail
    // here.
    EXPECT_LT(brightest.g, 0.3f);
    (void)label;
}

TEST_F(LabelTest, ATagsAlphaHidesOrShowsTheText) {
    AddCamera();
    Platform::TextMesh& label = AddLabel("<color=#FFFFFF00>Signs point to yes");
    EXPECT_EQ(LabelPixels(Render()), 0);
    label.text = "<color=#FFFFFF80>Signs point to yes";
    const int half = LabelPixels(Render());
    label.text = "<color=#FFFFFFFF>Signs point to yes";
    const int full = LabelPixels(Render());
    EXPECT_GT(half, 100);
    // The count is of pixels past a threshold, not of brightness, so half-transparent text may
    // count as many pixels as opaque text. Hence "at least" and not "more".
    EXPECT_GE(full, half);
    // Half of the word hidden: fewer pixels than the whole.
    label.text = "Signs point<color=#FFFFFF00> to yes";
    const int partial = LabelPixels(Render());
    EXPECT_GT(partial, 100);
    // Ten of the fifteen letters stay visible, about two thirds, which falls below the limit of
    // three quarters.
    EXPECT_LT(partial, full * 3 / 4);
}

TEST_F(PixelTest, APanelOverTheGameCoversTheCentre) {
    AddCamera();
    AddBall({0.85f, 0.15f, 0.1f, 1.0f});
    Platform::GameObject& canvas = AddCanvas();
    const Color panel{0.2f, 0.7f, 0.3f, 1.0f};
    // At half size the panel leaves 25 pixels free at either side, (1080 - 980) / 2 / 2, so the
    // sample at (4, 4) is outside it.
    AddImage(canvas, "Panel", {}, {980.0f, 1500.0f}, "white", panel);
    const Picture picture = Render();
    EXPECT_LT(BallCentre(picture).Distance(ToRgb(panel)), 0.03f);
    EXPECT_LT(BallSurface(picture).Distance(ToRgb(panel)), 0.03f);
    // Outside the panel the world still shows.
    EXPECT_LT(picture.At(4, 4).Distance(ToRgb(kBackground)), 0.03f);
}

TEST_F(PixelTest, RoundedPanelsLeaveTheirCornersOpen) {
    AddCamera();
    Platform::GameObject& canvas = AddCanvas();
    AddImage(canvas, "Panel", {}, {1080.0f, 1920.0f}, "panel", {0.2f, 0.7f, 0.3f, 1.0f});
    const Picture picture = Render();
    EXPECT_LT(picture.At(1, 1).Distance(ToRgb(kBackground)), 0.05f);
    EXPECT_GT(picture.At(kWidth / 2, kHeight / 2).g, 0.5f);
}

TEST_F(PixelTest, AnUnknownSpriteIsReportedOnceAndDrawnRoundedWhileNoSpriteIsPlain) {
    AddCamera();
    Platform::GameObject& canvas = AddCanvas();
    Platform::GameObject& image = AddImage(canvas, "Image", {}, {1080.0f, 1920.0f}, "no-such-sprite", {0, 1, 0, 1});
    // This picture is dropped on purpose: with two frames drawn, a report made every frame would
    // be counted twice.
    Render();
    const Picture unknown = Render();
    EXPECT_GT(unknown.At(kWidth / 2, kHeight / 2).g, 0.95f);
    EXPECT_LT(unknown.At(1, 1).Distance(ToRgb(kBackground)), 0.05f);
    EXPECT_EQ(TestLog::Count(engine->log(), "no-such-sprite"), 1u);
    image.GetComponent<Platform::UIImage>()->sprite = "";
    // The corner that the rounded shape left open is now filled, which tells a plain rectangle
    // from a rounded one.
    EXPECT_GT(Render().At(1, 1).g, 0.95f);
}

TEST_F(PixelTest, ACanvasGroupFadesEverythingBelowIt) {
    AddCamera();
    Platform::GameObject& canvas = AddCanvas();
    canvas.AddComponent<Platform::CanvasGroup>().alpha = 0.5f;
    AddImage(canvas, "Panel", {}, {1080.0f, 1920.0f}, "white", {1.0f, 1.0f, 1.0f, 1.0f});
    const Rgb mid = Render().At(kWidth / 2, kHeight / 2);
    // White at alpha 0.5 over the background gives 0.5 * 1 + 0.5 * background. The group sits on
    // the canvas, the image on its child, so the alpha has to be passed down.
    EXPECT_NEAR(mid.g, 0.5f * (1.0f + kBackground.g), 0.03f);
}

TEST_F(PixelTest, TheCanvasKeepsItsAspectInAWideWindowAndTheWorldFillsIt) {
    // A fatal failure inside Start would only leave Start itself; this wrapper ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(Start(1280, 720));
    AddCamera();
    Platform::GameObject& canvas = AddCanvas();
    AddImage(canvas, "Full", {}, {1080.0f, 1920.0f}, "white", {1.0f, 1.0f, 1.0f, 1.0f});
    const Picture picture = Render();
    // 720 high: the canvas is 405 wide, centred.
    const int left = (1280 - 405) / 2;
    EXPECT_GT(picture.At(640, 360).r, 0.95f);
    // The width is 720 * 1080 / 1920 = 405, so left is 437 after integer division. Sampling at 441
    // and 433 leaves four pixels for rounding on either side of the edge.
    EXPECT_GT(picture.At(left + 4, 360).r, 0.95f);
    EXPECT_LT(picture.At(left - 4, 360).Distance(ToRgb(kBackground)), 0.03f);
    EXPECT_LT(picture.At(100, 360).Distance(ToRgb(kBackground)), 0.03f);
}

TEST_F(PixelTest, AModelInTheInterfaceIsSizedByItsScale) {
    AddCamera();
    Platform::GameObject& canvas = AddCanvas();
    Platform::GameObject& model = Object("BallMesh", &canvas);
    model.AddComponent<Platform::RectLayout>().size = {300.0f, 300.0f};
    model.transform().localScale = {400.0f, 400.0f, 400.0f};  // 400 canvas pixels across: 200 here
    model.AddComponent<Platform::MeshRenderer>().materials = {MakeMaterial("default", {0.1f, 0.3f, 0.9f, 1.0f})};
    const Picture picture = Render();
    // A diameter of 200 pixels is a radius of 100: the disc up to 80 is inside the model and the
    // ring from 110 to 140 is outside. Were the scale taken as picture pixels, the radius would be
    // 200 and the ring would be covered.
    const Rgb inside = picture.MeanInRing(kWidth / 2.0f, kHeight / 2.0f, 0.0f, 80.0f);
    EXPECT_GT(inside.b, inside.r + 0.2f);
    EXPECT_LT(picture.MeanInRing(kWidth / 2.0f, kHeight / 2.0f, 110.0f, 140.0f).Distance(ToRgb(kBackground)), 0.05f);
}

TEST_F(PixelTest, AScrollViewClipsItsContentAndSlidesIt) {
    AddCamera();
    Platform::GameObject& canvas = AddCanvas();
    // The view is 200 pixels wide on the picture, so it ends 100 from the centre and samples at
    // 120 are beyond it. The content is 800 canvas pixels wider than the view, which is the
    // distance it can slide.
    auto& scroll = AddScrollView(canvas, {400.0f, 400.0f}, {1200.0f, 400.0f});
    Platform::GameObject& content = *scroll.content;
    // Left half of the content red, right half green.
    AddImage(content, "Left", {-300.0f, 0.0f}, {600.0f, 400.0f}, "white", {1.0f, 0.0f, 0.0f, 1.0f});
    AddImage(content, "Right", {300.0f, 0.0f}, {600.0f, 400.0f}, "white", {0.0f, 1.0f, 0.0f, 1.0f});
    // Canvas pixels to picture pixels: half size.
    const int cx = kWidth / 2, cy = kHeight / 2;
    Picture picture = Render();
    EXPECT_GT(picture.At(cx, cy).r, 0.95f);                                   // position 0: the left end
    // Unclipped, this point would be red: it lies 240 canvas pixels right of the centre, where the
    // content is at -400 + 240 = -160, still in the left half.
    EXPECT_LT(picture.At(cx + 120, cy).Distance(ToRgb(kBackground)), 0.03f);  // beyond the view's edge
    EXPECT_LT(picture.At(cx, cy - 120).Distance(ToRgb(kBackground)), 0.03f);
    scroll.horizontalNormalizedPosition = 1.0f;
    picture = Render();
    // At position 1 the view shows the content from 200 to 600, so its centre is at 400, in the
    // green half.
    EXPECT_GT(picture.At(cx, cy).g, 0.95f);
    EXPECT_LT(picture.At(cx - 120, cy).Distance(ToRgb(kBackground)), 0.03f);
}

TEST_F(PixelTest, SwitchedOffInterfaceObjectsAndDisabledImagesAreNotDrawn) {
    AddCamera();
    Platform::GameObject& canvas = AddCanvas();
    Platform::GameObject& panel = AddImage(canvas, "Panel", {}, {1080.0f, 1920.0f}, "white", {1, 1, 1, 1});
    panel.SetActive(false);
    EXPECT_LT(Render().At(kWidth / 2, kHeight / 2).Distance(ToRgb(kBackground)), 0.03f);
    // The object is switched on again first, so that only the disabled image can account for the
    // empty picture.
    panel.SetActive(true);
    panel.GetComponent<Platform::UIImage>()->SetEnabled(false);
    EXPECT_LT(Render().At(kWidth / 2, kHeight / 2).Distance(ToRgb(kBackground)), 0.03f);
}

// Every skin draws a ball with no black specks (a NaN from a bad pow() shows as black on llvmpipe).
class SkinTest : public RenderFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(SkinTest, DrawsAWholeBallWithoutSpecks) {
    AddCamera();
    Platform::GameObject& ball = Object("Ball");
    ball.transform().localScale = {kBallScale, kBallScale, kBallScale};
    auto material = MakeMaterial(GetParam(), {0.8f, 0.35f, 0.2f, 1.0f});
    // The second colour and the gravity are set for all skins alike, so one body serves the whole
    // list.
    material->colors["_Color2"] = {0.2f, 0.5f, 0.9f, 1.0f};
    material->SetVector("_Gravity", {0.75f, -1.0f, 0.3f, 0.0f});
    ball.AddComponent<Platform::MeshRenderer>().materials = {material};
    const Picture picture = Render();
    const Platform::Vector2 c = WorldToPixel({0, 0, 0});
    // Stops at nine tenths of the radius, because pixels at the outline mix with the background
    // and would be miscounted.
    const float r = WorldToPixels(0.5f * kBallScale) * 0.9f;
    int black = 0, background = 0, total = 0;
    for (int y = static_cast<int>(c.y - r); y <= static_cast<int>(c.y + r); ++y)
        for (int x = static_cast<int>(c.x - r); x <= static_cast<int>(c.x + r); ++x) {
            // Half a pixel is added to measure from the pixel's centre; the square being scanned
            // is cut down to a disc.
            if (std::hypot(x + 0.5f - c.x, y + 0.5f - c.y) > r) continue;
            const Rgb p = picture.At(x, y);
            ++total;
            if (p.r + p.g + p.b < 0.01f) ++black;
            if (p.Distance(ToRgb(kBackground)) < 0.02f) ++background;
        }
    EXPECT_EQ(black, 0) << GetParam();
    // Up to one percent is tolerated, since a skin's pattern may come close to the background
    // colour in places; black pixels get no such allowance.
    EXPECT_LT(background, total / 100) << GetParam();
    // An unknown shader is drawn as the default one, so whole-looking pixels don't prove that the
    // skin itself ran. The log is checked too.
    EXPECT_EQ(engine->log().CountErrors(), 0u) << GetParam();
}

// Each name is passed to MakeMaterial as the shader and printed on failure. A new skin is covered
// only once its name is added here.
INSTANTIATE_TEST_SUITE_P(AllSkins, SkinTest,
                         ::testing::Values("default", "classic", "glossy", "knitted", "festive", "ornament", "sparkle",
                                           "hearts", "fur", "acid", "twotone", "toon", "pumpkin"));

TEST_F(PixelTest, AnUnknownShaderIsReportedOnceAndDrawnAsTheDefault) {
    AddCamera();
    Ball ball = AddBall({0.85f, 0.15f, 0.1f, 1.0f}, false);
    // Same colour and nothing inside, so the shader's name is the only difference between the two
    // pictures.
    const Picture reference = Render();
    ball.mesh->materials = {MakeMaterial("no-such-look", {0.85f, 0.15f, 0.1f, 1.0f})};
    const Picture unknown = Render();
    // One more frame with the same unknown shader, to show that the report isn't repeated.
    Render();
    EXPECT_LT(BallSurface(unknown).Distance(BallSurface(reference)), 0.01f);
    EXPECT_EQ(TestLog::Count(engine->log(), "no-such-look"), 1u);
}

TEST_F(PixelTest, FurLeansAlongTheMaterialsGravity) {
    AddCamera();
    Platform::GameObject& ball = Object("Ball");
    ball.transform().localScale = {kBallScale, kBallScale, kBallScale};
    auto material = MakeMaterial("fur", {0.9f, 0.8f, 0.6f, 1.0f});
    ball.AddComponent<Platform::MeshRenderer>().materials = {material};
    const Platform::Vector2 c = WorldToPixel({0, 0, 0});
    const float r = WorldToPixels(0.5f * kBallScale);
    // Fur pixels just beyond the surface, on the left and on the right of the ball.
    auto furBeyond = [&](const Picture& p, int side) {
        // side is +1 for right and -1 for left. The strip starts one pixel outside the bare ball,
        // is 12 pixels wide and runs half a radius up and down from the centre.
        const int x0 = static_cast<int>(c.x + side * (r + 1.0f));
        return side > 0 ? p.CountDifferent(x0, static_cast<int>(c.y - r / 2), x0 + 12, static_cast<int>(c.y + r / 2),
                                           ToRgb(kBackground), 0.1f)
                        : p.CountDifferent(x0 - 12, static_cast<int>(c.y - r / 2), x0, static_cast<int>(c.y + r / 2),
                                           ToRgb(kBackground), 0.1f);
    };
    // The ball holds this same material, so setting the vector is enough to change the next
    // render.
    material->SetVector("_Gravity", {1.5f, 0.0f, 0.0f, 0.0f});
    const Picture right = Render();
    material->SetVector("_Gravity", {-1.5f, 0.0f, 0.0f, 0.0f});
    const Picture left = Render();
    EXPECT_GT(furBeyond(right, +1), furBeyond(right, -1) + 20);
    // The mirrored check matters: fur that leaned right whatever the gravity would pass the first
    // comparison and fail this one.
    EXPECT_GT(furBeyond(left, -1), furBeyond(left, +1) + 20);
}

}  // namespace
}  // namespace RenderTest
