// Input latched per frame: pointer press, hold and release on colliders, the pointer axes, the back key,
// acceleration, and presses on interface buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "EngineFixture.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/UI.h"

namespace PlatformTest {
namespace {

using Platform::KeyCode;
using Platform::Vector2;

// 1080x1920 screen, orthographic size 5: 192 pixels per world unit, the centre at world (0, 0).
constexpr Vector2 kOnBall{540.0f, 960.0f};
// 150 pixels are about 0.78 world units, still inside the ball's radius of 1 (192 pixels); the 300
// pixels of kAway are about 1.56 units and miss it.
constexpr Vector2 kBallEdge{540.0f + 150.0f, 960.0f};
constexpr Vector2 kAway{540.0f + 300.0f, 960.0f};

// Writes only the pointer calls it receives.
class PointerRecorder : public Platform::Component {
public:
    // Unlike Recorder it leaves out waking, starting and updating, so a test can compare the whole
    // journal with the pointer calls it expects. The journal is not checked for null and must be
    // given.
    PointerRecorder(Journal* journal_, std::string label_) : journal(journal_), label(std::move(label_)) {}
    Journal* journal;
    std::string label;

protected:
    void OnPointerDown() override { Note("OnPointerDown"); }
    void OnPointerDrag() override { Note("OnPointerDrag"); }
    void OnPointerUp() override { Note("OnPointerUp"); }
    void OnPointerUpAsButton() override { Note("OnPointerUpAsButton"); }
    void OnDisable() override { Note("OnDisable"); }

private:
    void Note(const char* call) { journal->push_back(label + ":" + call); }
};

class InputTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto& camera = Object("Camera");
        // The camera looks along +z from -10, so an object with a smaller z is nearer to it.
        camera.transform().localPosition = {0, 0, -10};
        camera.AddComponent<Platform::Camera>();
        // The scene owns the object; this pointer is good only while the ball exists.
        ball = &Ball("ball", 0.0f);
    }
    // A sphere of world radius 1 at the centre, `depth` along the view axis.
    Platform::GameObject& Ball(const std::string& name, float depth) {
        auto& object = Object(name);
        object.transform().localPosition = {0, 0, depth};
        object.transform().localScale = {2, 2, 2};
        object.AddComponent<Platform::SphereCollider>();
        object.AddComponent<PointerRecorder>(&journal, name);
        return object;
    }
    void Press(Vector2 at) {
        // Queued input takes effect at the next frame, so a press or release costs one frame, and
        // that frame's other calls land in the journal as well.
        engine->input().QueuePointerDown(at);
        Frames(1);
    }
    void Release(Vector2 at) {
        engine->input().QueuePointerUp(at);
        Frames(1);
    }
    long Count(const std::string& entry) const { return std::count(journal.begin(), journal.end(), entry); }

    Platform::GameObject* ball = nullptr;
};

TEST_F(InputTest, PressAndReleaseOnTheBallIsAButtonPress) {
    Press(kOnBall);
    // The frame of the press already brings the first drag call.
    EXPECT_EQ(journal, (Journal{"ball:OnPointerDown", "ball:OnPointerDrag"}));
    EXPECT_TRUE(engine->input().pointerHeld());
    journal.clear();
    // The release need not hit the same point: the edge is still on the ball, so it counts as a
    // button press.
    Release(kBallEdge);
    EXPECT_EQ(journal, (Journal{"ball:OnPointerUp", "ball:OnPointerUpAsButton"}));
    EXPECT_FALSE(engine->input().pointerHeld());
}

TEST_F(InputTest, ReleaseAwayFromTheBallIsOnlyARelease) {
    Press(kBallEdge);
    journal.clear();
    Release(kAway);
    EXPECT_EQ(journal, (Journal{"ball:OnPointerUp"}));
}

TEST_F(InputTest, PressAwayAndReleaseOnTheBallReachesNothing) {
    Press(kAway);
    Release(kOnBall);
    EXPECT_TRUE(journal.empty());
}

TEST_F(InputTest, DragIsCalledEveryFrameTheBallIsHeldEvenOffTheBall) {
    Press(kOnBall);
    for (int i = 0; i < 3; ++i) {
        engine->input().QueuePointerMove(kAway, {1.0f, 0.0f});
        Frames(1);
    }
    // One drag from the frame of the press and three from the held frames. The release frame adds
    // none, so the count stays at 4 afterwards.
    EXPECT_EQ(Count("ball:OnPointerDrag"), 4);
    Release(kAway);
    Frames(3);
    EXPECT_EQ(Count("ball:OnPointerDrag"), 4);
    EXPECT_EQ(Count("ball:OnPointerUp"), 1);
    EXPECT_EQ(Count("ball:OnPointerUpAsButton"), 0);
}

TEST_F(InputTest, PressAndReleaseBetweenTwoFramesStillArriveInOrder) {
    engine->input().QueuePointerDown(kOnBall);
    engine->input().QueuePointerUp(kOnBall);
    Frames(1);
    // Both changes are latched in one frame and keep their order. No drag comes between them,
    // because the pointer is not held past that frame.
    EXPECT_EQ(journal, (Journal{"ball:OnPointerDown", "ball:OnPointerUp", "ball:OnPointerUpAsButton"}));
}

