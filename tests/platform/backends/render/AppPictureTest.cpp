// Pictures of the app's own scene, rendered offscreen: the ball in the play area, its skin, the answer
// appearing during the reveal, and each menu panel drawn over the game when its screen is entered.
#include <algorithm>
#include <cmath>

#include "RenderFixture.h"
#include "app/SceneBuilder.h"
#include "gameplay/Player.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/StateMachine.h"
#include "platform/Store.h"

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
        const auto edge =
            camera->WorldToScreenPoint(ball.position() + Platform::Vector3{ball.lossyScale().x * 0.5f, 0, 0});
        x = centre.x;
        y = static_cast<float>(context->height()) - centre.y;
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

TEST_F(AppPictureTest, TheStarsReachTheEdgesOfAWideLowWindow) {
    Start(1280, 300);
    Launch();
    const Picture picture = Render();
    // Each side strip beyond the middle 720 pixels holds stars, not a flat band of sky.
    for (const int x0 : {0, 1130}) {
        const Rgb sky = picture.MeanInBox(x0, 0, x0 + 150, 300);
        float brightest = 0.0f;
        for (int y = 0; y < 300; ++y)
            for (int x = x0; x < x0 + 150; ++x) brightest = std::max(brightest, picture.At(x, y).Distance(sky));
        EXPECT_GT(brightest, 0.4f) << "the strip from x = " << x0;
    }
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
    Frames(40);  // the dive is over and the new text has not begun to appear
    const Picture hidden = Render();
    Frames(90);  // the new text has appeared letter by letter
    const Picture shown = Render();
    int changed = 0;
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px)
            if (shown.At(px, py).Distance(hidden.At(px, py)) > 0.3f) ++changed;
    EXPECT_GT(changed, 40) << "the letters' pixels";
}

// WCAG 2.x relative luminance of an sRGB pixel.
float Luminance(Rgb p) {
    const auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(p.r) + 0.7152f * linear(p.g) + 0.0722f * linear(p.b);
}

// A picture as relative luminances, row by row.
struct LuminanceMap {
    int width = 0, height = 0;
    std::vector<float> values;
    explicit LuminanceMap(const Picture& p) : width(p.width), height(p.height) {
        values.reserve(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) values.push_back(Luminance(p.At(x, y)));
    }
    float At(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
};

// Two pictures of one frame, with the answer and without: the contrast between the answer's strongest
// pixels inside the box [x0, x1) x [y0, y1) (those at least 80% as far from the picture without as the
// farthest in the box) and what lies behind them. Taken box by box, a stretch of letters washed out by
// a glare is measured on its own pixels, not left out for being weaker than the rest.
struct Contrast {
    float ratio = 1.0f;
    int pixels = 0;
};
Contrast AnswerContrast(const LuminanceMap& with, const LuminanceMap& without, int x0, int y0, int x1, int y1) {
    x0 = std::max(0, x0), y0 = std::max(0, y0), x1 = std::min(with.width, x1), y1 = std::min(with.height, y1);
    float strongest = 0.0f;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) strongest = std::max(strongest, std::fabs(with.At(x, y) - without.At(x, y)));
    Contrast out;
    // Less than this is no ink at all: the pictures are of one frame.
    if (strongest < 0.02f) return out;
    float ink = 0.0f, behind = 0.0f;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float a = with.At(x, y), b = without.At(x, y);
            if (std::fabs(a - b) < 0.8f * strongest) continue;
            ink += a;
            behind += b;
            ++out.pixels;
        }
    ink /= static_cast<float>(out.pixels);
    behind /= static_cast<float>(out.pixels);
    out.ratio = (std::max(ink, behind) + 0.05f) / (std::min(ink, behind) + 0.05f);
    return out;
}

