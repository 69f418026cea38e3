// Routines: when their steps run relative to the frame, how waits are timed, and how they end with
// their owner.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>

#include "EngineFixture.h"
#include "platform/Routine.h"

namespace PlatformTest {
namespace {

using Platform::NextFrame;
using Platform::Routine;
using Platform::WaitForSeconds;

// Joins a label with the current frame number, as in "update@2", so one comparison of the journal
// checks both the order of events and the frame of each.
std::string Tagged(const std::string& what) { return what + "@" + std::to_string(FrameNumber()); }

// Sets a flag when the routine's frame is destroyed, proving that a stopped routine is freed.
struct FreedFlag {
    // Points to a flag outside the routine, because the flag must still be readable after the
    // routine's frame is gone.
    bool* flag;
    ~FreedFlag() { *flag = true; }
};

// The label is taken by value, so the copy lives in the routine's frame across its waits. The
// journal is only referenced and must outlive the routine. The first note is written before any
// wait, so resumes = 2 gives three entries.
Routine NoteEachStep(Journal& journal, std::string label, int resumes) {
    journal.push_back(Tagged(label));
    for (int i = 0; i < resumes; ++i) {
        co_await NextFrame{};
        journal.push_back(Tagged(label));
    }
}

Routine CountForever(int& steps, bool& freed) {
    // Being a local of the routine, the guard is destroyed together with its frame. The loop has
    // no end of its own, so the flag can only be set by something stopping the routine from
    // outside.
    FreedFlag guard{&freed};
    for (;;) {
        ++steps;
        co_await NextFrame{};
    }
}

// Leaves resumedAt untouched until the wait is over, so the caller's starting value of 0 means
// "not yet".
Routine WaitThenNote(float seconds, std::uint64_t& resumedAt) {
    co_await WaitForSeconds{seconds};
    resumedAt = FrameNumber();
}

class RoutineTest : public EngineFixture {};

TEST_F(RoutineTest, FirstStepRunsInsideStartCoroutine) {
    auto& host = Object("host").AddComponent<Host>();
    host.StartCoroutine(NoteEachStep(journal, "routine", 1));
    // No frame has run yet, so this entry can only come from the StartCoroutine call itself.
    EXPECT_EQ(journal, (Journal{"routine@0"}));
    Frames(1);
    EXPECT_EQ(journal, (Journal{"routine@0", "routine@1"}));
    // The routine ran off its end in the step of frame 1 and is no longer counted in that same
    // frame.
    EXPECT_EQ(engine->routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, NextFrameResumesAfterTheUpdatesOfTheFollowingFrame) {
    auto& host = Object("host").AddComponent<Scripted>();
    bool started = false;
    host.onUpdate = [&](Scripted& self) {
        journal.push_back(Tagged("update"));
        // The routine begins during the update of frame 1, before that frame's routine pass. If
        // the pass resumed it at once, "routine@1" would appear twice.
        if (!started) self.StartCoroutine(NoteEachStep(journal, "routine", 2));
        started = true;
    };
    Frames(3);
    EXPECT_EQ(journal, (Journal{"update@1", "routine@1", "update@2", "routine@2", "update@3", "routine@3"}));
}

// Wherever a routine starts, its first step is at once and its first NextFrame resumes one frame later.
struct StartPlace {
    const char* name;
    std::function<void(Scripted& host, Journal& journal)> arrange;
};

void PrintTo(const StartPlace& c, std::ostream* os) { *os << c.name; }

// RoutineTest is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RoutineStartPlaceTest : public RoutineTest, public ::testing::WithParamInterface<StartPlace> {};

TEST_P(RoutineStartPlaceTest, FirstResumeIsOnTheFrameAfterTheFirstStep) {
    // Created switched off, so that arrange can set the hooks before Awake runs. SetActive below
    // then sets things going.
    auto& object = Object("host", nullptr, false);
    auto& host = object.AddComponent<Scripted>();
    GetParam().arrange(host, journal);
    object.SetActive(true);
    // Enough for the slowest place: an outer routine begun in frame 1 starts the inner one in
    // frame 2, which resumes in frame 3.
    Frames(4);
    ASSERT_GE(journal.size(), 2u) << GetParam().name;
    // Takes the number after the "@", so "r@3" gives 3.
    const auto frameOf = [](const std::string& entry) { return std::stoull(entry.substr(entry.find('@') + 1)); };
    // Only the distance is compared, because the frame of the first step depends on the place.
    EXPECT_EQ(frameOf(journal[1]), frameOf(journal[0]) + 1) << GetParam().name;
}

// The inner routine starts in the middle of a routine pass. It has to wait for the next frame and
// not be picked up by the pass that is still running.
Routine StartsAnother(Platform::Component& owner, Journal& journal) {
    co_await NextFrame{};
    owner.StartCoroutine(NoteEachStep(journal, "inner", 1));
}

INSTANTIATE_TEST_SUITE_P(
    Places, RoutineStartPlaceTest,
    ::testing::Values(StartPlace{"Awake",
                                 [](Scripted& h, Journal& j) {
                                     // Capturing j by reference binds to the journal itself, not
                                     // to the parameter, so the hook stays valid after arrange has
                                     // returned.
                                     h.onAwake = [&j](Scripted& self) { self.StartCoroutine(NoteEachStep(j, "r", 1)); };
                                 }},
                      StartPlace{"Start",
                                 [](Scripted& h, Journal& j) {
                                     h.onStart = [&j](Scripted& self) { self.StartCoroutine(NoteEachStep(j, "r", 1)); };
                                 }},
                      StartPlace{"Update",
                                 [](Scripted& h, Journal& j) {
                                     // Update runs in each frame, so the flag kept inside the
                                     // lambda lets only the first one start a routine. Changing it
                                     // is what requires mutable.
                                     h.onUpdate = [&j, once = true](Scripted& self) mutable {
                                         if (once) self.StartCoroutine(NoteEachStep(j, "r", 1));
                                         once = false;
                                     };
                                 }},
                      StartPlace{"another routine's step",
                                 [](Scripted& h, Journal& j) {
                                     h.onStart = [&j](Scripted& self) { self.StartCoroutine(StartsAnother(self, j)); };
                                 }}),
    [](const auto& info) {
        std::string name = info.param.name;
        // The name holds spaces and an apostrophe, which GoogleTest does not accept: "another
        // routine's step" becomes "another_routine_s_step".
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// Started during frame 1 (frame time 0); resumes in the first routine pass at least `seconds` later.
struct WaitCase {
    float seconds;
    std::uint64_t framesLater;
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.seconds << " s"; }

class WaitForSecondsTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitForSecondsTest, ResumesOnTheFirstFrameThatReachesTheWait) {
    auto& host = Object("host").AddComponent<Scripted>();
    std::uint64_t resumedAt = 0;
    host.onStart = [&](Scripted& self) { self.StartCoroutine(WaitThenNote(GetParam().seconds, resumedAt)); };
    // The wait begins in frame 1, so 0.1 seconds, or 6 frames, ends in frame 7.
    const std::uint64_t expected = 1 + GetParam().framesLater;
    // Stops one frame short of the expected one, so the two checks together fix the exact frame:
    // not in frame 6, but in frame 7.
    Frames(static_cast<int>(expected) - 1);
    EXPECT_EQ(resumedAt, 0u) << "resumed early at " << GetParam().seconds << " s";
    Frames(1);
    EXPECT_EQ(resumedAt, expected) << GetParam().seconds << " s";
}

// The frames last 1/60 second. A wait of 0.01 seconds is shorter than that and still takes one
// whole frame, and so does a wait of 0.
INSTANTIATE_TEST_SUITE_P(FixedFrames, WaitForSecondsTest,
                         ::testing::Values(WaitCase{0.0f, 1}, WaitCase{0.01f, 1}, WaitCase{0.1f, 6},
                                           WaitCase{0.25f, 15}, WaitCase{0.5f, 30}, WaitCase{1.0f, 60},
                                           WaitCase{2.0f, 120}));

// What ends a running routine, and what does not.
struct StopCase {
    // Used unchanged as the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::function<void(Platform::GameObject& parent, Platform::GameObject& object, Host& host, Platform::RoutineId id)>
        act;
    // True for an action that must leave the routine alone.
    bool keepsRunning;
    // True when the action destroys the host, after which the test must not touch it or its object
    // again.
    bool destroysHost;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class RoutineStopTest : public RoutineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RoutineStopTest, EndsWithItsOwnerAndNeverComesBack) {
    auto& parent = Object("parent");
    auto& object = Object("object", &parent);
    auto& host = object.AddComponent<Host>();
    int steps = 0;
    bool freed = false;
    const auto id = host.StartCoroutine(CountForever(steps, freed));
    Frames(2);
    // One step inside StartCoroutine and one in each of the two frames.
    ASSERT_EQ(steps, 3);
    GetParam().act(parent, object, host, id);
    Frames(1);  // a deferred destruction still lets the routine take this frame's step
    // The count is taken only after that extra frame, so the checks below ask for no further
    // steps, whichever way the routine was ended.
    const int stepsAfterStop = steps;
    Frames(3);
    if (GetParam().keepsRunning) {
        EXPECT_EQ(steps, stepsAfterStop + 3) << GetParam().name;
        EXPECT_TRUE(engine->routines().IsRunning(id));
        host.StopCoroutine(id);  // its frame refers to this test's locals
        EXPECT_TRUE(freed);
        return;
    }
    EXPECT_EQ(steps, stepsAfterStop) << GetParam().name;
    EXPECT_FALSE(engine->routines().IsRunning(id)) << GetParam().name;
    EXPECT_TRUE(freed) << GetParam().name << ": the routine's frame was not destroyed";
    // The references to the destroyed object no longer point to anything that may be used.
    if (GetParam().destroysHost) return;
    // Switching everything back on does not revive it.
    parent.SetActive(true);
    object.SetActive(true);
    Frames(2);
    EXPECT_EQ(steps, stepsAfterStop) << GetParam().name;
}

// The two flags after each action are keepsRunning and destroysHost. Switching off and on again
// with no frame between shows that the routine ends at the moment of switching off: a check made
// only in the next pass would find the object active. Disabling just the component is the one
// action that does not end it.
INSTANTIATE_TEST_SUITE_P(
    Owners, RoutineStopTest,
    ::testing::Values(
        StopCase{"ObjectSwitchedOff", [](auto&, auto& o, auto&, auto) { o.SetActive(false); }, false, false},
        StopCase{"ParentSwitchedOff", [](auto& p, auto&, auto&, auto) { p.SetActive(false); }, false, false},
        StopCase{"SwitchedOffAndOnInOneFrame",
                 [](auto&, auto& o, auto&, auto) {
                     o.SetActive(false);
                     o.SetActive(true);
                 },
                 false, false},
        StopCase{"StopCoroutine", [](auto&, auto&, auto& h, auto id) { h.StopCoroutine(id); }, false, false},
        StopCase{"StopAllCoroutines", [](auto&, auto&, auto& h, auto) { h.StopAllCoroutines(); }, false, false},
        StopCase{"ObjectDestroyed", [](auto&, auto& o, auto&, auto) { o.scene().Destroy(o); }, false, true},
        StopCase{"ParentDestroyed", [](auto& p, auto&, auto&, auto) { p.scene().Destroy(p); }, false, true},
        StopCase{"ComponentRemoved", [](auto&, auto& o, auto& h, auto) { o.RemoveComponent(h); }, false, true},
        StopCase{"ComponentDisabledOnly", [](auto&, auto&, auto& h, auto) { h.SetEnabled(false); }, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A routine that switches off or destroys its own object, in its first step or a later one.
enum class SelfEnd { SwitchOffThenWait, SwitchOffThenReturn, DestroyThenWait };

struct SelfEndCase {
    SelfEnd how;
    // With 0 the object is ended in the routine's first step, while StartCoroutine is still
    // running; with 2 it happens in a later routine pass.
    int framesBefore;
};

// The case is copied into the routine's frame, while the object, the counter and the flag are
// references that must stay valid as long as the routine uses them.
Routine EndsItsOwnObject(Platform::GameObject& object, SelfEndCase c, int& stepsAfter, bool& freed) {
    FreedFlag guard{&freed};
    for (int i = 0; i < c.framesBefore; ++i) co_await NextFrame{};
    if (c.how == SelfEnd::DestroyThenWait)
        object.scene().Destroy(object);
    else
        object.SetActive(false);
    ++stepsAfter;  // the rest of the step that ended it still runs
    // Returning here ends the routine normally just after its owner ended it, so its frame must be
    // released once and not twice.
    if (c.how == SelfEnd::SwitchOffThenReturn) co_return;
    co_await NextFrame{};
    // Must not be reached: a routine resumed after its owner was ended would raise the count to 2
    // and fail the test.
    ++stepsAfter;
}

// The names are indexed by the enum's value, so they must stay in the order of SelfEnd.
void PrintTo(const SelfEndCase& c, std::ostream* os) {
    static const char* const kNames[] = {"switch off then wait", "switch off then return", "destroy then wait"};
    *os << kNames[static_cast<int>(c.how)] << " after " << c.framesBefore << " frames";
}

class RoutineSelfEndTest : public RoutineTest, public ::testing::WithParamInterface<SelfEndCase> {};

TEST_P(RoutineSelfEndTest, FinishesItsStepAndIsFreed) {
    auto& object = Object("object");
    auto& host = object.AddComponent<Scripted>();
    int stepsAfter = 0;
    bool freed = false;
    host.onStart = [&](Scripted& self) {
        self.StartCoroutine(EndsItsOwnObject(object, GetParam(), stepsAfter, freed));
    };
    // One frame for Start, framesBefore for the waits, and two to spare in which a wrongly resumed
    // routine would show itself.
    Frames(GetParam().framesBefore + 3);
    EXPECT_EQ(stepsAfter, 1);
    EXPECT_TRUE(freed);
    EXPECT_EQ(engine->routines().RunningCount(), 0u);
    // A destroyed object is checked through the scene's root, because the reference to it may no
    // longer be used.
    if (GetParam().how == SelfEnd::DestroyThenWait)
        EXPECT_TRUE(scene().root().children().empty());
    else
        EXPECT_FALSE(object.activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineSelfEndTest,
    ::testing::Values(SelfEndCase{SelfEnd::SwitchOffThenWait, 0}, SelfEndCase{SelfEnd::SwitchOffThenWait, 2},
                      SelfEndCase{SelfEnd::SwitchOffThenReturn, 0}, SelfEndCase{SelfEnd::SwitchOffThenReturn, 2},
                      SelfEndCase{SelfEnd::DestroyThenWait, 0}, SelfEndCase{SelfEnd::DestroyThenWait, 2}));

// A routine that switches off another routine's object during the same pass: the other one is skipped.
Routine SwitchesOff(Platform::GameObject& target) {
    // The wait moves the switching off into a routine pass, where the other routine is due to step
    // as well.
    co_await NextFrame{};
    target.SetActive(false);
}

TEST_F(RoutineTest, RoutineSwitchedOffByAnEarlierOneInThePassDoesNotStep) {
    auto& first = Object("first").AddComponent<Host>();
    auto& secondObject = Object("second");
    auto& second = secondObject.AddComponent<Host>();
    int steps = 0;
    bool freed = false;
    // Started first so that its step comes first in the pass; the other way round, the second
    // routine would already have taken its step in frame 1.
    first.StartCoroutine(SwitchesOff(secondObject));
    second.StartCoroutine(CountForever(steps, freed));
    Frames(3);
    // Only the step taken inside StartCoroutine counts. A pass that worked from a list fixed at
    // its beginning, without checking again, would give 2.
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(freed);
}

}  // namespace
}  // namespace PlatformTest
