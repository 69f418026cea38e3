// The app's panels as laid out in every language: the settings labels share their left edge and keep to
// one line, and every control on every screen is a touch target of at least 44 pt on a 390 pt wide phone.
// No GPU: the draw list is built from a headless engine running the app's scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/SceneBuilder.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/StateMachine.h"
#include "platform/Store.h"
#include "platform/UI.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/backends/render/DrawList.h"

namespace {

using namespace Platform::Render;

// Launches the whole app without a GPU in a given language, steps it until a screen has settled,
// then measures what would be drawn. Launch makes the engine and scene, Frames advances them, and
// Build takes a snapshot into the draw list and the node list, so Build has to follow the last
// change before anything is measured. Node and GlyphsIn read that snapshot: one finds a control's
// rectangle by name, the other the letters drawn inside it. The tests compare these rectangles and
// letters in units of the 1080 wide canvas, not in pixels.
class InterfaceLayoutTest : public ::testing::Test {
protected:
    // Starts over with a fresh engine, so a test can call it in a loop. What Node returned earlier
    // points into the old scene and must not be used after this; Build fills the lists anew.
    void Launch(Platform::SystemLanguage language) {
        // The old engine goes before the new one is made; a plain assignment would have both alive
        // for a moment.
        engine.reset();
        Platform::Headless::Options options;
        options.dataFolder = LUMORA_TEST_DATA;
        options.systemLanguage = language;
        options.width = 1170;  // a 390 x 844 pt phone at three pixels a point
        options.height = 2532;
        engine = Platform::Headless::CreateEngine(options);
        // Stored before BuildScene, so the scene finds these values from the start.
        engine->store().SetInt("GameStartCount", 3);
        engine->store().SetString("RateUsStatus", "BannedToShow");
        handles = Lumora::App::BuildScene(*engine, LUMORA_TEST_DATA);
        // One second at 60 steps a second before a test touches the menus.
        Frames(60);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(1.0f / 60.0f);
    }
    void Build() {
        // The size repeats the options' width and height in Launch; change them together.
        builder.Build(engine->scene(), 0.0f, 1170, 2532, list);
        ComputeUiLayout(engine->scene(), nodes);
    }
    // The first node of that name, or null. The pointer is into `nodes` and lasts until the next
    // Build.
    const UiNode* Node(const std::string& name) const {
        for (const UiNode& n : nodes)
            if (n.object->name == name) return &n;
        return nullptr;
    }
    // The interface glyphs whose centres lie in the rectangle.
    std::vector<GlyphQuad> GlyphsIn(const Rect& r) const {
        std::vector<GlyphQuad> out;
        for (const DrawItem& item : list.interface) {
            if (item.kind != DrawKind::Text) continue;
            // A text item owns no glyphs; it names a run of `list.glyphs` by first index and
            // count.
            for (std::uint32_t i = item.glyphFirst; i < item.glyphFirst + item.glyphCount; ++i) {
                const GlyphQuad& q = list.glyphs[i];
                // Judged by the centre, a letter whose edge pokes out of the rectangle is still
                // returned, which lets the caller measure how far it sticks out.
                if (r.Contains({(q.x0 + q.x1) * 0.5f, (q.y0 + q.y1) * 0.5f})) out.push_back(q);
            }
        }
        return out;
    }

