// Keyboard focus over the interface: which controls are in reach and in what order, what the keys do
// with them, and the ring the renderer draws around the focused one.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/backends/render/KeyboardFocus.h"

namespace RenderTest {
namespace {

using Platform::GameObject;
using Platform::KeyCode;
using Platform::Vector2;
using Platform::Render::KeyboardFocus;

class KeyboardFocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Headless::Options options;
        options.dataFolder = LUMORA_TEST_DATA;
        engine = Platform::Headless::CreateEngine(options);
        canvas = &engine->scene().CreateObject("Canvas");
        canvas->AddComponent<Platform::RectLayout>().size = {1080.0f, 1920.0f};
    }
    void TearDown() override { engine.reset(); }

    GameObject& Box(GameObject& parent, const std::string& name, Vector2 offset, Vector2 size) {
        GameObject& object = engine->scene().CreateObject(name, &parent);
        auto& layout = object.AddComponent<Platform::RectLayout>();
        layout.offset = offset;
        layout.size = size;
        return object;
    }
    Platform::UIButton& Button(GameObject& parent, const std::string& name, Vector2 offset) {
        GameObject& object = Box(parent, name, offset, {200.0f, 120.0f});
        object.AddComponent<Platform::UIImage>().sprite = "button";
        auto& button = object.AddComponent<Platform::UIButton>();
        button.onClick.Add(this, [this, name] { clicked.push_back(name); });
        return button;
    }
    std::vector<std::string> Order() {
        std::vector<std::string> names;
        for (const auto& c : KeyboardFocus::ControlsOnScreen(*engine)) names.push_back(c.button->gameObject().name);
        return names;
    }
    std::string Focused() {
        const auto* button = KeyboardFocus::Of(*engine).focused();
        return button ? button->gameObject().name : "";
    }
    bool Key(KeyCode key) { return KeyboardFocus::Of(*engine).Key(*engine, key); }

    std::unique_ptr<Platform::Engine> engine;
    GameObject* canvas = nullptr;
    std::vector<std::string> clicked;
};

TEST_F(KeyboardFocusTest, ControlsAreReadLineByLineFromTheTopAndTabWrapsBothWays) {
    // Out of order in the tree, and a line whose centres differ by a few pixels.
    Button(*canvas, "BottomRight", {300.0f, -400.0f});
    Button(*canvas, "TopRight", {300.0f, 500.0f});
    Button(*canvas, "BottomLeft", {-300.0f, -390.0f});
    Button(*canvas, "TopLeft", {-300.0f, 512.0f});
    Button(*canvas, "Middle", {0.0f, 0.0f});
    EXPECT_EQ(Order(), (std::vector<std::string>{"TopLeft", "TopRight", "Middle", "BottomLeft", "BottomRight"}));

    EXPECT_TRUE(Key(KeyCode::BackTab));
    EXPECT_EQ(Focused(), "BottomRight");  // from nowhere, Shift+Tab starts at the end
    EXPECT_TRUE(Key(KeyCode::Tab));
    EXPECT_EQ(Focused(), "TopLeft");
    EXPECT_TRUE(Key(KeyCode::Tab));
    EXPECT_EQ(Focused(), "TopRight");
    EXPECT_TRUE(Key(KeyCode::BackTab));
    EXPECT_TRUE(Key(KeyCode::BackTab));
    EXPECT_EQ(Focused(), "BottomRight");
    EXPECT_TRUE(engine->scene().Find("BottomRight")->GetComponent<Platform::UIButton>()->focused);
}

TEST_F(KeyboardFocusTest, OnlyWhatATapWouldReachIsInReach) {
    Button(*canvas, "UnderPanel", {0.0f, 700.0f});
    Button(*canvas, "Covered", {0.0f, 0.0f});
    Button(*canvas, "Off", {0.0f, -200.0f}).interactable = false;
    GameObject& cover = Box(*canvas, "Cover", {0.0f, 0.0f}, {300.0f, 300.0f});
    cover.AddComponent<Platform::UIImage>().color = Platform::Color::White();
    EXPECT_EQ(Order(), (std::vector<std::string>{"UnderPanel"}));

    // A shown group over the whole canvas is a layer on top, even while it is still growing.
    GameObject& panel = Box(*canvas, "Panel", {}, {1080.0f, 1920.0f});
    panel.AddComponent<Platform::CanvasGroup>();
    panel.transform().localScale = {0.9f, 0.9f, 0.9f};
    Button(panel, "OnPanel", {0.0f, -600.0f});
    EXPECT_EQ(Order(), (std::vector<std::string>{"OnPanel"}));
    panel.GetComponent<Platform::CanvasGroup>()->alpha = 0.0f;
    EXPECT_EQ(Order(), (std::vector<std::string>{"UnderPanel"}));
}

