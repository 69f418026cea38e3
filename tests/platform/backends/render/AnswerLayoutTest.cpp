// Every answer of every language, and a player's long texts, on the app's own triangle: every letter
// inside the triangle drawn on the ball, words broken only with a hyphen, and the shipped answers in
// at most three lines or at no less than a readable floor on a 390 pt wide phone. No GPU: the draw
// list is built from a headless engine running the app's scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AnswerTexts.h"
#include "app/SceneBuilder.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/Store.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/backends/render/DrawList.h"

namespace {

using namespace Platform::Render;

// Code points of the text that make a quad (not spaces, not soft hyphens), with whether a space came
// before each.
struct Letter {
    char32_t codePoint;
    bool afterSpace;
};
std::vector<Letter> Letters(const std::string& text) {
    std::vector<StyledChar> chars;
    ParseRichText(text, Platform::Color::White(), chars);
    std::vector<Letter> out;
    bool space = false;
    for (const auto& c : chars) {
        if (c.codePoint == U' ') {
            space = true;
            continue;
        }
        if (c.codePoint == kSoftHyphen) continue;
        out.push_back({c.codePoint, space});
        space = false;
    }
    return out;
}

TEST(AnswerLayoutTest, EveryAnswerFitsTheTriangleBreakingWordsOnlyWithAHyphen) {
    // A 390 x 844 pt phone at three pixels a point.
    constexpr int kWidth = 1170, kHeight = 2532;
    // 9 pt type: a line of DejaVu Sans is 1.164 of its em.
    constexpr float kPhonePoints = 390.0f, kSmallestLinePoints = 9.0f * 1.164f;
    constexpr int kMostLinesAboveTheFloor = 3;
    Platform::Headless::Options options;
    options.dataFolder = LUMORA_TEST_DATA;
    options.width = kWidth;
    options.height = kHeight;
    auto engine = Platform::Headless::CreateEngine(options);
    engine->store().SetInt("GameStartCount", 3);
    engine->store().SetString("RateUsStatus", "BannedToShow");
    const auto handles = Lumora::App::BuildScene(*engine, LUMORA_TEST_DATA);
    for (int i = 0; i < 60; ++i) engine->Step(1.0f / 60.0f);
    ASSERT_NE(handles.answerDisplay, nullptr);
    Platform::TextMesh& answer = *handles.answerDisplay;

    // The triangle as drawn: the sprite's triangle is 0.86 of its square, pointing down, centroid on the
    // centre. Its geometry in the answer's own frame (both hang from the triangle holder, unrotated).
    const Platform::GameObject* triangle = nullptr;
    for (const auto& child : answer.gameObject().parent()->parent()->children())
        if (child->name == "Triangle") triangle = child.get();
    ASSERT_NE(triangle, nullptr);
    const float side = 0.86f * triangle->transform().localScale.x;
    const float height = side * std::sqrt(3.0f) / 2.0f;
    const Platform::Vector3 offset = triangle->transform().localPosition - answer.transform().localPosition -
                                     answer.gameObject().parent()->transform().localPosition;
    const float topY = offset.y + height / 3.0f, tipY = offset.y - 2.0f * height / 3.0f;
    const auto halfWidthAt = [&](float y) { return side * 0.5f * (y - tipY) / height; };

    const Platform::Camera* camera = engine->scene().mainCamera();
    const float screenWorldWidth = 2.0f * camera->orthographicSize * kWidth / kHeight;
    const float pointsPerUnit = answer.transform().lossyScale().y / screenWorldWidth * kPhonePoints;
    EXPECT_GE(answer.minFontSize * pointsPerUnit, kSmallestLinePoints - 0.05f) << "the floor itself";

    DrawListBuilder builder(FontAtlas::Shared(FontAtlas::kDefaultFontPath, nullptr), SpriteAtlas::Shared());
    const FontAtlas& font = builder.font();
    const Glyph& dash = font.Find(U'-');
    const auto isDash = [&](const GlyphQuad& q) { return std::fabs(q.u0 * font.width() - dash.u0) < 0.5f; };
    for (const auto& c : RenderTest::AllAnswerTexts()) {
        answer.text = c.text;
        DrawList list;
        builder.Build(engine->scene(), 0.0f, kWidth, kHeight, list);
        const auto item = std::find_if(list.transparent.begin(), list.transparent.end(),
                                       [](const DrawItem& d) { return d.kind == DrawKind::Text; });
        ASSERT_NE(item, list.transparent.end()) << c.where;
        const std::vector<Letter> letters = Letters(c.text);
        ASSERT_GE(item->glyphCount, letters.size()) << c.where << ": a quad a letter, and the hyphens";
        const GlyphQuad* quads = &list.glyphs[item->glyphFirst];

        int lines = 1, hyphens = 0;
        std::size_t letter = 0;
        bool hyphenBefore = false;
        for (std::size_t i = 0; i < item->glyphCount; ++i) {
            const GlyphQuad& q = quads[i];
            const float bottom = std::min(q.y0, q.y1), top = std::max(q.y0, q.y1);
            EXPECT_LE(top, topY) << c.where << " quad " << i;
            EXPECT_LE(std::max(std::fabs(q.x0), std::fabs(q.x1)), halfWidthAt(bottom) + 0.004f)
                << c.where << " quad " << i << " sticks out of the triangle";
            // Lines are centred, so a new line starts left of where the previous one ended.
            if (i > 0 && q.x0 < quads[i - 1].x0) {
                ++lines;
                ASSERT_LT(letter, letters.size()) << c.where;
                EXPECT_TRUE(letters[letter].afterSpace || hyphenBefore)
                    << c.where << ": a word is split without a hyphen at letter " << letter;
            }
            // A hyphen the text does not have is one the layout added at a line's end.
            hyphenBefore = isDash(q) && (letter >= letters.size() || letters[letter].codePoint != U'-');
            if (hyphenBefore) {
                ++hyphens;
                continue;
            }
            ++letter;
        }
        EXPECT_EQ(letter, letters.size()) << c.where;

        // The size it was drawn at, from the first letter's quad against its glyph in the atlas.
        const Glyph& g = font.Find(letters[0].codePoint);
        const float scale = (quads[0].x1 - quads[0].x0) / (g.x1 - g.x0);
        const float linePoints = scale * font.lineHeight() * pointsPerUnit;
        const bool atFloor = linePoints < answer.minFontSize * pointsPerUnit + 0.05f;
        if (c.shipped) {
            EXPECT_GE(linePoints, kSmallestLinePoints - 0.05f) << c.where;
            EXPECT_TRUE(atFloor || lines <= kMostLinesAboveTheFloor) << c.where << ": " << lines << " lines";
        }
        EXPECT_TRUE(hyphens == 0 || atFloor || !c.shipped) << c.where << ": hyphenated above the floor";
        std::printf("%-44s %d lines, line %4.1f pt%s\n", c.where.c_str(), lines, linePoints,
                    hyphens ? ", hyphenated" : "");
    }
}

TEST(AnswerOutlineTest, ASkinsOutlineIsARimUnderTheLettersThatFadesWithThem) {
    Platform::Headless::Options options;
    options.dataFolder = LUMORA_TEST_DATA;
    auto engine = Platform::Headless::CreateEngine(options);
    engine->store().SetInt("GameStartCount", 3);
    engine->store().SetString("RateUsStatus", "BannedToShow");
    const auto handles = Lumora::App::BuildScene(*engine, LUMORA_TEST_DATA);
    for (int i = 0; i < 60; ++i) engine->Step(1.0f / 60.0f);
    Platform::TextMesh& answer = *handles.answerDisplay;
    answer.color = {0.1f, 0.1f, 0.3f, 1.0f};
    answer.outline = {1.0f, 1.0f, 1.0f, 0.8f};
    answer.text = "<color=#FFFFFFFF>Ye<color=#FFFFFF80>s";
    DrawListBuilder builder(FontAtlas::Shared(FontAtlas::kDefaultFontPath, nullptr), SpriteAtlas::Shared());
    DrawList list;
    builder.Build(engine->scene(), 0.0f, 1080, 1920, list);
    const auto item = std::find_if(list.transparent.begin(), list.transparent.end(),
                                   [](const DrawItem& d) { return d.kind == DrawKind::Text; });
    ASSERT_NE(item, list.transparent.end());
    ASSERT_EQ(item->glyphCount, 27u) << "eight rim copies under each of the three letters";
    const GlyphQuad* quads = &list.glyphs[item->glyphFirst];
    for (int i = 0; i < 24; ++i) {
        EXPECT_FLOAT_EQ(quads[i].color.r, 1.0f) << i;
        EXPECT_NEAR(quads[i].color.a, i % 3 == 2 ? 0.8f * 128 / 255 : 0.8f, 1e-4f) << i;
    }
    // The letters come last, over their rim, in the skin's ink.
    for (int i = 24; i < 27; ++i) EXPECT_FLOAT_EQ(quads[i].color.b, 0.3f);
    EXPECT_NE(quads[0].x0, quads[24].x0);
}

}  // namespace
