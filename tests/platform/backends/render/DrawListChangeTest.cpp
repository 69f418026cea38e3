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

}  // namespace
