// Play-area layout: the fitted rectangle, the anchor and the ball's scale for several views; what each
// gameplay state switches on or off.
#include "gameplay/GamePlayManager.h"

#include <string>

#include "core/GameManager.h"
#include "gameplay/InputManager.h"
#include "platform/GameObject.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "tests/core/CoreFixtures.h"

namespace {

using OrvaneGames::Lumora::GamePlayManager;

// Builds a camera, an anchor and a play-area object around a GamePlayManager and checks what
// StartANewGame() and the state changes do to them. The view's size in world units follows from
// the pixel size and the camera's orthographic size, so a test picks a layout through the
// arguments of Build(). Tests may call Build() repeatedly; each call makes a new engine and points
// anchor and gameplay at its objects.
class GamePlayLayoutTest : public LumoraTest::EngineTest {
protected:
    GamePlayManager& Build(int width, int height, float orthographicSize, Platform::Vector3 cameraAt = {}) {
        Platform::Headless::Options options;
        options.width = width;
        options.height = height;
        MakeEngine(options);
        auto& scene = engine->scene();
        Platform::GameObject& cam = scene.CreateObject("Camera");
        cam.transform().localPosition = cameraAt;
        cam.AddComponent<Platform::Camera>().orthographicSize = orthographicSize;
        Platform::GameObject& root = scene.CreateObject("Manager");
        anchor = &scene.CreateObject("Anchor").transform();
        gameplay = &scene.CreateObject("Gameplay");
        auto& manager = root.AddComponent<GamePlayManager>();
        // Both references are set before the caller starts a game, since StartANewGame() moves the
        // anchor and switches the play area on.
        manager.backgroundAnchor = anchor;
        manager.gameplayObj = gameplay;
        return manager;
    }
    Platform::Transform* anchor = nullptr;
    Platform::GameObject* gameplay = nullptr;
};

// The view is 2 * size high, here 10, and 1080x1920 makes it 10 * 1080 / 1920 = 5.625 wide. The
// rectangle is a square as large as fits, and the play area takes 0.8 of its side: 0.8 * 5.625 =
// 4.5. That leaves a gap of 1.125, of which ratioGapTopBot is the share above the play area. The
// anchor thus sits at (0.5 - ratio) * 1.125, which is 0.5625 for a ratio of 0.
TEST_F(GamePlayLayoutTest, FitsThePlayAreaIntoTheView) {
    struct Case {
        int width, height;
        float size, ratioGapTopBot;
        float rectW, rectH, playW, playH, anchorY;
    };
    const Case cases[] = {
        // Portrait 9:16, size 5: the rectangle is as wide as the view.
        {1080, 1920, 5.0f, 0.5f, 5.625f, 5.625f, 4.5f, 4.5f, 0.0f},
        // Landscape wider than needed: full height, the play area 0.8 H.
        {1920, 1080, 5.0f, 0.5f, 10.0f, 10.0f, 8.0f, 8.0f, 0.0f},
        // Exactly the needed width takes the full-height branch.
        {1000, 1000, 5.0f, 0.5f, 10.0f, 10.0f, 8.0f, 8.0f, 0.0f},
        // All free space below: the play area's top meets the rectangle's top (gap 1.125).
        {1080, 1920, 5.0f, 0.0f, 5.625f, 5.625f, 4.5f, 4.5f, 0.5625f},
        {1080, 1920, 5.0f, 1.0f, 5.625f, 5.625f, 4.5f, 4.5f, -0.5625f},
    };
    for (const auto& c : cases) {
        auto& manager = Build(c.width, c.height, c.size);
        // The ratio has to be set before the game starts. No frame is run here, so the layout is
        // complete when StartANewGame() returns.
        manager.ratioGapTopBot = c.ratioGapTopBot;
        manager.StartANewGame();
        EXPECT_NEAR(manager.screenRect.width, c.rectW, 1e-4f) << c.width << "x" << c.height;
        EXPECT_NEAR(manager.screenRect.height, c.rectH, 1e-4f);
        // x is the left edge, half a width left of the camera, which stands at the origin here.
        EXPECT_NEAR(manager.screenRect.x, -c.rectW / 2, 1e-4f);
        EXPECT_NEAR(manager.gameplayWidth, c.playW, 1e-4f);
        EXPECT_NEAR(manager.gameplayHeight, c.playH, 1e-4f);
        EXPECT_NEAR(manager.GetScaleFactor(), c.playH, 1e-4f);
        EXPECT_NEAR(anchor->position().y, c.anchorY, 1e-4f);
    }
}

TEST_F(GamePlayLayoutTest, AnchorTakesTheCameraHeightButNotItsXOrDepth) {
    auto& manager = Build(1080, 1920, 5.0f, {3.0f, 2.0f, -10.0f});
    manager.StartANewGame();
    EXPECT_EQ(anchor->position().x, 0.0f);
    EXPECT_EQ(anchor->position().z, 0.0f);
    EXPECT_NEAR(anchor->position().y, 2.0f, 1e-4f);
    // The rectangle does follow the camera's x: its left edge is 3 - 2.8125 = 0.1875, although the
    // anchor stays at x 0.
    EXPECT_NEAR(manager.screenRect.x, 3.0f - 5.625f / 2, 1e-4f);
    EXPECT_TRUE(gameplay->activeSelf());
}

// Menu hides the play area, and neither Playing nor WaitingForAnswer shows it again, so "NMP"
// accepts shakes with the area still hidden. WaitingForAnswer stops the shakes but leaves a
// visible area alone.
TEST_F(GamePlayLayoutTest, OnlyANewGameSwitchesThePlayAreaBackOn) {
    struct Case {
        const char* steps;  // N a new game; M, P, W a change to Menu, Playing, WaitingForAnswer
        bool playAreaOn, shakeReady;
    };
    const Case cases[] = {
        {"N", true, true},   {"NM", false, false}, {"NMP", false, true},  {"NMN", true, true},
        {"NW", true, false}, {"NWP", true, true},  {"NMW", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        auto& manager = Build(1080, 1920, 5.0f);
        // Created after Build(), which replaces the engine and its scene.
        auto& game = engine->scene().CreateObject("Game").AddComponent<GameManager>();
        // The std::string gives the loop an end; a plain const char* cannot be used in a
        // range-based for.
        for (const char step : std::string(c.steps)) {
            if (step == 'N')
                manager.StartANewGame();
            else
                game.ChangeState(step == 'M'   ? GameplayState::Menu
                                 : step == 'P' ? GameplayState::Playing
                                               : GameplayState::WaitingForAnswer);
        }
        EXPECT_EQ(gameplay->activeSelf(), c.playAreaOn);
        EXPECT_EQ(InputManager::GetInstance().isShakeInputReady, c.shakeReady);
    }
}

}  // namespace
