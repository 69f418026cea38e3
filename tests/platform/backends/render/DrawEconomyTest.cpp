// What the renderer leaves out to draw less must not show: fur shells on their coarse sphere (without
// the triangles behind a ball's window) against the same coat on the surface's fine sphere, a clipped
// interface ball that is skipped only when no pixel of it, fur and lean included, could show, and the
// world left out behind an opaque interface picture only where all of it lies behind, and a flat colour
// over the whole picture laid on as the colours are written instead of blended over them.
#include <algorithm>

#include "RenderFixture.h"

namespace RenderTest {
namespace {

class DrawEconomyTest : public RenderFixture {
protected:
    // The renderer that draws every shell on the fine sphere: the picture the economies are held to.
    Picture RenderFine() {
        auto cheap = std::move(renderer);
        renderer = std::make_unique<Platform::Render::Renderer>();
        Platform::Render::RendererOptions options;
        options.shellsOnSurfaceSphere = true;
        std::string error;
        EXPECT_TRUE(renderer->Initialize(options, &error)) << error;
        const Picture fine = RenderThisFrame();
        renderer = std::move(cheap);
        return fine;
    }

    struct Likeness {
        float meanLevel = 0.0f;   // difference of the box's mean colours, channels summed
        float worstBlock = 0.0f;  // the same over the 8x8 blocks, the worst of them
    };
    static Likeness Compare(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
        Likeness l;
        l.meanLevel = a.MeanInBox(x0, y0, x1, y1).Distance(b.MeanInBox(x0, y0, x1, y1));
        for (int y = y0; y < y1; y += 8)
            for (int x = x0; x < x1; x += 8)
                l.worstBlock =
                    std::max(l.worstBlock, a.MeanInBox(x, y, x + 8, y + 8).Distance(b.MeanInBox(x, y, x + 8, y + 8)));
        return l;
    }
};

TEST_F(DrawEconomyTest, CoarseShellsGiveTheCoatOfFineOnes) {
    struct Case {
        const char* name;
        bool card;  // a shop card's ball on the interface, else the game's ball behind its glass with a window
        float gravityX;
    };
    const Case cases[] = {{"game ball", false, 0.0f}, {"game ball leaning", false, 1.5f}, {"card ball", true, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(kWidth, kHeight);
        AddCamera();
        auto fur = MakeMaterial("fur", {0.62f, 0.42f, 0.25f, 1.0f});
        fur->SetVector("_Gravity", {c.gravityX, -0.4f, 0.0f, 0.0f});
        float radius = 0.0f;
        if (c.card) {
            Platform::GameObject& canvas = AddCanvas();
            Platform::GameObject& card = Object("BallMesh", &canvas);
            card.AddComponent<Platform::RectLayout>().size = {340.0f, 340.0f};
            card.transform().localScale = {340.0f, 340.0f, 340.0f};  // 170 picture pixels across, as on a card
            card.AddComponent<Platform::MeshRenderer>().materials = {fur};
            radius = 85.0f;
        } else {
            Ball ball = AddBall({});
            ball.mesh->materials = {fur};
            ball.label->text = "Yes";
            radius = WorldToPixels(0.5f * kBallScale);
        }
        const Picture cheap = Render();
        const Picture fine = RenderFine();
        const int r = static_cast<int>(radius * 1.2f);
        const Likeness l = Compare(cheap, fine, kWidth / 2 - r, kHeight / 2 - r, kWidth / 2 + r, kHeight / 2 + r);
        EXPECT_LT(l.meanLevel, 0.01f);
        EXPECT_LT(l.worstBlock, 0.15f);
    }
}

TEST_F(DrawEconomyTest, AClippedBallIsDrawnWhereverItsFurReachesIntoTheClip) {
    AddCamera();
    Platform::GameObject& canvas = AddCanvas();
    Platform::GameObject& content = *AddScrollView(canvas, {400.0f, 400.0f}, {400.0f, 400.0f}).content;
    // A ball 200 canvas pixels across whose sphere and upright fur end beyond the view's right edge
    // (x = 200), while its fur, leaning left, reaches into the view.
    Platform::GameObject& ball = Object("BallMesh", &content);
    auto& layout = ball.AddComponent<Platform::RectLayout>();
    layout.offset = {310.0f, 0.0f};
    layout.size = {200.0f, 200.0f};
    ball.transform().localScale = {200.0f, 200.0f, 200.0f};
    auto fur = MakeMaterial("fur", {0.95f, 0.9f, 0.8f, 1.0f});
    ball.AddComponent<Platform::MeshRenderer>().materials = {fur};
    // Picture pixels: half the canvas's. The strip just inside the view's right edge.
    const int edge = kWidth / 2 + 100;
    auto inside = [&](const Picture& p) {
        return p.CountDifferent(edge - 5, kHeight / 2 - 40, edge, kHeight / 2 + 40, ToRgb(kBackground), 0.1f);
    };
    const Picture upright = Render();
    EXPECT_EQ(inside(upright), 0);
    fur->SetVector("_Gravity", {-8.0f, 0.0f, 0.0f, 0.0f});
    const Picture leaning = Render();
    // Only the thin tips of the strands reach that far: a sparse scatter of pixels, none if it were left out.
    EXPECT_GT(inside(leaning), 10);
    // Nothing of it beyond the view.
    EXPECT_EQ(leaning.CountDifferent(edge + 1, 0, kWidth, kHeight, ToRgb(kBackground), 0.03f), 0);
}

TEST_F(DrawEconomyTest, TheWorldBehindAnOpaquePictureIsLeftOutOnlyWhereNoneOfItWouldShow) {
    // Canvas pixels from the centre; the fixture's world unit is 192 of them, its framebuffer half as many.
    struct Case {
        const char* name;
        const char* sprite;
        float alpha;
        float ballX, ballY, ballRadius;
        bool shows;
    };
    const Case cases[] = {
        {"inside a panel", "panel", 1.0f, 0.0f, 0.0f, 100.0f, false},
        {"across a rectangle's edge", "white", 1.0f, 260.0f, 0.0f, 60.0f, true},
        {"in a panel's rounded corner", "panel", 1.0f, -272.0f, 272.0f, 20.0f, true},
        {"inside a panel not quite opaque", "panel", 0.98f, 0.0f, 0.0f, 100.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(kWidth, kHeight);
        AddCamera();
        Platform::GameObject& ball = Object("Ball");
        ball.transform().localPosition = {c.ballX / 192.0f, c.ballY / 192.0f, 0.0f};
        const float scale = 2.0f * c.ballRadius / 192.0f;
        ball.transform().localScale = {scale, scale, scale};
        ball.AddComponent<Platform::MeshRenderer>().materials = {MakeMaterial("default", {1.0f, 0.9f, 0.2f, 1.0f})};
        Platform::GameObject& canvas = AddCanvas();
        // 600 canvas pixels square, drawn at twice its size so that a panel's corners are round enough
        // (112 pixels) to hold a small ball.
        AddImage(canvas, "Panel", {}, {300.0f, 300.0f}, c.sprite, {0.1f, 0.1f, 0.3f, c.alpha}).transform().localScale =
            {2.0f, 2.0f, 1.0f};
        const Picture with = Render();
        ball.SetActive(false);
        const Picture without = Render();
        int differ = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) differ += with.At(x, y).Distance(without.At(x, y)) > 0.01f;
        if (c.shows)
            EXPECT_GT(differ, 10);
        else
            EXPECT_EQ(differ, 0);
    }
}

TEST_F(DrawEconomyTest, AFlatColourOverTheWholePictureIsLaidOnAsItsBlendWouldBe) {
    struct Case {
        const char* name;
        Platform::Color colour;
        Platform::Vector2 size;  // on the 1080x1920 canvas
        bool washes;
    };
    const Case cases[] = {
        {"a fade to black", {0.0f, 0.0f, 0.0f, 0.6f}, {1080.0f, 1920.0f}, true},
        {"a light veil", {0.9f, 0.85f, 1.0f, 0.35f}, {1080.0f, 1920.0f}, true},
        {"beyond the picture", {0.2f, 0.0f, 0.1f, 0.5f}, {1400.0f, 2400.0f}, true},
        {"over half of it", {0.0f, 0.0f, 0.0f, 0.6f}, {540.0f, 1920.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(kWidth, kHeight);
        AddCamera();
        Ball ball = AddBall({0.3f, 0.2f, 0.5f, 1.0f});
        ball.label->text = "Yes";
        // Without the glass, whose highlight saturates the picture: there the wash, made before the
        // framebuffer clips the light, keeps the highlight a little brighter than the blend would.
        ball.object->transform().Find("Glass")->gameObject().SetActive(false);
        Platform::GameObject& canvas = AddCanvas();
        AddImage(canvas, "Panel", {0.0f, -500.0f}, {700.0f, 400.0f}, "panel", {0.8f, 0.8f, 0.9f, 0.7f});
        AddImage(canvas, "Overlay", {}, c.size, "white", c.colour);
        const Picture laidOn = Render();
        EXPECT_EQ(renderer->washedLastFrame(), c.washes);
        // Anything after it, even all but unseen, makes the overlay an ordinary picture, blended over the rest.
        AddImage(canvas, "After", {}, {10.0f, 10.0f}, "white", {1.0f, 1.0f, 1.0f, 0.003f});
        const Picture blended = RenderThisFrame();
        EXPECT_FALSE(renderer->washedLastFrame());
        // The blended rectangle's smoothed edge leaves the outermost pixels a little lighter.
        int differ = 0;
        for (int y = 2; y < kHeight - 2; ++y)
            for (int x = 2; x < kWidth - 2; ++x) differ += laidOn.At(x, y).Distance(blended.At(x, y)) > 4.0f / 255.0f;
        EXPECT_EQ(differ, 0);
    }
}

}  // namespace
}  // namespace RenderTest