TEST_F(AppPictureTest, TheAnswerReadsOnEverySkinEverywhereOnItsLetters) {
    const char* skins[] = {"DEFAULT",    "CLASSIC", "KNITTED", "XMAS",          "KAZ",  "INDIAN", "SPARKLE",
                           "VALENTINES", "FURRY",   "ACID",    "BLACKANDWHITE", "TOON", "PUMPKIN"};
    // The second fills the triangle's top line, up into the corner nearest the glare.
    const char* texts[] = {"Darauf kannst du zählen", "Asso\u00adlu\u00adta\u00admen\u00adte sì"};
    constexpr int kTile = 40;        // pixels: about a letter at this size
    constexpr int kTilePixels = 20;  // fewer strong pixels than this in a tile say nothing
    for (const char* skin : skins) {
        // A phone-sized picture, so that the letters' strokes are as wide as on a phone.
        Start(1080, 1920);
        Launch({{"GameStartCount", 3}, {std::string(skin) + "InUse", 1}});
        ASSERT_NE(handles.answerDisplay, nullptr);
        float bx, by, br;
        BallOnPicture(bx, by, br);
        handles.answerDisplay->text.clear();
        const LuminanceMap without(RenderThisFrame());
        // The glare: the brightest pixel on the ball. It lies off the window, so never on the triangle.
        int gx = 0, gy = 0;
        float glare = -1.0f;
        for (int y = int(by - br); y < int(by + br); ++y)
            for (int x = int(bx - br); x < int(bx + br); ++x)
                if (std::hypot(x - bx, y - by) < br && without.At(x, y) > glare) {
                    glare = without.At(x, y);
                    gx = x;
                    gy = y;
                }
        // The fur coat puts the glass away, and with it the glare: its brightest pixel is a strand's.
        const auto* player = OrvaneGames::Lumora::Player::Instance;
        const auto* glass = player && player->glass ? player->glass->GetComponent<Platform::MeshRenderer>() : nullptr;
        if (glass && glass->enabled()) {
            EXPECT_GT(std::hypot(gx - bx, gy - by), 0.66f * br)
                << skin << ": the glare lies in the window, at " << gx << ", " << gy << " of " << glare;
        }
        for (const char* text : texts) {
            handles.answerDisplay->text = text;
            const LuminanceMap with(RenderThisFrame());
            const Contrast whole = AnswerContrast(with, without, 0, 0, with.width, with.height);
            EXPECT_GT(whole.pixels, 50) << skin << " \"" << text << "\": the answer's pixels";
            EXPECT_GE(whole.ratio, 4.5f) << skin << " \"" << text << "\"";
            // Stretch by stretch of the letters, and on the stretch nearest the glare.
            float lowest = 1e9f, nearest = 1e9f;
            Contrast nearGlare;
            for (int y = 0; y < with.height; y += kTile)
                for (int x = 0; x < with.width; x += kTile) {
                    const Contrast local = AnswerContrast(with, without, x, y, x + kTile, y + kTile);
                    if (local.pixels < kTilePixels) continue;
                    lowest = std::min(lowest, local.ratio);
                    const float distance = std::hypot(x + kTile * 0.5f - gx, y + kTile * 0.5f - gy);
                    if (distance < nearest) {
                        nearest = distance;
                        nearGlare = local;
                    }
                }
            EXPECT_GE(lowest, 4.5f) << skin << " \"" << text << "\": the weakest stretch of its letters";
            EXPECT_GE(nearGlare.ratio, 4.5f) << skin << " \"" << text << "\": the stretch nearest the glare";
            RecordProperty(std::string("contrast_") + skin, std::to_string(whole.ratio));
            std::printf("contrast %-13s %5.2f over %4d pixels, weakest stretch %5.2f, nearest the glare %5.2f (%.0f px "
                        "from it)\n",
                        skin, whole.ratio, whole.pixels, lowest, nearGlare.ratio, nearest);
        }
    }
}