TEST_F(KeyboardFocusTest, EnterAndSpacePressTheFocusedControlAndOtherwiseAreTheGames) {
    Platform::UIButton& only = Button(*canvas, "Only", {});
    EXPECT_FALSE(Key(KeyCode::Return));  // nothing focused: the game asks
    EXPECT_TRUE(Key(KeyCode::Tab));
    EXPECT_TRUE(Key(KeyCode::Return));
    EXPECT_TRUE(Key(KeyCode::Space));
    EXPECT_EQ(clicked, (std::vector<std::string>{"Only", "Only"}));

    // Its screen gone, the key is the game's again and the focus goes.
    only.gameObject().SetActive(false);
    EXPECT_FALSE(Key(KeyCode::Space));
    EXPECT_EQ(Focused(), "");
    EXPECT_EQ(clicked.size(), 2u);
    EXPECT_FALSE(Key(KeyCode::Escape));
}

TEST_F(KeyboardFocusTest, ScreensThatOpenTakeTheFocusAndGiveItBackWhenTheyClose) {
    Button(*canvas, "Opener", {0.0f, 600.0f});
    Button(*canvas, "Other", {0.0f, 300.0f});
    // A panel over the whole canvas with its safe action, and a dialog of its own over its controls.
    GameObject& panel = Box(*canvas, "Panel", {}, {1080.0f, 1920.0f});
    panel.AddComponent<Platform::CanvasGroup>();
    Button(panel, "Risky", {-250.0f, 0.0f});
    Button(panel, "Safe", {250.0f, 0.0f}).defaultFocus = true;
    GameObject& dialog = Box(panel, "Dialog", {}, {900.0f, 900.0f});
    dialog.AddComponent<Platform::UIImage>();
    Button(dialog, "Keep", {0.0f, 200.0f}).defaultFocus = true;
    auto sync = [this] { KeyboardFocus::Of(*engine).Sync(*engine); };
    auto show = [&](GameObject& object, bool on) {
        object.SetActive(on);
        sync();
        return Focused();
    };
    show(panel, false);

    // From the keyboard: onto each screen's safe action as it opens, and back one level as each closes.
    EXPECT_TRUE(Key(KeyCode::Tab));
    EXPECT_EQ(Focused(), "Opener");
    dialog.SetActive(false);
    EXPECT_EQ(show(panel, true), "Safe");
    EXPECT_EQ(show(dialog, true), "Keep");
    EXPECT_EQ(show(dialog, false), "Safe");
    EXPECT_EQ(show(panel, false), "Opener");
    // A moment with nothing in reach (a fade over everything) is no screen of its own.
    GameObject& fade = Box(*canvas, "Fade", {}, {1080.0f, 1920.0f});
    fade.AddComponent<Platform::UIImage>();
    EXPECT_EQ(show(fade, true), "Opener");
    EXPECT_EQ(show(fade, false), "Opener");

    // After a pointer press, screens open and close without focus, and Space is the game's; the next
    // Tab starts on the safe action.
    KeyboardFocus::Of(*engine).PointerUsed(*engine);
    EXPECT_EQ(show(panel, true), "");
    EXPECT_TRUE(Key(KeyCode::Tab));
    EXPECT_EQ(Focused(), "Safe");
    EXPECT_TRUE(Key(KeyCode::Tab));  // Safe was the default, not the first: Tab goes on round the panel
    EXPECT_EQ(Focused(), "Risky");
    KeyboardFocus::Of(*engine).PointerUsed(*engine);
    EXPECT_EQ(show(panel, false), "");
    EXPECT_FALSE(Key(KeyCode::Space));
    EXPECT_TRUE(clicked.empty());
}

