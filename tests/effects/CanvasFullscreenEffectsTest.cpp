// The full-screen overlay follows its opacity value only when it changes, and is switched off at 0.
#include <gtest/gtest.h>

#include <memory>

#include "effects/CanvasFullscreenEffects.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "platform/backends/headless/HeadlessBackend.h"

namespace {

using Platform::Color;

constexpr float kFrame = 1.0f / 60.0f;

// The overlay is a child of the canvas that carries the effects component, and the reference
// between them is set by hand, as a scene would do it.
class CanvasFullscreenEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Headless::Options options;
        options.dataFolder = LUMORA_TEST_DATA;
        engine = Platform::Headless::CreateEngine(options);
        auto& canvas = engine->scene().CreateObject("Canvas");
        overlay = &engine->scene().CreateObject("FadeInOut", &canvas).AddComponent<Platform::UIImage>();
        // Red, green and blue all differ, so a write that touches anything besides alpha shows up
        // in the comparisons.
        overlay->color = {0.1f, 0.2f, 0.3f, 1.0f};
        effects = &canvas.AddComponent<CanvasFullscreenEffects>();
        effects->fadeInOut = overlay;
    }
    void TearDown() override { engine.reset(); }

    std::unique_ptr<Platform::Engine> engine;
    Platform::UIImage* overlay = nullptr;
    CanvasFullscreenEffects* effects = nullptr;
};

TEST_F(CanvasFullscreenEffectsTest, StartingAtZeroLeavesTheOverlayAsTheSceneSetIt) {
    engine->Step(kFrame);
    engine->Step(kFrame);
    // The value is 0 from the start, which counts as no change. The overlay therefore stays on
    // with alpha 1, although a later change to 0 would switch it off.
    EXPECT_TRUE(overlay->enabled());
    EXPECT_EQ(overlay->color, (Color{0.1f, 0.2f, 0.3f, 1.0f}));
}

TEST_F(CanvasFullscreenEffectsTest, ZeroSwitchesTheOverlayOffAndAnyOtherValueBackOnWithThatAlpha) {
    effects->fadeInOutAlpha = 0.5f;
    engine->Step(kFrame);
    EXPECT_TRUE(overlay->enabled());
    EXPECT_EQ(overlay->color, (Color{0.1f, 0.2f, 0.3f, 0.5f}));

    effects->fadeInOutAlpha = 0.0f;
    engine->Step(kFrame);
    EXPECT_FALSE(overlay->enabled());
    // Going to 0 switches the overlay off but leaves its alpha at the last non-zero value, 0.5.
    EXPECT_EQ(overlay->color, (Color{0.1f, 0.2f, 0.3f, 0.5f}));

    effects->fadeInOutAlpha = 0.25f;
    engine->Step(kFrame);
    EXPECT_TRUE(overlay->enabled());
    EXPECT_EQ(overlay->color, (Color{0.1f, 0.2f, 0.3f, 0.25f}));
}

TEST_F(CanvasFullscreenEffectsTest, AnUnchangedValueTouchesNothing) {
    effects->fadeInOutAlpha = 0.5f;
    engine->Step(kFrame);
    // These edits from outside must survive the next frame; a component that rewrote its value
    // each frame would undo them.
    overlay->color = {0.9f, 0.9f, 0.9f, 0.9f};
    overlay->SetEnabled(false);
    engine->Step(kFrame);
    EXPECT_FALSE(overlay->enabled());
    EXPECT_EQ(overlay->color, (Color{0.9f, 0.9f, 0.9f, 0.9f}));
}

TEST_F(CanvasFullscreenEffectsTest, WithoutAnOverlayTheValueIsStillTakenOver) {
    effects->fadeInOut = nullptr;
    effects->fadeInOutAlpha = 0.75f;
    engine->Step(kFrame);
    // This field remembers the last value taken over, and it is what the next frame compares with
    // to detect a change.
    EXPECT_EQ(effects->_fadeInOutAlpha, 0.75f);
    // Set later, the overlay waits for the next change.
    effects->fadeInOut = overlay;
    engine->Step(kFrame);
    // Still the alpha from SetUp: 0.75 was taken over while there was no overlay, so it no longer
    // counts as a change.
    EXPECT_EQ(overlay->color.a, 1.0f);
    effects->fadeInOutAlpha = 0.5f;
    engine->Step(kFrame);
    // 0.5 differs from the remembered 0.75, so this time it reaches the overlay.
    EXPECT_EQ(overlay->color.a, 0.5f);
}

}  // namespace
