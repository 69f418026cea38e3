// Every answer of every language, and a player's long texts, drawn on the app's ball: no pixel of ink
// falls outside the triangle. The triangle is where a picture of it differs from one of it in another
// colour; the ink is where a picture with the answer differs from one without it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "AnswerTexts.h"
#include "RenderFixture.h"
#include "app/SceneBuilder.h"
#include "platform/Scene.h"
#include "platform/Store.h"

namespace {

using RenderTest::Picture;

struct Screen {
    int width, height;
};

// One test a screen size, so that the two run side by side.
class AnswerFitPictureTest : public RenderTest::RenderFixture, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {}
    // Summed over the channels, in bytes: more than a rounding apart.
    static constexpr int kInkDifference = 5;
};

TEST_P(AnswerFitPictureTest, NoInkFallsOutsideTheTriangle) {
    const std::vector<RenderTest::AnswerText> texts = RenderTest::AllAnswerTexts();
    ASSERT_GT(texts.size(), 8u * 24u);
    const int width = GetParam().width, height = GetParam().height;
    {
        Start(width, height);
        engine->store().SetInt("GameStartCount", 3);
        engine->store().SetString("RateUsStatus", "BannedToShow");
        const auto handles = Lumora::App::BuildScene(*engine, LUMORA_TEST_DATA);
        for (int i = 0; i < 60; ++i) engine->Step(1.0f / 60.0f);
        ASSERT_NE(handles.answerDisplay, nullptr);
        Platform::TextMesh& answer = *handles.answerDisplay;
        Platform::GameObject* triangle = engine->scene().Find("Triangle", true);
        ASSERT_NE(triangle, nullptr);
        auto* sprite = triangle->GetComponent<Platform::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);

        answer.text.clear();
        const Picture plain = RenderThisFrame();
        // The triangle in another colour (hidden, it would take the ball's window with it).
        const Platform::Color colour = sprite->color;
        sprite->color = {1.0f - colour.r, 1.0f - colour.g, 1.0f - colour.b, colour.a};
        const Picture recoloured = RenderThisFrame();
        sprite->color = colour;
        // Only the ball's middle can hold the triangle: the rest of the picture is not read.
        const int x0 = width / 4, x1 = width * 3 / 4, y0 = height / 3, y1 = height * 2 / 3;
        std::vector<char> inside(static_cast<std::size_t>(width) * height, 0);
        int triangleArea = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (plain.At(x, y).Distance(recoloured.At(x, y)) > 0.01f) {
                    inside[static_cast<std::size_t>(y) * width + x] = 1;
                    ++triangleArea;
                }
        ASSERT_GT(triangleArea, width * width / 40) << "the triangle's pixels";

        for (const auto& c : texts) {
            answer.text = c.text;
            const Picture shown = RenderThisFrame();
            int ink = 0, outside = 0, firstX = 0, firstY = 0;
            // Raw bytes: the test reads some four hundred whole pictures.
            const std::uint8_t* a = shown.rgba.data();
            const std::uint8_t* b = plain.rgba.data();
            for (std::size_t i = 0, n = shown.rgba.size() / 4; i < n; ++i) {
                const int d = std::abs(a[4 * i] - b[4 * i]) + std::abs(a[4 * i + 1] - b[4 * i + 1]) +
                              std::abs(a[4 * i + 2] - b[4 * i + 2]);
                if (d <= kInkDifference) continue;
                ++ink;
                if (!inside[i] && outside++ == 0) {
                    firstX = static_cast<int>(i % width);
                    firstY = static_cast<int>(i / width);
                }
            }
            EXPECT_GT(ink, 30) << width << "x" << height << " " << c.where << ": the letters' pixels";
            EXPECT_EQ(outside, 0) << width << "x" << height << " " << c.where
                                  << ": ink outside the triangle, first at (" << firstX << ", " << firstY << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, AnswerFitPictureTest, ::testing::Values(Screen{720, 1280}, Screen{1080, 1920}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
