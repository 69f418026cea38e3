// Drawing only what changes: through the frame step as the window backends run it, the app's game
// screen stops drawing once it has settled, draws its slow backdrop at a lower rate than its frames and
// not at all once the player has left it alone a while, and draws the frames of an answer's reveal; a
// new size, a lost picture and a skin that moves with time draw again.
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "app/SceneBuilder.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/Store.h"
#include "platform/Time.h"
#include "platform/backends/render/DrawListChange.h"
#include "platform/backends/shared/FrameStep.h"

namespace {

class DrawListChangeTest : public RenderTest::RenderFixture {
protected:
    // The game screen of a player past the first game (no tutorial, no rate prompt), past the
    // launch fade and the first reveal's settling.
    void LaunchApp(bool reducedMotion) {
        engine->store().SetInt("GameStartCount", 3);
        engine->store().SetString("RateUsStatus", "BannedToShow");
        engine->device().reducedMotion = reducedMotion;
        handles = Lumora::App::BuildScene(*engine, LUMORA_TEST_DATA);
        Platform::FrameHooks hooks;
        hooks.changed = [this](Platform::Engine& e) {
            return renderer->Prepare(e.scene(), static_cast<float>(e.time().time), kWidth, kHeight);
        };
        hooks.draw = [this](Platform::Engine&) {
            renderer->DrawPrepared();
            return true;
        };
        step = std::make_unique<Platform::FrameStep>(*engine, std::move(hooks));
        Drawn(180);
    }
    // How many of the next `frames` frames drew a picture.
    int Drawn(int frames) {
        int drawn = 0;
        for (int i = 0; i < frames; ++i)
            if (step->Run(1.0f / 60.0f).drawn) ++drawn;
        return drawn;
    }
    void Tap() {
        const auto* camera = engine->scene().mainCamera();
        const auto at = camera->WorldToScreenPoint(handles.ball->transform().position());
        engine->input().QueuePointerDown({at.x, at.y});
        engine->input().QueuePointerUp({at.x, at.y});
    }

