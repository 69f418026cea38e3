// How the draw list shows a text field: its text as typed (never read as colour tags), a character the
// font lacks marked, clipped to its box, scrolled so that the caret stays inside it, and the caret only while the field
// is edited.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/backends/render/DrawList.h"

namespace RenderTest {
namespace {

using namespace Platform::Render;

class DrawListBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = Platform::Headless::CreateEngine({});
        auto& canvas = engine->scene().CreateObject("Canvas");
        canvas.AddComponent<Platform::RectLayout>().size = {kCanvasWidth, kCanvasHeight};
        auto& object = engine->scene().CreateObject("Field", &canvas);
        object.AddComponent<Platform::RectLayout>().size = {600.0f, 120.0f};
        field = &object.AddComponent<Platform::UITextField>();
        field->placeholder = "Write";
    }
    // The field's box on the canvas, its glyph items and its caret.
    struct Drawn {
        std::vector<DrawItem> text;
        std::vector<DrawItem> quads;
        std::vector<GlyphQuad> glyphs;
    };
    Drawn Draw() {
        DrawList list;
        builder.Build(engine->scene(), 0.0f, 1080, 1920, list);
        Drawn drawn;
        for (const DrawItem& item : list.interface) {
            if (item.kind == DrawKind::Text) {
                drawn.text.push_back(item);
                drawn.glyphs.insert(drawn.glyphs.end(), list.glyphs.begin() + item.glyphFirst,
                                    list.glyphs.begin() + item.glyphFirst + item.glyphCount);
            } else if (item.kind == DrawKind::Quad) {
                drawn.quads.push_back(item);
            }
        }
        return drawn;
    }
    const Rect box{240.0f, 900.0f, 600.0f, 120.0f};

    std::unique_ptr<Platform::Engine> engine;
    Platform::UITextField* field = nullptr;
    DrawListBuilder builder{FontAtlas::Shared(FontAtlas::kDefaultFontPath, nullptr), SpriteAtlas::Shared()};
};

TEST_F(DrawListBuilderTest, ATextFieldShowsWhatWasTypedAsItStands) {
    field->SetText("<color=#00000000>ab");
    const Drawn drawn = Draw();
    ASSERT_EQ(drawn.text.size(), 1u);
    // Every letter of the tag is drawn, each opaque: nothing hid or recoloured the text.
    EXPECT_EQ(drawn.glyphs.size(), std::string("<color=#00000000>ab").size());
    for (const GlyphQuad& q : drawn.glyphs) EXPECT_EQ(q.color.a, 1.0f);
    EXPECT_TRUE(drawn.text[0].clipped);
    EXPECT_FLOAT_EQ(drawn.text[0].clip.x, box.x);
    EXPECT_FLOAT_EQ(drawn.text[0].clip.width, box.width);
    EXPECT_TRUE(drawn.quads.empty());  // not being edited: no caret

    // A character the font lacks shows its stand-in in another ink, so that the player can find it.
    field->SetText("a\xF0\x9F\x98\x80");
    const Drawn marked = Draw();
    ASSERT_EQ(marked.glyphs.size(), 2u);
    EXPECT_GT(marked.glyphs[1].color.r - marked.glyphs[1].color.g, 0.3f);
    EXPECT_EQ(marked.glyphs[0].color.g, 1.0f);
}

TEST_F(DrawListBuilderTest, TheCaretStaysInTheBoxAsALongTextScrolls) {
    field->BeginEditing();
    ASSERT_TRUE(field->editing);
    for (const std::string& text : {std::string(), std::string("short"), std::string(80, 'W')}) {
        SCOPED_TRACE(text);
        field->SetText(text);
        const Drawn drawn = Draw();
        ASSERT_EQ(drawn.quads.size(), 1u);
        const Rect caret = drawn.quads[0].rect;
        EXPECT_GE(caret.x, box.x);
        EXPECT_LE(caret.xMax(), box.xMax());
        if (text.size() > 40) {
            // Scrolled: the end of the text sits by the caret, its start is cut off at the left.
            const auto last = std::max_element(drawn.glyphs.begin(), drawn.glyphs.end(),
                                               [](const GlyphQuad& a, const GlyphQuad& b) { return a.x1 < b.x1; });
            EXPECT_NEAR(last->x1, caret.x, 30.0f);
            EXPECT_LT(drawn.glyphs.front().x0, box.x);
        }
    }
}

}  // namespace
}  // namespace RenderTest