TEST_F(KeyboardFocusTest, AModelInTheWorldIsAControlWhereATapWouldReachIt) {
    GameObject& eye = engine->scene().CreateObject("Main Camera");
    eye.transform().localPosition = {0.0f, 0.0f, -10.0f};
    eye.AddComponent<Platform::Camera>().orthographicSize = 5.0f;
    GameObject& ball = engine->scene().CreateObject("Ball");
    ball.transform().localPosition = {0.0f, 1.0f, 0.0f};
    ball.transform().localScale = {2.0f, 2.0f, 2.0f};
    ball.AddComponent<Platform::SphereCollider>();
    auto& mesh = ball.AddComponent<Platform::MeshRenderer>();
    auto& ask = ball.AddComponent<Platform::UIButton>();
    ask.accessibleLabel = "Ask";
    ask.focusOrder = -1;
    ask.defaultFocus = true;
    ask.onClick.Add(this, [this] { clicked.push_back("Ball"); });
    Button(*canvas, "Top", {0.0f, 800.0f});

    // First in the order though lower on screen; its disc is 2 units across, a fifth of the 1920 high
    // canvas, centred one unit (192 pixels) above the middle.
    const auto controls = KeyboardFocus::ControlsOnScreen(*engine);
    ASSERT_EQ(Order(), (std::vector<std::string>{"Ball", "Top"}));
    EXPECT_EQ(controls[0].label, "Ask");
    EXPECT_NEAR(controls[0].rect.center().x, 540.0f, 0.5f);
    EXPECT_NEAR(controls[0].rect.center().y, 1152.0f, 0.5f);
    EXPECT_NEAR(controls[0].rect.width, 384.0f, 0.5f);
    EXPECT_TRUE(Key(KeyCode::Tab));
    EXPECT_EQ(Focused(), "Ball");
    EXPECT_TRUE(Key(KeyCode::Return));
    EXPECT_EQ(clicked, (std::vector<std::string>{"Ball"}));

    // Not while it is not drawn, covered at its centre, or under a layer.
    mesh.SetEnabled(false);
    EXPECT_EQ(Order(), (std::vector<std::string>{"Top"}));
    mesh.SetEnabled(true);
    GameObject& cover = Box(*canvas, "Cover", {0.0f, 192.0f}, {100.0f, 100.0f});
    cover.AddComponent<Platform::UIImage>();
    EXPECT_EQ(Order(), (std::vector<std::string>{"Top"}));
    cover.SetActive(false);
    GameObject& panel = Box(*canvas, "Panel", {}, {1080.0f, 1920.0f});
    panel.AddComponent<Platform::CanvasGroup>();
    Button(panel, "Close", {0.0f, -600.0f});
    EXPECT_EQ(Order(), (std::vector<std::string>{"Close"}));
}

TEST_F(KeyboardFocusTest, TheArrowsTurnTheScrollViewOnScreenByOneItem) {
    EXPECT_FALSE(Key(KeyCode::Right));  // no scroll view: the game's
    GameObject& view = Box(*canvas, "View", {}, {1080.0f, 900.0f});
    auto& scroll = view.AddComponent<Platform::ScrollView>();
    GameObject& content = Box(view, "Content", {}, {2680.0f, 900.0f});
    scroll.content = &content;
    for (int i = 0; i < 5; ++i)
        Box(content, "Item" + std::to_string(i), {-1000.0f + 500.0f * i, 0.0f}, {400.0f, 800.0f});

    struct Case {
        float from;
        KeyCode key;
        float to;
    };
    const Case cases[] = {
        {0.0f, KeyCode::Right, 0.25f}, {0.25f, KeyCode::Right, 0.5f}, {0.6f, KeyCode::Right, 0.75f},
        {0.6f, KeyCode::Left, 0.5f},   {1.0f, KeyCode::Right, 1.0f},  {0.0f, KeyCode::Left, 0.0f},
    };
    for (const auto& c : cases) {
        scroll.horizontalNormalizedPosition = c.from;
        EXPECT_TRUE(Key(c.key)) << c.from;
        EXPECT_FLOAT_EQ(scroll.horizontalNormalizedPosition, c.to) << c.from;
        EXPECT_FALSE(scroll.dragging);
        EXPECT_EQ(scroll.velocity, 0.0f);
    }
}