    Lumora::App::SceneHandles handles;
    std::unique_ptr<Platform::FrameStep> step;
};

TEST_F(DrawListChangeTest, AnIdleGameScreenWithoutAmbientMotionDrawsNothingOnceSettled) {
    LaunchApp(true);
    EXPECT_EQ(Drawn(300), 0);
}

TEST_F(DrawListChangeTest, TheBackdropsSlowWobbleIsDrawnLessOftenThanTheFramesRun) {
    LaunchApp(false);
    const int drawn = Drawn(600);
    RecordProperty("drawn", drawn);
    EXPECT_GT(drawn, 0) << "the stars move, so some frames show it";
    EXPECT_LT(drawn, 300) << "a slow wobble needs fewer pictures than the frames run";
}

TEST_F(DrawListChangeTest, LeftAloneTheWobbleRestsAndTheScreenDrawsNothingUntilThePlayerIsBack) {
    LaunchApp(false);
    Drawn(600);
    EXPECT_EQ(Drawn(600), 0) << "ten seconds left alone: the stars rest";
    // A pointer moved over the window, a key or a shake wakes them, where they stopped.
    engine->input().QueuePointerMove({10.0f, 10.0f}, {0.0f, 0.0f});
    EXPECT_GT(Drawn(300), 0);
    Drawn(600);
    ASSERT_EQ(Drawn(60), 0);
    engine->input().SetAcceleration({0.3f, 0.0f, -1.0f});
    EXPECT_GT(Drawn(300), 0) << "a hand on the phone";
}

TEST_F(DrawListChangeTest, AnAskIsDrawnWhileTheTriangleDivesAndTheScreenIsStillAfterIt) {
    LaunchApp(true);
    Tap();
    // The dive eases in and out: a frame at either end may move nothing by a whole pixel.
    EXPECT_GE(Drawn(30), 25);
    // Once the new answer is whole, the screen is still again.
    Drawn(240);
    EXPECT_EQ(Drawn(60), 0);
}

TEST_F(DrawListChangeTest, ANewSizeOrALostPictureDrawsAgain) {
    LaunchApp(true);
    const Platform::Scene& scene = engine->scene();
    const float time = static_cast<float>(engine->time().time);
    EXPECT_FALSE(renderer->Prepare(scene, time, kWidth, kHeight));
    EXPECT_TRUE(renderer->Prepare(scene, time, kWidth, kHeight + 1)) << "a resized framebuffer";
    EXPECT_FALSE(renderer->Prepare(scene, time, kWidth, kHeight));
    renderer->Invalidate();
    EXPECT_TRUE(renderer->Prepare(scene, time, kWidth, kHeight)) << "after the picture was lost";
    renderer->DrawPrepared();
    EXPECT_FALSE(renderer->Prepare(scene, time, kWidth, kHeight));
}

TEST_F(DrawListChangeTest, OnlySkinsThatMoveWithTimeDrawAsTimePasses) {
    struct Case {
        const char* shader;
        bool moves;
    };
    for (const Case& c : std::vector<Case>{{"glossy", false}, {"sparkle", true}, {"acid", true}, {"fur", false}}) {
        Start(kWidth, kHeight);
        AddCamera();
        AddBall({0.4f, 0.5f, 0.9f, 1.0f}).mesh->materials[0]->shader = c.shader;
        const Platform::Scene& scene = engine->scene();
        renderer->Prepare(scene, 1.0f, kWidth, kHeight);
        renderer->DrawPrepared();
        EXPECT_FALSE(renderer->Prepare(scene, 1.0f, kWidth, kHeight)) << c.shader << " at the same time";
        EXPECT_EQ(renderer->Prepare(scene, 1.5f, kWidth, kHeight), c.moves) << c.shader << " half a second later";
    }
}

// A world quad `size` units square at `at`, turned `degrees` about its centre, seen by a camera ten
// units tall on a 360x720 framebuffer: 72 pixels a unit.
Platform::Render::DrawList QuadSeen(float size, float degrees, Platform::Vector3 at) {
    using Platform::Render::Matrix4;
    Platform::Render::DrawList list;
    list.hasCamera = true;
    list.viewProjection = Matrix4::Orthographic(-2.5f, 2.5f, -5.0f, 5.0f, 0.3f, 100.0f);
    list.fit = Platform::Render::CanvasFit::ForFramebuffer(360, 720);
    Platform::Render::DrawItem item;
    item.kind = Platform::Render::DrawKind::Quad;
    item.model = Matrix4::TRS(at, Platform::Quaternion::Euler(0.0f, 0.0f, degrees), {size, size, 1.0f});
    list.transparent.push_back(item);
    return list;
}

TEST(DrawListMovementTest, AQuadCountsOnlyTheMovementOfWhatIsOnTheFramebuffer) {
    struct Case {
        const char* what;
        float size, degrees;
        Platform::Vector3 from, to;
        bool differs;
    };
    // The window's corner is 5.6 units (403 px) from the centre; a 24-unit backdrop's corners are 17.
    const std::vector<Case> cases{
        {"a backdrop turned 0.1 degrees: its corners move 1.5 px, what is seen 0.6 px", 24, 0.1f, {}, {}, false},
        {"a backdrop turned 0.3 degrees: what is seen moves 1.9 px", 24, 0.3f, {}, {}, true},
        {"a small quad turned 0.3 degrees: 0.4 px", 2, 0.3f, {}, {}, false},
        {"a small quad turned 1 degree: 1.3 px", 2, 1.0f, {}, {}, true},
        {"a small quad moved wholly off the window", 2, 0, {}, {10, 0, 0}, true},
        {"a small quad moved onto the window", 2, 0, {10, 0, 0}, {}, true},
        {"a quad off the window moved further off", 2, 0, {10, 0, 0}, {12, 0, 0}, false},
        {"a backdrop moved by half a pixel", 24, 0, {}, {0.5f / 72.0f, 0, 0}, false},
        {"a backdrop moved by two pixels", 24, 0, {}, {2.0f / 72.0f, 0, 0}, true},
    };
    for (const Case& c : cases) {
        const auto shown = QuadSeen(c.size, 0.0f, c.from), next = QuadSeen(c.size, c.degrees, c.to);
        EXPECT_EQ(Platform::Render::VisiblyDiffers(shown, 360, 720, next, 360, 720), c.differs) << c.what;
    }
}

}  // namespace
