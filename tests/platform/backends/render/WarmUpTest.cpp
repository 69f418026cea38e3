// The renderer's warm-up draws every program ahead of the frames that need it: it must leave no mark
// on the picture and no state behind, whether it runs at once or spread over frames.
#include <GLES3/gl3.h>

#include "RenderFixture.h"

namespace RenderTest {
namespace {

class WarmUpTest : public RenderFixture {
protected:
    // The game's look in brief: a ball behind its glass holding a triangle, and interface pictures and
    // text over it, so that every pass draws.
    void BuildScene(const std::string& answer = "Yes") {
        AddCamera();
        Ball ball = AddBall({0.8f, 0.2f, 0.3f, 1.0f});
        ball.label->text = answer;
        Platform::GameObject& canvas = AddCanvas();
        AddImage(canvas, "Bar", {0.0f, 860.0f}, {1080.0f, 200.0f}, "", {0.2f, 0.3f, 0.9f, 1.0f});
        AddImage(canvas, "Corner", {-500.0f, -920.0f}, {80.0f, 80.0f}, "panel", {1.0f, 1.0f, 1.0f, 1.0f});
        Platform::GameObject& label = Object("Caption", &canvas);
        label.AddComponent<Platform::RectLayout>().size = {600.0f, 120.0f};
        label.AddComponent<Platform::UIText>().text = "Ask a question";
    }
    static int Differences(const Picture& a, const Picture& b) {
        int n = 0;
        for (std::size_t i = 0; i < a.rgba.size(); ++i)
            if (std::abs(a.rgba[i] - b.rgba[i]) > 1) ++n;
        return n;
    }
};

TEST_F(WarmUpTest, APrewarmedFrameAndAWarmedUpSeriesLookLikeColdOnes) {
    BuildScene();
    const Picture cold = Render();
    // A fresh renderer in the same context, warmed at once: every program drawn in every state, into
    // the corner pixel of the framebuffer that the frame clears.
    renderer = std::make_unique<Platform::Render::Renderer>();
    std::string error;
    ASSERT_TRUE(renderer->Initialize({}, &error)) << error;
    context->Bind();
    renderer->Prewarm();
    EXPECT_TRUE(renderer->warmedUp());
    const Picture prewarmed = Render();
    EXPECT_EQ(Differences(cold, prewarmed), 0);

    // And spread over frames: each frame after the first begins with one of its draws, until all is done.
    renderer = std::make_unique<Platform::Render::Renderer>();
    ASSERT_TRUE(renderer->Initialize({}, &error)) << error;
    renderer->StartWarmUp();
    EXPECT_FALSE(renderer->warmedUp());
    int frames = 0;
    for (; frames < 100 && !renderer->warmedUp(); ++frames) {
        const Picture during = Render();
        ASSERT_EQ(Differences(cold, during), 0) << "frame " << frames;
    }
    EXPECT_TRUE(renderer->warmedUp()) << "still warming after " << frames << " frames";
    EXPECT_GT(frames, 1) << "the first frame is drawn without the warm-up";

    // As a browser does it: programs built when first drawn, and a still screen drawn once. The warm-up
    // goes on aside, frame by frame (each build a step of its own where the driver cannot say when it
    // is done), never touching the picture on screen.
    renderer = std::make_unique<Platform::Render::Renderer>();
    Platform::Render::RendererOptions options;
    options.programsWhenDrawn = true;
    ASSERT_TRUE(renderer->Initialize(options, &error)) << error;
    renderer->StartWarmUp();
    const Picture first = Render();
    ASSERT_EQ(Differences(cold, first), 0);
    context->Bind();
    frames = 0;
    // Each draw waits for the driver to finish the one before, as a browser's GPU process does by a
    // later frame.
    for (; frames < 400 && !renderer->warmedUp(); ++frames) {
        renderer->WarmUpAside();
        glFinish();
    }
    context->Bind();
    EXPECT_TRUE(renderer->warmedUp()) << "still warming after " << frames << " frames aside";
    const Picture unchanged{context->width(), context->height(), context->Read()};
    EXPECT_EQ(Differences(first, unchanged), 0) << "the warm-up aside left the picture alone";
}

// Where the warm-up goes aside, a drawn frame would make the browser's read of the canvas wait for the
// driver to finish a warm-up draw: drawn frames leave it to the frames between them, unless the screen
// draws without a pause (a skin that moves with time), when they take it on so that it still ends.
TEST_F(WarmUpTest, DrawnFramesLeaveAnAsideWarmUpToTheFramesBetweenThemUntilTheScreenNeverPauses) {
    BuildScene();
    std::string error;
    ASSERT_TRUE(renderer->Initialize({}, &error)) << error;
    renderer->StartWarmUp();
    Render();
    context->Bind();
    renderer->WarmUpAside();
    glFinish();
    ASSERT_FALSE(renderer->warmedUp());
    int frames = 0;
    for (; frames < 100; ++frames) Render();
    EXPECT_FALSE(renderer->warmedUp()) << "a hundred drawn frames in a row took the warm-up on";
    for (; frames < 400 && !renderer->warmedUp(); ++frames) {
        Render();
        glFinish();
    }
    EXPECT_TRUE(renderer->warmedUp()) << "still warming after " << frames << " drawn frames";
}

// As a browser draws: a frame that needs programs not yet built is held while they are built and
// the whole frame is drawn aside, one step a frame, leaving the picture on screen alone; then it draws
// what a cold renderer draws without holding again. Programs the warm-up drew one by one still hold
// the first frame that draws them, as the driver may make them again for that frame's states.
TEST_F(WarmUpTest, AFrameHeldForItsBuildsDrawsTheSamePictureOnceTheyAreReady) {
    BuildScene();
    const Picture cold = Render();
    Platform::Render::RendererOptions options;
    options.programsWhenDrawn = true;
    std::string error;
    const float time = static_cast<float>(engine->time().time);
    // How many calls the prepared frame is held for, with every program warmed up first or none.
    auto holdOfAFreshRenderer = [&](bool warmedFirst) {
        renderer = std::make_unique<Platform::Render::Renderer>();
        EXPECT_TRUE(renderer->Initialize(options, &error)) << error;
        context->Bind();
        if (warmedFirst) {
            renderer->Prewarm();
            EXPECT_TRUE(renderer->warmedUp());
        }
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        const std::vector<std::uint8_t> before = context->Read();
        EXPECT_TRUE(renderer->Prepare(engine->scene(), time, context->width(), context->height()));
        int held = 0;
        for (; held < 200 && !renderer->ReadyForPrepared(); ++held) glFinish();
        EXPECT_LT(held, 200) << "the frame was never ready";
        context->Bind();
        EXPECT_TRUE(context->Read() == before) << "holding the frame drew on the picture on screen";
        return held;
    };
    EXPECT_GE(holdOfAFreshRenderer(true), 1) << "programs drawn only by the warm-up let the frame through";
    EXPECT_GE(holdOfAFreshRenderer(false), 1) << "the frame's programs had not been drawn before it";
    renderer->DrawPrepared();
    const Picture shown{context->width(), context->height(), context->Read()};
    EXPECT_EQ(Differences(cold, shown), 0);
    ASSERT_FALSE(renderer->Prepare(engine->scene(), time, context->width(), context->height()));
    ASSERT_TRUE(renderer->Prepare(engine->scene(), time, context->width(), context->height() - 2));
    EXPECT_TRUE(renderer->ReadyForPrepared()) << "a frame of the same programs is held again";
}

// As a browser starts: the renderer first, with blank atlases, and its stand-in frame drawn aside
// while the page makes the real ones. A first frame of the kinds the stand-in drew (a screen opening
// without an answer on the ball) is then not held, and it draws with the atlases taken later what a
// renderer that had them from the start draws. The stand-in never touches the picture on screen.
TEST_F(WarmUpTest, AStandInDrawnBeforeTheAtlasesLetsAFirstFrameOfItsKindsThroughAtOnce) {
    BuildScene("");
    const Picture cold = Render();
    renderer = std::make_unique<Platform::Render::Renderer>();
    Platform::Render::RendererOptions options;
    options.programsWhenDrawn = true;
    options.atlasesLater = true;
    std::string error;
    ASSERT_TRUE(renderer->Initialize(options, &error)) << error;
    context->Bind();
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const std::vector<std::uint8_t> before = context->Read();
    int calls = 0;
    using StandIn = Platform::Render::Renderer::StandIn;
    for (; calls < 200 && renderer->DrawStandIn() != StandIn::Drawn; ++calls) glFinish();
    ASSERT_LT(calls, 200) << "the stand-in was never drawn";
    renderer->TakeAtlases();
    glFinish();
    context->Bind();
    EXPECT_TRUE(context->Read() == before) << "the stand-in drew on the picture on screen";

    const float time = static_cast<float>(engine->time().time);
    ASSERT_TRUE(renderer->Prepare(engine->scene(), time, context->width(), context->height()));
    EXPECT_TRUE(renderer->ReadyForPrepared()) << "a frame of the stand-in's kinds was held";
    renderer->DrawPrepared();
    const Picture shown{context->width(), context->height(), context->Read()};
    EXPECT_EQ(Differences(cold, shown), 0);

    // An answer on the ball is a kind the stand-in leaves out: that frame is held for it, as before.
    renderer = std::make_unique<Platform::Render::Renderer>();
    ASSERT_TRUE(renderer->Initialize(options, &error)) << error;
    for (calls = 0; calls < 200 && renderer->DrawStandIn() != StandIn::Drawn; ++calls) glFinish();
    renderer->TakeAtlases();
    glFinish();
    engine->scene().Find("Answer")->GetComponent<Platform::TextMesh>()->text = "Yes";
    ASSERT_TRUE(renderer->Prepare(engine->scene(), time, context->width(), context->height()));
    EXPECT_FALSE(renderer->ReadyForPrepared()) << "a frame with a kind the stand-in left out went through";
}

}  // namespace
}  // namespace RenderTest
