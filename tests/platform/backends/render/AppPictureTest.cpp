// Pictures of the app's own scene, rendered offscreen: the ball in the play area, its skin, the answer
// appearing during the reveal, and each menu panel drawn over the game when its screen is entered.
#include "RenderFixture.h"
#include "app/SceneBuilder.h"
#include "gameplay/Player.h"
#include "platform/StateMachine.h"

namespace {

using RenderTest::Picture;
using RenderTest::Rgb;

class AppPictureTest : public RenderTest::RenderFixture {
protected:
    // A player past the first game (no tutorial, no rate prompt) unless the test says otherwise.
    void Launch(const std::vector<std::pair<std::string, int>>& storedInts = {{"GameStartCount", 3}},
                const std::string& rateStatus = "BannedToShow") {
        for (const auto& [key, value] : storedInts) engine->store().SetInt(key, value);
        engine->store().SetString("RateUsStatus", rateStatus);
        handles = Lumora::App::BuildScene(*engine, LUMORA_TEST_DATA);
        Frames(60);  // past the launch fade
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(1.0f / 60.0f);
    }
    // Ball centre and radius in picture pixels (top row first).
    void BallOnPicture(float& x, float& y, float& radius) const {
        const auto* camera = engine->scene().mainCamera();
        const auto& ball = handles.ball->transform();
        const auto centre = camera->WorldToScreenPoint(ball.position());
        const auto edge = camera->WorldToScreenPoint(ball.position() + Platform::Vector3{ball.lossyScale().x * 0.5f, 0, 0});
        x = centre.x;
        y = static_cast<float>(kHeight) - centre.y;
        radius = edge.x - centre.x;
    }
    void Tap() {
        const auto* camera = engine->scene().mainCamera();
        const auto at = camera->WorldToScreenPoint(handles.ball->transform().position());
        engine->input().QueuePointerDown({at.x, at.y});
        engine->input().QueuePointerUp({at.x, at.y});
        Frames(1);
    }
    Lumora::App::SceneHandles handles;
};

TEST_F(AppPictureTest, TheBallIsDrawnAtThePlayAreasCentre) {
    Launch();
    float x, y, r;
    BallOnPicture(x, y, r);
    EXPECT_NEAR(x, kWidth / 2.0f, 2.0f);
    ASSERT_GT(r, 40.0f);
    const Picture picture = Render();
    const Rgb background = picture.MeanInBox(0, kHeight - 60, 60, kHeight);
    // The ball's surface ring differs from the sky around it; far outside it the sky is back.
    EXPECT_GT(picture.MeanInRing(x, y, r * 0.8f, r * 0.95f).Distance(background), 0.08f);
    EXPECT_GT(picture.CountDifferent(int(x - r * 0.9f), int(y - 4), int(x + r * 0.9f), int(y + 4), background, 0.15f),
              int(r));
}

TEST_F(AppPictureTest, TheBallsColourFollowsTheSkinInUse) {
    Launch();
    float x, y, r;
    BallOnPicture(x, y, r);
    const Rgb plain = Render().MeanInRing(x, y, r * 0.8f, r * 0.95f);
    for (const char* skin : {"PUMPKIN", "VALENTINES", "ACID"}) {
        Start(kWidth, kHeight);
        Launch({{"GameStartCount", 3}, {std::string(skin) + "InUse", 1}});
        BallOnPicture(x, y, r);
        const Rgb worn = Render().MeanInRing(x, y, r * 0.8f, r * 0.95f);
        EXPECT_GT(worn.Distance(plain), 0.1f) << skin;
    }
}

TEST_F(AppPictureTest, TheAnswersPixelsAppearDuringTheReveal) {
    Launch();
    float x, y, r;
    BallOnPicture(x, y, r);
    const int x0 = int(x - r * 0.3f), x1 = int(x + r * 0.3f), y0 = int(y - r * 0.25f), y1 = int(y + r * 0.25f);
    Tap();
    Frames(122);  // the dive is over and the new text has not begun to appear
    const Picture hidden = Render();
    Frames(150);  // the new text has appeared letter by letter
    const Picture shown = Render();
    int changed = 0;
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px)
            if (shown.At(px, py).Distance(hidden.At(px, py)) > 0.3f) ++changed;
    EXPECT_GT(changed, 40) << "the letters' pixels";
}

TEST_F(AppPictureTest, EachPanelIsDrawnOverTheGameWhenItsScreenIsEntered) {
    struct Case {
        const char* screen;
        std::vector<const char*> triggers;
    };
    const Case cases[] = {{"MenuSettings", {"ShowSettings"}}, {"MenuShop", {"ShowShop"}},
                          {"MenuAbout", {"ShowSettings", "ShowAbout"}}, {"MenuQuit", {"ShowQuit"}},
                          {"MenuRate", {"ShowRate"}}, {"MenuTutorial", {"ShowTutorial"}}};
    for (const auto& c : cases) {
        Start(kWidth, kHeight);
        Launch();
        float x, y, r;
        BallOnPicture(x, y, r);
        const Picture game = Render();
        for (const char* trigger : c.triggers) {
            handles.menuStateMachine->SetTrigger(trigger);
            Frames(30);
        }
        ASSERT_EQ(handles.menuStateMachine->currentStateName(), c.screen);
        const Picture menu = Render();
        // The panel covers most of the picture, including where the ball was.
        int changed = 0, total = 0;
        for (int py = kHeight / 5; py < kHeight * 4 / 5; py += 4)
            for (int px = kWidth / 5; px < kWidth * 4 / 5; px += 4, ++total)
                if (menu.At(px, py).Distance(game.At(px, py)) > 0.05f) ++changed;
        EXPECT_GT(changed, total / 3) << c.screen;
        EXPECT_GT(menu.MeanInRing(x, y, 0.0f, r).Distance(game.MeanInRing(x, y, 0.0f, r)), 0.05f) << c.screen;
    }
}

}  // namespace