TEST_F(KeyboardFocusTest, AFieldInFocusTakesTheTypingAndEscapeOnlyLeavesIt) {
    Button(*canvas, "Before", {0.0f, 300.0f});
    Platform::UIButton& fieldButton = Button(*canvas, "Field", {});
    auto& field = fieldButton.gameObject().AddComponent<Platform::UITextField>();
    int submitted = 0;
    field.onSubmit.Add(this, [&submitted] { ++submitted; });
    auto& focus = KeyboardFocus::Of(*engine);

    EXPECT_FALSE(focus.Text(*engine, "lost"));  // no field is being edited
    EXPECT_TRUE(Key(KeyCode::Tab));
    EXPECT_TRUE(Key(KeyCode::Tab));
    EXPECT_TRUE(field.editing);  // the focus on a field is the caret in it
    EXPECT_TRUE(focus.Text(*engine, "ab"));
    // Letters and editing keys are the field's; none presses a control or reaches the game.
    for (KeyCode key : {KeyCode::Space, KeyCode::S, KeyCode::Left, KeyCode::Backspace, KeyCode::Home, KeyCode::End})
        EXPECT_TRUE(Key(key));
    EXPECT_EQ(field.text, "b");
    EXPECT_TRUE(Key(KeyCode::Return));
    EXPECT_EQ(submitted, 1);
    EXPECT_TRUE(clicked.empty());

    EXPECT_TRUE(Key(KeyCode::Escape));  // leaves the field, the focus stays on it
    EXPECT_FALSE(field.editing);
    EXPECT_EQ(Focused(), "Field");
    EXPECT_FALSE(Key(KeyCode::Escape));  // now the game's back key

    // A press put the caret there: Tab walks on from the field, and a press elsewhere leaves it.
    focus.Focus(nullptr);
    field.BeginEditing();
    EXPECT_TRUE(Key(KeyCode::BackTab));
    EXPECT_EQ(Focused(), "Before");
    EXPECT_FALSE(field.editing);
    field.BeginEditing();
    focus.PointerUsed(*engine);
    EXPECT_FALSE(field.editing);
}

// WCAG's contrast ratio of two colours.
float Luminance(Rgb c) {
    auto channel = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}
float Contrast(Rgb a, Rgb b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

class FocusRingTest : public RenderFixture {};

TEST_F(FocusRingTest, TheFocusedControlHasARingThatStandsOutFromAroundIt) {
    AddCamera();
    GameObject& canvas = AddCanvas();
    // A light control on the dark backdrop, 400x200 canvas pixels in the middle: at this size its left
    // edge is at x = 170 and the canvas is drawn at half scale.
    GameObject& object = AddImage(canvas, "Control", {}, {400.0f, 200.0f}, "", {0.8f, 0.78f, 0.95f, 1.0f});
    auto& button = object.AddComponent<Platform::UIButton>();
    const Picture plain = Render();
    KeyboardFocus::Of(*engine).Focus(&button);
    const Picture ringed = Render();

    const int y = kHeight / 2;
    const Rgb outer = ringed.At(162, y), inner = ringed.At(165, y), face = ringed.At(180, y);
    const Rgb backdrop = plain.At(162, y);
    EXPECT_GE(Contrast(outer, backdrop), 3.0f);
    EXPECT_GE(Contrast(inner, face), 3.0f);
    EXPECT_GE(Contrast(outer, inner), 3.0f);
    EXPECT_LT(plain.At(165, y).Distance(backdrop), 0.05f);  // no ring without the focus
    EXPECT_LT(face.Distance(plain.At(180, y)), 0.05f);      // the face itself is untouched

    KeyboardFocus::Of(*engine).PointerUsed(*engine);
    EXPECT_LT(Render().At(162, y).Distance(backdrop), 0.05f);
}

TEST_F(FocusRingTest, AModelThatIsAControlGetsARoundRing) {
    AddCamera();
    Ball ball = AddBall({0.1f, 0.1f, 0.12f, 1.0f}, false);
    ball.object->AddComponent<Platform::SphereCollider>();
    auto& button = ball.object->AddComponent<Platform::UIButton>();
    const Picture plain = Render();
    KeyboardFocus::Of(*engine).Focus(&button);
    const Picture ringed = Render();

    // The ball is 2.25 units across in a 10 unit high view: 216 pixels of 960; its glass reaches 1.06
    // of that. The ring lies just outside, the same distance out above and beside it, and nothing of it
    // crosses the ball.
    const int cx = kWidth / 2, cy = kHeight / 2;
    auto ringAt = [&](int dx, int dy) {
        for (int r = 110; r < 150; ++r)
            if (ringed.At(cx + dx * r, cy + dy * r).Distance(plain.At(cx + dx * r, cy + dy * r)) > 0.5f) return r;
        return 0;
    };
    const int right = ringAt(1, 0), up = ringAt(0, -1);
    EXPECT_GT(right, 116);
    EXPECT_LE(std::abs(right - up), 1);
    EXPECT_GE(Contrast(ringed.At(cx + right + 1, cy), plain.At(cx + right + 1, cy)), 3.0f);
    EXPECT_LT(ringed.At(cx, cy).Distance(plain.At(cx, cy)), 0.05f);
    EXPECT_LT(ringed.At(cx + 100, cy).Distance(plain.At(cx + 100, cy)), 0.05f);
}

}  // namespace
}  // namespace RenderTest
