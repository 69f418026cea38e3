// Colour fades on the four kinds of target (steps, ends, waits, the renderer's own material) and the
// scene helpers: the camera corner, the tolerant 2D comparison and spawning a switched-off copy.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "effects/Tools.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "platform/backends/headless/HeadlessBackend.h"

namespace {

using OrvaneGames::Tools;
using Platform::Color;

constexpr float kFrame = 0.25f;
// Each channel is exact in binary, and red, green and blue differ, so fade steps can be compared
// with exact equality and a swapped channel is noticed.
const Color kEnd{1.0f, 0.5f, 0.0f, 1.0f};

// Owns the fades, as the component that starts them would in a scene.
class FadeHost : public Platform::Component {};

// One kind of fade target, reached through the same few operations.
struct FadeTarget {
    // The closures hold a plain pointer to the component they were made for, so they may not be
    // called once the drawable has been destroyed.
    std::function<Color()> read;
    std::function<void(Color)> write;
    std::function<Platform::Routine(Color, float)> change;
    std::function<Platform::Routine(Color, float, float)> waitAndChange;
};

enum class Kind { Sprite, Text, Image, Mesh };

class ToolsFadeTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        Platform::Headless::Options options;
        options.dataFolder = LUMORA_TEST_DATA;
        engine = Platform::Headless::CreateEngine(options);
        // The host sits on a different object from the drawable. Destroying the drawable then
        // removes only the fade's target, and the coroutine's owner lives on.
        host = &engine->scene().CreateObject("Host").AddComponent<FadeHost>();
        drawable = &engine->scene().CreateObject("Drawable");
        target = MakeTarget(GetParam());
        // Fades start from transparent black, so after a fraction f of the time the expected
        // colour is simply f times the end colour.
        target.write(Color::Clear());
        // The first step of a fade uses the duration of the frame it is started in.
        engine->Step(kFrame);
    }
    void TearDown() override { engine.reset(); }

    // Each case keeps the component's concrete type in its lambdas, which is how the matching
    // overload of ChangeColor is chosen. The mesh case leaves the switch and is built below it, so
    // the function returns on that path too.
    FadeTarget MakeTarget(Kind kind) {
        switch (kind) {
            case Kind::Sprite: {
                auto* t = &drawable->AddComponent<Platform::SpriteRenderer>();
                return {[t] { return t->color; }, [t](Color c) { t->color = c; },
                        [t](Color c, float d) { return Tools::ChangeColor(*t, c, d); },
                        [t](Color c, float d, float w) { return Tools::WaitAndChangeColor(*t, c, d, w); }};
            }
            case Kind::Text: {
                auto* t = &drawable->AddComponent<Platform::UIText>();
                return {[t] { return t->color; }, [t](Color c) { t->color = c; },
                        [t](Color c, float d) { return Tools::ChangeColor(*t, c, d); },
                        [t](Color c, float d, float w) { return Tools::WaitAndChangeColor(*t, c, d, w); }};
            }
            case Kind::Image: {
                auto* t = &drawable->AddComponent<Platform::UIImage>();
                return {[t] { return t->color; }, [t](Color c) { t->color = c; },
                        [t](Color c, float d) { return Tools::ChangeColor(*t, c, d); },
                        [t](Color c, float d, float w) { return Tools::WaitAndChangeColor(*t, c, d, w); }};
            }
            case Kind::Mesh: break;
        }
        auto* t = &drawable->AddComponent<Platform::MeshRenderer>();
        // A material has to be added first, because reading and writing the mesh's colour both go
        // through material().
        t->materials.push_back(std::make_shared<Platform::Material>());
        return {[t] { return t->material().color; }, [t](Color c) { t->material().color = c; },
                [t](Color c, float d) { return Tools::ChangeColor(*t, c, d); },
                [t](Color c, float d, float w) { return Tools::WaitAndChangeColor(*t, c, d, w); }};
    }

    bool Running(Platform::RoutineId id) { return engine->routines().IsRunning(id); }

    std::unique_ptr<Platform::Engine> engine;
    FadeHost* host = nullptr;
    Platform::GameObject* drawable = nullptr;
    FadeTarget target;
};

TEST_P(ToolsFadeTest, WritesOneStepPerFrameAndEndsOnTheEndColour) {
    // StartCoroutine runs the fade up to its first wait, so the colour for 0.25 is already written
    // before the loop takes its first step.
    const auto id = host->StartCoroutine(target.change(kEnd, 1.0f));
    for (const float f : {0.25f, 0.5f, 0.75f, 1.0f}) {
        // At f = 0.5 the lerp from transparent black gives (0.5, 0.25, 0, 0.5).
        EXPECT_EQ(target.read(), (Color{f, 0.5f * f, 0.0f, f})) << f;
        // Still running at f = 1 as well: the fade waits one more frame after writing the end
        // colour, and the step at the end of the last pass lets it finish.
        EXPECT_TRUE(Running(id));
        engine->Step(kFrame);
    }
    EXPECT_FALSE(Running(id));
    EXPECT_EQ(target.read(), kEnd);
}