TEST_F(AppPictureTest, EachPanelIsDrawnOverTheGameWhenItsScreenIsEntered) {
    struct Case {
        const char* screen;
        std::vector<const char*> triggers;
    };
    const Case cases[] = {{"MenuSettings", {"ShowSettings"}},
                          {"MenuShop", {"ShowShop"}},
                          {"MenuAbout", {"ShowSettings", "ShowAbout"}},
                          {"MenuQuit", {"ShowQuit"}},
                          {"MenuRate", {"ShowRate"}},
                          {"MenuOwnAnswers", {"ShowSettings", "ShowOwnAnswers"}}};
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

TEST_F(AppPictureTest, TheTutorialSitsBelowTheBallLeavingItInFullView) {
    Launch({{"GameStartCount", 0}});
    ASSERT_EQ(handles.menuStateMachine->currentStateName(), "MenuTutorial");
    Frames(30);
    float x, y, r;
    BallOnPicture(x, y, r);
    const Picture withCard = RenderThisFrame();
    Platform::GameObject* tutorial = engine->scene().Find("MenuTutorial", true);
    ASSERT_NE(tutorial, nullptr);
    tutorial->SetActive(false);
    const Picture game = RenderThisFrame();
    // The ball and its glass, a little past the rim, are as they are without the card.
    int covered = 0;
    for (int py = int(y - r * 1.08f); py < int(y + r * 1.08f); ++py)
        for (int px = int(x - r * 1.08f); px < int(x + r * 1.08f); ++px)
            if (std::hypot(px - x, py - y) < r * 1.08f && withCard.At(px, py).Distance(game.At(px, py)) > 0.02f)
                ++covered;
    EXPECT_EQ(covered, 0) << "pixels of the ball under the card";
    // The card lies below it, whole: nothing of the game shows through its middle.
    const int top = int(y + r * 1.2f), bottom = int(kHeight * 0.9f);
    ASSERT_LT(top, bottom);
    Platform::GameObject* gameplay = engine->scene().Find("Gameplay", true);
    ASSERT_NE(gameplay, nullptr);
    tutorial->SetActive(true);
    gameplay->SetActive(false);
    const Picture cardAlone = RenderThisFrame();
    int changed = 0, ghost = 0, total = 0;
    for (int py = top; py < bottom; py += 2)
        for (int px = kWidth / 5; px < kWidth * 4 / 5; px += 2, ++total) {
            if (withCard.At(px, py).Distance(game.At(px, py)) > 0.05f) ++changed;
            if (withCard.At(px, py).Distance(cardAlone.At(px, py)) > 0.02f) ++ghost;
        }
    EXPECT_GT(changed, total / 2) << "the card below the ball";
    EXPECT_EQ(ghost, 0) << "the game through the card";
    // A pointer between the card and the ball, on its axis.
    const int tipY = int(y + r * 1.3f);
    EXPECT_GT(withCard.At(int(x), tipY).Distance(game.At(int(x), tipY)), 0.2f)
        << "the pointer at " << x << ", " << tipY << " below the ball at " << y << " of radius " << r;
}

TEST_F(AppPictureTest, APanelOverAnotherHidesItWhole) {
    struct Case {
        const char* what;
        std::vector<const char*> triggers;
        bool openConfirmation;
        // What lies below: switched off for the second picture.
        std::vector<const char*> below;
    };
    const Case cases[] = {
        {"about over settings", {"ShowSettings", "ShowAbout"}, false, {"MenuSettings"}},
        {"own answers over settings", {"ShowSettings", "ShowOwnAnswers"}, false, {"MenuSettings"}},
        {"delete confirmation over settings",
         {"ShowSettings"},
         true,
         {"SettingsTitle", "MusicToggle", "MusicToggleLabel", "ShakeToggleLabel", "AboutButton", "DeleteProgressButton",
          "CloseSettings"}},
    };
    for (const auto& c : cases) {
        Start(kWidth, kHeight);
        Launch();
        for (const char* trigger : c.triggers) {
            handles.menuStateMachine->SetTrigger(trigger);
            Frames(40);
        }
        if (c.openConfirmation) {
            ASSERT_NE(handles.deleteConfirm, nullptr);
            handles.deleteConfirm->SetActive(true);
            Frames(2);
        }
        const Picture over = RenderThisFrame();
        for (const char* name : c.below) {
            Platform::GameObject* object = engine->scene().Find(name, true);
            ASSERT_NE(object, nullptr) << name;
            object->SetActive(false);
        }
        const Picture alone = RenderThisFrame();
        // Inside the top panel's frame (980 x 1500 of the 1080 x 1920 canvas, less its rim), nothing of
        // what lies below shows.
        int ghost = 0;
        for (int y = kHeight * 210 / 1920 + 16; y < kHeight * 1710 / 1920 - 16; ++y)
            for (int x = kWidth * 50 / 1080 + 16; x < kWidth * 1030 / 1080 - 16; ++x)
                if (over.At(x, y).Distance(alone.At(x, y)) > 0.02f) ++ghost;
        EXPECT_EQ(ghost, 0) << c.what;
    }
}

}  // namespace