    // Declared first and so destroyed last, after the handles and nodes that refer to its scene.
    std::unique_ptr<Platform::Engine> engine;
    Lumora::App::SceneHandles handles;
    DrawListBuilder builder{FontAtlas::Shared(FontAtlas::kDefaultFontPath, nullptr), SpriteAtlas::Shared()};
    DrawList list;
    std::vector<UiNode> nodes;
};

// The name serves only the failure messages.
struct Language {
    Platform::SystemLanguage language;
    const char* name;
};
const Language kLanguages[] = {
    {Platform::SystemLanguage::English, "English"},       {Platform::SystemLanguage::German, "German"},
    {Platform::SystemLanguage::Russian, "Russian"},       {Platform::SystemLanguage::Italian, "Italian"},
    {Platform::SystemLanguage::Spanish, "Spanish"},       {Platform::SystemLanguage::French, "French"},
    {Platform::SystemLanguage::Portuguese, "Portuguese"}, {Platform::SystemLanguage::Turkish, "Turkish"}};

// Within each language the first label sets the left edge and the scale, and the others are held
// to them. Languages are not compared with one another, so a longer translation may shrink all
// five labels together.
TEST_F(InterfaceLayoutTest, SettingsLabelsShareTheirLeftEdgeAndTheirSizeOnOneLineInEveryLanguage) {
    const char* labels[] = {"MusicToggleLabel", "SoundToggleLabel", "VibrationToggleLabel", "ShakeToggleLabel",
                            "LanguageLabel"};
    for (const auto& l : kLanguages) {
        Launch(l.language);
        handles.menuStateMachine->SetTrigger("ShowSettings");
        Frames(40);
        Build();
        float firstLeft = 0.0f, firstScale = 0.0f;
        for (const char* name : labels) {
            const UiNode* node = Node(name);
            ASSERT_NE(node, nullptr) << name;
            const std::vector<GlyphQuad> glyphs = GlyphsIn(node->rect);
            // An assertion, not an expectation: the extremes below and `front()` need letters to
            // work on.
            ASSERT_GE(glyphs.size(), 3u) << l.name << " " << name;
            float left = 1e9f, right = -1e9f, lowest = 1e9f, highest = -1e9f, tallest = 0.0f;
            for (const GlyphQuad& q : glyphs) {
                left = std::min(left, q.x0);
                right = std::max(right, q.x1);
                // The smaller y of a quad is its foot whichever way up its corners are stored.
                // `lowest` and `highest` both follow feet: with the tallest quad 50 units high
                // they may lie less than 30 apart, which a second line would exceed.
                lowest = std::min(lowest, std::min(q.y0, q.y1));
                highest = std::max(highest, std::min(q.y0, q.y1));
                tallest = std::max(tallest, std::fabs(q.y1 - q.y0));
            }
            EXPECT_LE(right, node->rect.xMax() + 1.0f) << l.name << " " << name;
            // One line: every letter's foot within a descender of the others'.
            EXPECT_LT(highest - lowest, 0.6f * tallest) << l.name << " " << name << " wraps";
            // The size drawn at: a quad's width against its glyph's width in the atlas.
            const GlyphQuad& q = glyphs.front();
            // Dividing by the atlas width cancels the letter's own shape, so labels starting with
            // different letters compare: 30 units drawn from 20 atlas pixels is 1.5.
            const float scale = (q.x1 - q.x0) / ((q.u1 - q.u0) * builder.font().width());
            if (name == labels[0]) {
                firstLeft = left;
                firstScale = scale;
            }
            EXPECT_NEAR(scale, firstScale, firstScale * 0.01f) << l.name << " " << name << " is drawn at another size";
            EXPECT_NEAR(left, firstLeft, 6.0f) << l.name << " " << name << " is not on the column's left edge";
            EXPECT_NEAR(left, node->rect.x, 12.0f) << l.name << " " << name;
        }
    }
}

TEST_F(InterfaceLayoutTest, EveryControlIsATouchTargetOfAtLeast44Points) {
    // 44 pt of a 390 pt wide phone on the 1080 units wide canvas.
    constexpr float kSmallest = 44.0f * 1080.0f / 390.0f;
    // Triggers are fired in order, as "about" is reached through the settings. The confirmation
    // has no trigger here; its object is switched on directly.
    struct Screen {
        const char* what;
        std::vector<const char*> triggers;
        bool confirmation;
    };
    const Screen screens[] = {{"game", {}, false},
                              {"settings", {"ShowSettings"}, false},
                              {"delete confirmation", {"ShowSettings"}, true},
                              {"about", {"ShowSettings", "ShowAbout"}, false},
                              {"shop", {"ShowShop"}, false},
                              {"tutorial", {"ShowTutorial"}, false},
                              {"rate prompt", {"ShowRate"}, false},
                              {"quit", {"ShowQuit"}, false}};
    for (const auto& s : screens) {
        // Each screen gets a new launch, so nothing opened for the last one is still there.
        Launch(Platform::SystemLanguage::English);
        for (const char* trigger : s.triggers) {
            handles.menuStateMachine->SetTrigger(trigger);
            // Stepped after each trigger, so the next one arrives when the state machine has had
            // time to move on.
            Frames(40);
        }
        if (s.confirmation) handles.deleteConfirm->SetActive(true);
        Frames(2);
        Build();
        int controls = 0;
        for (const UiNode& node : nodes) {
            const auto* button = node.object->GetComponent<Platform::UIButton>();
            // Controls of faded-out panels are still in the node list; their alpha of zero tells
            // them apart.
            if (!button || !button->isActiveAndEnabled() || node.alpha <= 0.0f) continue;
            // The area that takes the press is measured, not the rectangle the control is laid out
            // in.
            const Rect hit = HitRect(node);
            // Only what is on screen: the shop's far cards are scrolled out of view.
            if (hit.xMax() < node.clip.x || hit.x > node.clip.xMax()) continue;
            ++controls;
            // The shorter side counts, so both must reach about 121.8 canvas units.
            EXPECT_GE(std::min(hit.width, hit.height), kSmallest) << s.what << ": " << node.object->name;
        }
        // Without this, a screen on which no control was found would pass with nothing checked.
        EXPECT_GT(controls, 0) << s.what;
    }
}

}  // namespace