TEST_P(ToolsFadeTest, AFrameLongerThanTheFadeWritesTheEndColourAtOnce) {
    const auto id = host->StartCoroutine(target.change(kEnd, 0.1f));
    // A frame of 0.25 against a duration of 0.1 would be a progress of 2.5. It has to be limited
    // to 1, or the colour would overshoot the end.
    EXPECT_EQ(target.read(), kEnd);
    EXPECT_TRUE(Running(id));
    engine->Step(kFrame);
    EXPECT_FALSE(Running(id));
}

TEST_P(ToolsFadeTest, ANonPositiveDurationEndsWithoutWriting) {
    for (const float duration : {0.0f, -1.0f}) {
        const auto id = host->StartCoroutine(target.change(kEnd, duration));
        // The routine finishes inside StartCoroutine, before any frame passes. As nothing is
        // written, the second duration starts from the same transparent black.
        EXPECT_FALSE(Running(id));
        EXPECT_EQ(target.read(), Color::Clear());
    }
}

TEST_P(ToolsFadeTest, TheWaitingFadeReadsItsStartColourAfterTheWait) {
    const auto id = host->StartCoroutine(target.waitAndChange(kEnd, 1.0f, 0.5f));
    const Color during{0.0f, 0.0f, 1.0f, 1.0f};
    // Written after the fade was started but during its wait. A fade that had remembered its start
    // colour at the call would begin from transparent black and fail below.
    target.write(during);
    // One frame covers 0.25 of the 0.5 wait, so the colour must be untouched here; the second
    // frame completes the wait.
    engine->Step(kFrame);
    EXPECT_EQ(target.read(), during);
    EXPECT_TRUE(Running(id));
    engine->Step(kFrame);
    // The wait is over in this frame: the first step starts from what the target showed then.
    EXPECT_EQ(target.read(), (Color{0.25f, 0.125f, 0.75f, 1.0f}));
    for (int i = 0; i < 3; ++i) engine->Step(kFrame);
    EXPECT_EQ(target.read(), kEnd);
    engine->Step(kFrame);
    EXPECT_FALSE(Running(id));
}

TEST_P(ToolsFadeTest, AFadeWhoseTargetIsDestroyedEndsQuietly) {
    const auto id = host->StartCoroutine(target.change(kEnd, 1.0f));
    // The fade has written one step and is waiting when its target goes. It must notice this on
    // resuming and end by itself, without logging an error or writing to the destroyed component.
    engine->scene().Destroy(*drawable);
    engine->Step(kFrame);
    engine->Step(kFrame);
    EXPECT_FALSE(Running(id));
    EXPECT_EQ(engine->log().CountErrors(), 0u);
}

// Supplies the suffix of each generated test's name. The names must be unique and made of letters,
// digits or underscores, or the test framework rejects them.
std::string KindName(const ::testing::TestParamInfo<Kind>& info) {
    switch (info.param) {
        case Kind::Sprite: return "Sprite";
        case Kind::Text: return "Text";
        case Kind::Image: return "Image";
        case Kind::Mesh: return "Mesh";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(ToolsTargets, ToolsFadeTest,
                         ::testing::Values(Kind::Sprite, Kind::Text, Kind::Image, Kind::Mesh), KindName);

class ToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Headless::Options options;
        options.dataFolder = LUMORA_TEST_DATA;
        engine = Platform::Headless::CreateEngine(options);
    }
    void TearDown() override { engine.reset(); }

    std::unique_ptr<Platform::Engine> engine;
};

TEST_F(ToolsTest, AMeshFadeChangesOnlyTheRenderersOwnMaterial) {
    auto shared = std::make_shared<Platform::Material>();
    shared->color = Color::Black();
    auto& first = engine->scene().CreateObject("First").AddComponent<Platform::MeshRenderer>();
    auto& second = engine->scene().CreateObject("Second").AddComponent<Platform::MeshRenderer>();
    first.materials = {shared};
    second.materials = {shared};
    auto& host = engine->scene().CreateObject("Host").AddComponent<FadeHost>();
    // Gives the engine a frame duration of 0.25 before the fade starts. With a fade of the same
    // length, the first step then reaches white at once and no further frame is needed.
    engine->Step(kFrame);
    host.StartCoroutine(Tools::ChangeColor(first, Color::White(), 0.25f));
    EXPECT_EQ(first.material().color, Color::White());
    // Both renderers were given the same material object, so a fade that wrote to it directly
    // would turn this one white and the second renderer with it.
    EXPECT_EQ(shared->color, Color::Black());
    // Reads the slot directly rather than through material(), so the check sees the object the
    // second renderer was given.
    EXPECT_EQ(second.materials[0]->color, Color::Black());
}