TEST_F(InputTest, NearestColliderTakesThePressAndSwitchedOffOnesAreSkipped) {
    // At z = -1 this ball lies nearer to the camera than the first one at 0, and both cover the
    // centre of the screen.
    auto& front = Ball("front", -1.0f);
    Press(kOnBall);
    Release(kOnBall);
    EXPECT_EQ(Count("front:OnPointerUpAsButton"), 1);
    EXPECT_EQ(Count("ball:OnPointerDown"), 0);

    front.SetActive(false);
    Press(kOnBall);
    Release(kOnBall);
    EXPECT_EQ(Count("ball:OnPointerUpAsButton"), 1);

    // Only the collider is switched off; the ball and its recorder stay active, so the empty
    // journal shows that the hit test itself skipped it.
    ball->GetComponent<Platform::SphereCollider>()->SetEnabled(false);
    journal.clear();
    Press(kOnBall);
    Release(kOnBall);
    EXPECT_TRUE(journal.empty());
}

TEST_F(InputTest, DisabledComponentOfThePressedObjectHearsNothingWhileItsSiblingsDo) {
    auto& deaf = ball->AddComponent<PointerRecorder>(&journal, "deaf");
    deaf.SetEnabled(false);
    Press(kOnBall);
    Release(kOnBall);
    // Single entries are counted instead of comparing the journal, because the recorder also notes
    // OnDisable.
    EXPECT_EQ(Count("ball:OnPointerUpAsButton"), 1);
    EXPECT_EQ(Count("deaf:OnPointerDown"), 0);
}

TEST_F(InputTest, ObjectSwitchedOffWhileHeldGetsNoMoreCalls) {
    Press(kOnBall);
    ball->SetActive(false);
    Frames(2);
    Release(kOnBall);
    // OnDisable comes from SetActive. The hold ends there: two further frames bring no drag and
    // the release brings no OnPointerUp.
    EXPECT_EQ(journal, (Journal{"ball:OnPointerDown", "ball:OnPointerDrag", "ball:OnDisable"}));
}

TEST_F(InputTest, WithoutACameraNothingIsHit) {
    // Screen points become hits through the camera, so without one a press has to pass without
    // effect.
    scene().Destroy(*scene().Find("Camera"));
    Frames(1);
    Press(kOnBall);
    Release(kOnBall);
    EXPECT_TRUE(journal.empty());
}

TEST_F(InputTest, PointerAxesSumTheMovesOfOneFrameAndFallBackToZero) {
    auto& input = engine->input();
    input.QueuePointerMove({600, 900}, {2.0f, 1.0f});
    input.QueuePointerMove({610, 905}, {0.5f, -3.0f});
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f) << "nothing counts before the frame latches it";
    Frames(1);
    // The moves of a frame are added up: 2.0 + 0.5 = 2.5 across and 1.0 - 3.0 = -2.0 up. The
    // position is not summed; the last one counts.
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 2.5f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -2.0f);
    // Unknown axis names read as 0, and case counts.
    EXPECT_EQ(input.GetAxis("Mouse Z"), 0.0f);
    EXPECT_EQ(input.GetAxis("mouse x"), 0.0f);
    EXPECT_EQ(input.pointerPosition(), (Vector2{610, 905}));
    // A frame without moves clears the axes but keeps the position.
    Frames(1);
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(input.GetAxis("Mouse Y"), 0.0f);
    EXPECT_EQ(input.pointerPosition(), (Vector2{610, 905}));
}

TEST_F(InputTest, BackKeyIsDownForExactlyOneFrame) {
    auto& watcher = Object("watcher").AddComponent<Scripted>();
    int framesSeen = 0;
    // Counts from within Update, where game code asks for the key. Five frames run in all, and
    // only the one that latches the key may see it.
    watcher.onUpdate = [&](Scripted&) {
        if (engine->input().GetKeyDown(KeyCode::Escape)) ++framesSeen;
    };
    Frames(1);
    engine->input().QueueKeyDown(KeyCode::Escape);
    EXPECT_FALSE(engine->input().GetKeyDown(KeyCode::Escape));
    Frames(1);
    EXPECT_TRUE(engine->input().GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(engine->input().GetKeyDown(KeyCode::Space));
    Frames(3);
    EXPECT_EQ(framesSeen, 1);
}

TEST_F(InputTest, AccelerationReadsAsLyingFlatUntilTheDeviceReportsAndThenHoldsTheReport) {
    auto& input = engine->input();
    EXPECT_EQ(input.acceleration(), (Platform::Vector3{0, 0, -1}));
    Frames(1);
    EXPECT_EQ(input.acceleration(), (Platform::Vector3{0, 0, -1}));
    input.SetAcceleration({0.5f, -2.0f, 0.1f});
    // A new report waits for the next frame like queued input, but then holds, where the pointer
    // axes fall back to 0.
    EXPECT_EQ(input.acceleration(), (Platform::Vector3{0, 0, -1}));
    Frames(1);
    EXPECT_EQ(input.acceleration(), (Platform::Vector3{0.5f, -2.0f, 0.1f}));
    Frames(2);
    EXPECT_EQ(input.acceleration(), (Platform::Vector3{0.5f, -2.0f, 0.1f}));
}

TEST_F(InputTest, ButtonClickReachesItsListenersOnlyWhenItCanBePressed) {
    auto& object = Object("button");
    auto& button = object.AddComponent<Platform::UIButton>();
    int presses = 0;
    // The fixture's address is the subscriber key, and Remove below needs the same one.
    button.onClick.Add(this, [&] { ++presses; });
    button.Click();
    EXPECT_EQ(presses, 1);
    button.interactable = false;
    button.Click();
    button.interactable = true;
    object.SetActive(false);
    // Click does nothing while the button is not interactable or its object is switched off, so
    // the count stays at 1 through both attempts.
    button.Click();
    EXPECT_EQ(presses, 1);
    object.SetActive(true);
    button.onClick.Remove(this);
    button.Click();
    EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace PlatformTest
