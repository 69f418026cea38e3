// The longest answer of each language on the app's own triangle: whole words only, every letter inside
// the triangle drawn on the ball, and letters no smaller than a readable floor on a 390 pt wide phone.
// No GPU: the draw list is built from a headless engine running the app's scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/SceneBuilder.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/backends/render/DrawList.h"

namespace {

using namespace Platform::Render;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The longest of the answers the ball draws from, in one language file.
std::string LongestAnswer(const std::string& file) {
    const auto answers = Platform::JsonObject::Parse(ReadFile(std::string(LUMORA_TEST_DATA) + "/Scene/Answers.json"));
    const auto texts = Platform::JsonObject::Parse(ReadFile(std::string(LUMORA_TEST_DATA) + "/RawAssets/" + file));
    EXPECT_TRUE(answers && texts) << file;
    if (!answers || !texts) return {};
    const std::vector<std::string> keys = answers->Strings("answers");
    std::string longest;
    for (const auto& item : texts->Objects("items")) {
        std::string key, value;
        item.Read("key", key);
        item.Read("value", value);
        if (key != "ANSWER_PROMPT" && std::find(keys.begin(), keys.end(), key) != keys.end() &&
            value.size() > longest.size())
            longest = value;
    }
    return longest;
}

// Code points of the text other than spaces, with whether a space came before each.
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
        out.push_back({c.codePoint, space});
        space = false;
    }
    return out;
}

struct LanguageCase {
    const char* file;
    int mostLines;  // what a glance takes in
};

TEST(AnswerLayoutTest, TheLongestAnswerOfEachLanguageFitsTheTriangleInWholeWords) {
    const LanguageCase cases[] = {{"localizedText_ENGLISH.json", 4},    {"localizedText_GERMAN.json", 4},
                                  {"localizedText_RUSSIAN.json", 4},    {"localizedText_ITALIAN.json", 4},
                                  {"localizedText_SPANISH.json", 4},    {"localizedText_FRENCH.json", 4},
                                  {"localizedText_PORTUGUESE.json", 4}, {"localizedText_TURKISH.json", 4}};
    // A 390 x 844 pt phone at three pixels a point.
    constexpr int kWidth = 1170, kHeight = 2532;
    constexpr float kPhonePoints = 390.0f, kSmallestLinePoints = 12.0f;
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

    DrawListBuilder builder(FontAtlas::Shared(FontAtlas::kDefaultFontPath, nullptr), SpriteAtlas::Shared());
    const FontAtlas& font = builder.font();
    for (const auto& c : cases) {
        const std::string text = LongestAnswer(c.file);
        ASSERT_FALSE(text.empty()) << c.file;
        answer.text = text;
        DrawList list;
        builder.Build(engine->scene(), 0.0f, kWidth, kHeight, list);
        const auto item = std::find_if(list.transparent.begin(), list.transparent.end(),
                                       [](const DrawItem& d) { return d.kind == DrawKind::Text; });
        ASSERT_NE(item, list.transparent.end()) << c.file;
        const std::vector<Letter> letters = Letters(text);
        ASSERT_EQ(item->glyphCount, letters.size()) << c.file << ": one quad a letter";
        const GlyphQuad* quads = &list.glyphs[item->glyphFirst];

        int lines = 1;
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const GlyphQuad& q = quads[i];
            // Lines are centred, so a new line starts left of where the previous one ended.
            if (i > 0 && q.x0 < quads[i - 1].x0) {
                ++lines;
                EXPECT_TRUE(letters[i].afterSpace) << c.file << " \"" << text << "\": a word is split at letter " << i;
            }
            const float bottom = std::min(q.y0, q.y1), top = std::max(q.y0, q.y1);
            EXPECT_LE(top, topY) << c.file << " letter " << i;
            EXPECT_LE(std::max(std::fabs(q.x0), std::fabs(q.x1)), halfWidthAt(bottom) + 0.004f)
                << c.file << " \"" << text << "\" letter " << i << " sticks out of the triangle";
        }
        EXPECT_LE(lines, c.mostLines) << c.file << " \"" << text << "\"";

        // The size it was drawn at, from the first letter's quad against its glyph in the atlas.
        const Glyph& g = font.Find(letters[0].codePoint);
        const float scale = (quads[0].x1 - quads[0].x0) / (g.x1 - g.x0);
        const float linePoints = scale * font.lineHeight() * pointsPerUnit;
        EXPECT_GE(linePoints, kSmallestLinePoints) << c.file << " \"" << text << "\"";
        std::printf("%-32s %d lines, line %.1f pt: %s\n", c.file, lines, linePoints, text.c_str());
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