TEST_F(ToolsTest, RBCamPosIsTheRightBottomCornerOnTheNearPlane) {
    auto& cameraObject = engine->scene().CreateObject("Main Camera");
    cameraObject.transform().localPosition = {1.0f, 0.0f, -10.0f};
    auto& camera = cameraObject.AddComponent<Platform::Camera>();
    camera.orthographicSize = 5.0f;
    camera.aspectOverride = 0.5f;
    camera.nearClipPlane = 0.3f;
    const Platform::Vector3 corner = Tools::RBCamPos();
    // The half height is 5 and the aspect 0.5, so the half width is 2.5 and x = 1 + 2.5 = 3.5.
    // Likewise y = 0 - 5 = -5, and z = -10 + 0.3 = -9.7 on the near plane.
    EXPECT_FLOAT_EQ(corner.x, 3.5f);
    EXPECT_FLOAT_EQ(corner.y, -5.0f);
    EXPECT_FLOAT_EQ(corner.z, -9.7f);
}

TEST_F(ToolsTest, RBCamPosWithoutACameraIsLoggedAndZero) {
    // The zero vector is also a possible corner, so the log entry is what tells a caller that no
    // camera was found.
    EXPECT_EQ(Tools::RBCamPos(), Platform::Vector3::Zero());
    EXPECT_TRUE(engine->log().Contains("Tools.RBCamPos: the scene has no main camera"));
}

TEST(ToolsVectors, Compares2DVectorsWithTheTolerantComparison) {
    struct Case {
        Platform::Vector2 a, b;
        bool equal;
    };
    // The tolerance grows with the values: a gap of about 0.0001 passes at 1000, while 0.001 fails
    // at 1, once in y alone and once in x alone. Next to zero it nearly vanishes, so the smallest
    // positive float counts as equal but 1e-30 does not.
    const Case cases[] = {
        {{1.0f, 2.0f}, {1.0f, 2.0f}, true},
        {{1000.0f, -3.0f}, {1000.0001f, -3.0f}, true},
        {{1.0f, 2.0f}, {1.0f, 2.001f}, false},
        {{1.0f, 2.0f}, {1.001f, 2.0f}, false},
        {{0.0f, 0.0f}, {std::numeric_limits<float>::denorm_min(), 0.0f}, true},
        {{0.0f, 0.0f}, {1e-30f, 0.0f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tools::IsVectors2DEqual(c.a, c.b), c.equal)
            << c.a.x << "," << c.a.y << " vs " << c.b.x << "," << c.b.y;
}

TEST_F(ToolsTest, SpawnObjMakesASwitchedOffUnturnedCopyUnderTheParentAtTheTemplatesPosition) {
    auto& parent = engine->scene().CreateObject("Cards");
    // The parent is moved, turned and scaled so that local and world values differ. Had the
    // template's position been kept as a local one, the world z would be 2 * 3 = 6 instead of 3.
    parent.transform().localPosition = {10.0f, 0.0f, 0.0f};
    parent.transform().localRotation = Platform::Quaternion::Euler(0.0f, 0.0f, 90.0f);
    parent.transform().localScale = {2.0f, 2.0f, 2.0f};
    // Counts how often the prefab's builder runs; one spawn must build exactly one copy. The
    // lambda captures it by reference, so the prefab must not outlive it.
    int built = 0;
    const Platform::Prefab card{"CardTemplate", [&built](Platform::GameObject& root) {
                                    ++built;
                                    root.transform().localPosition = {1.0f, 2.0f, 3.0f};
                                    root.transform().localRotation = Platform::Quaternion::Euler(0.0f, 0.0f, 45.0f);
                                    root.CreateChild("Face");
                                }};
    Platform::Transform* copy = Tools::SpawnObj(card, "Card_3", &parent.transform());
    // Stops the test here on null, because the checks below dereference the copy.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(copy->gameObject().name, "Card_3");
    EXPECT_FALSE(copy->gameObject().activeSelf());
    EXPECT_EQ(copy->parent(), &parent.transform());
    EXPECT_NE(copy->Find("Face"), nullptr);
    const Platform::Vector3 world = copy->position();
    EXPECT_NEAR(world.x, 1.0f, 1e-4f);
    EXPECT_NEAR(world.y, 2.0f, 1e-4f);
    EXPECT_NEAR(world.z, 3.0f, 1e-4f);
    // Neither the template's 45 degrees nor the parent's 90 may show in the world rotation, so the
    // copy needs a local rotation that cancels the parent's.
    EXPECT_LT(Platform::Quaternion::Angle(copy->rotation(), Platform::Quaternion::Identity()), 0.01f);
}

}  // namespace
