// State machines loaded from definitions: entry and hooks, triggers and conditions, timed states,
// any-state transitions, observers, and what bad names and bad definitions do.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/StateMachine.h"
#include "platform/UI.h"

namespace PlatformTest {
namespace {

using Platform::StateMachine;

// Hooks are created from a type name in the definition, so a test cannot hand them its own
// containers. They reach them through these two pointers, which SetUp fills and TearDown sets back
// to null.
Journal* gHookJournal = nullptr;
// Grows in step with the journal: one owner for each label noted, so the two can be compared entry
// by entry.
std::vector<const StateMachine*>* gHookOwners = nullptr;

// Notes its label and the machine that entered its state.
class NoteHook : public Platform::StateHook {
public:
    // The fields are the hook's own object in the definition: {"type": "Note", "label": "a1"}
    // makes this hook note "a1".
    void Configure(const Platform::JsonObject& fields) override { fields.Read("label", label_); }
    void OnStateEnter(StateMachine& owner) override {
        // Both pointers are null outside a running test, so a hook called then notes nothing
        // instead of writing to a fixture that is gone.
        if (gHookJournal) gHookJournal->push_back(label_);
        if (gHookOwners) gHookOwners->push_back(&owner);
    }

private:
    std::string label_;
};

// States A (two hooks), B, C, Hiding (a quarter second fading out) and Hidden; transitions are per test.
std::string Definition(const std::string& transitions, const std::string& entry = "A") {
    // Both arguments are pasted into the JSON unescaped. The transitions must be bare objects
    // joined by commas, without the surrounding brackets. An empty text gives an empty list, which
    // leaves the machine in its entry state. Level starts at 5, which one of the condition rows
    // relies on.
    return R"({"name": "Menu", "entry": ")" + entry + R"(",
      "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Reset", "type": "trigger"},
                     {"name": "Open", "type": "bool"}, {"name": "Level", "type": "int", "default": 5}],
      "states": [{"name": "A", "hooks": [{"type": "Note", "label": "a1"}, {"type": "Note", "label": "a2"}]},
                 {"name": "B", "hooks": [{"type": "Note", "label": "b"}]},
                 {"name": "C"},
                 {"name": "Hiding", "duration": 0.25, "alpha": [1, 0], "scale": [1, 0.5]},
                 {"name": "Hidden"}],
      "transitions": [)" +
           transitions + "]}";
}

class StateMachineTest : public EngineFixture {
protected:
    void SetUp() override {
        // The base goes first because the next line already uses the engine.
        EngineFixture::SetUp();
        // This has to happen before any definition is loaded. An unregistered hook type is dropped
        // from its state with a log line, and the journal would then stay empty.
        engine->stateHooks().Register<NoteHook>("Note");
        gHookJournal = &journal;
        gHookOwners = &owners;
    }
    void TearDown() override {
        // The pointers are cleared before the base is torn down, so a hook that ran from here on
        // would find null.
        gHookJournal = nullptr;
        gHookOwners = nullptr;
        EngineFixture::TearDown();
    }
    // Builds an object with a loaded machine but runs no frame, so the machine is not yet in any
    // state when it is returned. Pass false for active to get a machine that waits until the test
    // switches its object on.
    StateMachine& Machine(const std::string& definition, bool active = true) {
        auto& object = Object("machine", nullptr, active);
        // The fades of a timed state are written to this group's alpha, which tests read back
        // through GetComponent.
        object.AddComponent<Platform::CanvasGroup>();
        auto& machine = object.AddComponent<StateMachine>();
        // EXPECT and not ASSERT, since the ASSERT macros return without a value and so cannot be
        // used in a function that returns a reference.
        EXPECT_TRUE(machine.LoadDefinition(definition, engine->stateHooks()));
        return machine;
    }
    std::vector<const StateMachine*> owners;
};

// A condition without a mode holds while its trigger is set. Joined with a comma, this and the
// next text form a loop between A and B on the same trigger.
const char* const kGoAB = R"({"from": "A", "to": "B", "conditions": [{"parameter": "Go"}]})";
const char* const kGoBA = R"({"from": "B", "to": "A", "conditions": [{"parameter": "Go"}]})";

TEST_F(StateMachineTest, EntersItsEntryStateOnTheFirstFrameAndCallsItsHooksInOrder) {
    auto& machine = Machine(Definition(""));
    // Loading makes the definition's name available at once, but the state name stays empty until
    // the first frame enters the entry state.
    EXPECT_EQ(machine.currentStateName(), "");
    EXPECT_EQ(machine.definitionName(), "Menu");
    Frames(1);
    EXPECT_EQ(machine.currentStateName(), "A");
    EXPECT_EQ(journal, (Journal{"a1", "a2"}));
    // The same machine appears twice because A has two hooks and each is handed its owner.
    EXPECT_EQ(owners, (std::vector<const StateMachine*>{&machine, &machine}));
    Frames(3);
    EXPECT_EQ(journal.size(), 2u) << "hooks run on entry only";
}

TEST_F(StateMachineTest, MachineOnAnInactiveObjectWaitsUntilItIsSwitchedOn) {
    auto& machine = Machine(Definition(""), false);
    // Frames pass without a step for this machine, so it does not enter its entry state behind the
    // scenes.
    Frames(2);
    EXPECT_EQ(machine.currentStateName(), "");
    machine.gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(machine.currentStateName(), "A");
}

TEST_F(StateMachineTest, TriggerIsConsumedByTheTransitionItFires) {
    auto& machine = Machine(Definition(std::string(kGoAB) + "," + kGoBA));
    Frames(1);
    machine.SetTrigger("Go");
    EXPECT_TRUE(machine.IsTriggerSet("Go"));
    Frames(1);
    EXPECT_EQ(machine.currentStateName(), "B");
    // The flag is cleared in the frame that takes the transition. B's way back to A waits on the
    // same trigger and so finds it already spent.
    EXPECT_FALSE(machine.IsTriggerSet("Go"));
    Frames(2);
    EXPECT_EQ(machine.currentStateName(), "B") << "a consumed trigger fired again";
}

TEST_F(StateMachineTest, TriggerStaysSetUntilATransitionUsesIt) {
    auto& machine = Machine(
        Definition(std::string(kGoAB) + R"(, {"from": "B", "to": "C", "conditions": [{"parameter": "Reset"}]})"));
    Frames(1);
    // Nothing leaves A on Reset, so the trigger has no use yet and must survive the frames that
    // follow.
    machine.SetTrigger("Reset");
    Frames(3);
    EXPECT_EQ(machine.currentStateName(), "A");
    EXPECT_TRUE(machine.IsTriggerSet("Reset"));
    machine.SetTrigger("Go");
    Frames(1);
    EXPECT_EQ(machine.currentStateName(), "B");
    // B is left one frame after it was entered, by the Reset that was set back in A and has been
    // waiting since.
    Frames(1);
    EXPECT_EQ(machine.currentStateName(), "C");
    EXPECT_FALSE(machine.IsTriggerSet("Reset"));
    // Go was already spent by the step from A to B, so this resets a trigger that is not set and
    // must leave it that way.
    machine.ResetTrigger("Go");
    EXPECT_FALSE(machine.IsTriggerSet("Go"));
}

TEST_F(StateMachineTest, AtMostOneTransitionFiresPerFrame) {
    auto& machine = Machine(Definition(R"({"from": "A", "to": "B", "conditions": [{"parameter": "Open"}]},
                                          {"from": "B", "to": "C", "conditions": [{"parameter": "Open"}]})"));
    Frames(1);
    // A bool is not consumed as a trigger is, so both conditions hold from here on. A machine that
    // followed transitions in a chain would land in C within one frame.
    machine.SetBool("Open", true);
    Frames(1);
    EXPECT_EQ(machine.currentStateName(), "B");
    Frames(1);
    EXPECT_EQ(machine.currentStateName(), "C");
}

TEST_F(StateMachineTest, TimedStateAnimatesAndLeavesThroughItsEndTransitionAfterItsDuration) {
    auto& machine = Machine(Definition(R"({"from": "Hiding", "to": "Hidden", "atEnd": true})", "Hiding"));
    auto& group = *machine.GetComponent<Platform::CanvasGroup>();
    // The entering frame shows the state at time zero, so alpha is still the first value, 1, and
    // time starts to run with the next frame.
    Frames(1);
    ASSERT_EQ(machine.currentStateName(), "Hiding");
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    // Six frames at 1/60 s are 0.1 s of 0.25 s, a normalized time of 0.4. Alpha going from 1 to 0
    // is then 0.6, and scale going from 1 to 0.5 is 0.8.
    Frames(6);
    EXPECT_NEAR(machine.normalizedTime(), 6.0f / 15.0f, 1e-4f);
    EXPECT_NEAR(group.alpha, 1.0f - 6.0f / 15.0f, 1e-4f);
    EXPECT_NEAR(machine.transform().localScale.x, 1.0f - 0.5f * 6.0f / 15.0f, 1e-4f);
    Frames(8);  // 14 frames of a 15-frame state
    EXPECT_EQ(machine.currentStateName(), "Hiding");
    // The fifteenth frame after entry completes 0.25 s, and the end transition is taken in that
    // same frame, not one later.
    Frames(1);
    EXPECT_EQ(machine.currentStateName(), "Hidden");
    // Hidden has no animation of its own, so what is read here is the last pose of Hiding, which
    // must be written in full before the state is left.
    EXPECT_FLOAT_EQ(group.alpha, 0.0f) << "the animation ends on its last value";
    EXPECT_FLOAT_EQ(machine.transform().localScale.x, 0.5f);
}

// The frame count is the seconds times 60, for example 0.1 s gives 6, but never less than 1: a
// state of zero length still lasts until the frame after its entry.
struct DurationCase {
    float seconds;
    int frames;  // at 1/60 s, counted from the frame that entered the state
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as the
// struct. Without it a failing row would be printed as raw bytes.
void PrintTo(const DurationCase& c, std::ostream* os) { *os << c.seconds << " s"; }

// WithParamInterface adds GetParam to a fixture that is not itself parameterized, which keeps the
// hooks and Machine from the base.
class StateMachineDurationTest : public StateMachineTest, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(StateMachineDurationTest, TimedStateLastsItsDurationInWholeFrames) {
    // No entry is named, so the machine starts in the first state listed, Timed. std::to_string
    // writes 0.25 as "0.250000", which is a valid JSON number.
    const std::string definition =
        R"({"name": "Panel", "states": [{"name": "Timed", "duration": )" + std::to_string(GetParam().seconds) +
        R"(}, {"name": "Done"}], "transitions": [{"from": "Timed", "to": "Done", "atEnd": true}]})";
    auto& machine = Machine(definition);
    // One frame enters the state and the rest stop one short of its end. For 0.25 s that is 15
    // frames in all, still in Timed, and the sixteenth reaches Done.
    Frames(1 + GetParam().frames - 1);
    EXPECT_EQ(machine.currentStateName(), "Timed");
    Frames(1);
    EXPECT_EQ(machine.currentStateName(), "Done");
}

// A step of 1/60 s has no exact binary value, so the longer rows also check that rounding does not
// move the end by a frame.
INSTANTIATE_TEST_SUITE_P(Durations, StateMachineDurationTest,
                         ::testing::Values(DurationCase{0.0f, 1}, DurationCase{0.1f, 6}, DurationCase{0.25f, 15},
                                           DurationCase{0.5f, 30}, DurationCase{1.0f, 60}, DurationCase{2.0f, 120}));

TEST_F(StateMachineTest, EndTransitionWithAConditionWaitsForBoth) {
    auto& machine = Machine(Definition(
        R"({"from": "Hiding", "to": "Hidden", "atEnd": true, "conditions": [{"parameter": "Open"}]})", "Hiding"));
    // One frame to enter and 30 more, twice the length of Hiding. The end is long past, yet the
    // closed condition holds the machine there, and the transition stays available until Open
    // turns true.
    Frames(1 + 30);
    EXPECT_EQ(machine.currentStateName(), "Hiding");
    machine.SetBool("Open", true);
    Frames(1);
    EXPECT_EQ(machine.currentStateName(), "Hidden");

    // And a condition that holds at once still waits for the end.
    auto& second = Machine(Definition(
        R"({"from": "Hiding", "to": "Hidden", "atEnd": true, "conditions": [{"parameter": "Go"}]})", "Hiding"));
    // Enters Hiding, so that the trigger is set with the whole duration still ahead.
    Frames(1);
    second.SetTrigger("Go");
    // 14 of 15 frames. The trigger is set all this time, and has to be kept rather than spent
    // before the end is reached.
    Frames(14);
    EXPECT_EQ(second.currentStateName(), "Hiding");
    Frames(1);
    EXPECT_EQ(second.currentStateName(), "Hidden");
}

TEST_F(StateMachineTest, AnyStateTransitionFiresFromEveryStateAndReentersItsTarget) {
    auto& machine = Machine(Definition(std::string(kGoAB) + R"(,
        {"from": "B", "to": "C", "conditions": [{"parameter": "Open"}]},
        {"from": "*", "to": "A", "conditions": [{"parameter": "Reset"}]},
        {"from": "*", "to": "B"})"));
    Frames(1);
    // Walks the machine from A over B to C, one frame for each step, so that Reset is first tried
    // in a state that has no transition of its own.
    for (const char* via : {"Go", "Open"}) {
        if (std::string(via) == "Go")
            machine.SetTrigger("Go");
        else
            machine.SetBool("Open", true);
        Frames(1);
    }
    ASSERT_EQ(machine.currentStateName(), "C");
    machine.SetBool("Open", false);
    // Drops the labels noted on the way to C, leaving just the entries caused by Reset.
    journal.clear();
    machine.SetTrigger("Reset");
    Frames(1);
    EXPECT_EQ(machine.currentStateName(), "A");
    EXPECT_EQ(journal, (Journal{"a1", "a2"}));
    // This time the machine is already in A, the target. The transition still counts as an entry,
    // so both hooks run again.
    machine.SetTrigger("Reset");
    Frames(1);
    EXPECT_EQ(machine.currentStateName(), "A");
    EXPECT_EQ(journal, (Journal{"a1", "a2", "a1", "a2"})) << "re-entered through the trigger";
    // The definition also has an any-state transition to B with no conditions and no end to wait
    // for. If it could fire, the machine would not stay in A over these frames.
    Frames(3);
    EXPECT_EQ(machine.currentStateName(), "A") << "an any-state transition without conditions never fires";
}

TEST_F(StateMachineTest, AResetIntoTheFirstStateSetBeforeTheStartIsSpentByTheStart) {
    // A panel shown for the first time is reset as it appears: it starts in its first state once.
    auto& machine = Machine(Definition(std::string(kGoAB) + R"(,
        {"from": "*", "to": "A", "conditions": [{"parameter": "Reset"}]})"),
                            false);
    // The definition is loaded, so triggers can be set although the object is inactive and no
    // state has been entered.
    machine.SetTrigger("Reset");
    machine.SetTrigger("Go");
    machine.gameObject().SetActive(true);
    // The start itself enters A and uses up Reset. If Reset stayed set, the next frame would enter
    // A a second time and the journal would hold a1 and a2 twice.
    Frames(1);
    EXPECT_EQ(machine.currentStateName(), "A");
    EXPECT_FALSE(machine.IsTriggerSet("Reset"));
    EXPECT_TRUE(machine.IsTriggerSet("Go")) << "only the trigger into the first state is spent";
    // Go was left alone by the start and now takes its normal transition, one frame after the
    // entry.
    Frames(1);
    EXPECT_EQ(machine.currentStateName(), "B");
    EXPECT_EQ(journal, (Journal{"a1", "a2", "b"})) << "the first state was entered once";
}

TEST_F(StateMachineTest, AMachineSwitchedOnByAnotherTakesItsFirstStepInTheSameFrame) {
    // A panel (fading in from its entry state) made before the menu that shows it, as a scene builds
    // them: the frame that switches it on must not draw it as the scene left it.
    auto& panel = Machine(Definition(R"({"from": "Hiding", "to": "Hidden", "atEnd": true})", "Hiding"), false);
    auto& group = *panel.GetComponent<Platform::CanvasGroup>();
    group.alpha = 0.3f;  // what the scene left it at
    auto& menu = Machine(Definition(kGoAB));
    // The observer runs while the menu is entering B, so the panel is switched on in the middle of
    // a frame and not between two frames.
    menu.onStateEnter.push_back([&panel](const std::string& state) {
        if (state == "B") panel.gameObject().SetActive(true);
    });
    Frames(1);
    menu.SetTrigger("Go");
    Frames(1);
    ASSERT_EQ(menu.currentStateName(), "B");
    // The panel has its state already, with no further frame run since the menu switched it on.
    EXPECT_EQ(panel.currentStateName(), "Hiding");
    EXPECT_FLOAT_EQ(group.alpha, 1.0f) << "its first state's first pose, in the frame it was switched on";
    // The frame of the switch counts as the entering frame at time zero. This one adds the first
    // 1/60 s, so alpha is 1 - 1/15, about 0.933. A second step in the earlier frame would show
    // here as a lower value.
    Frames(1);
    EXPECT_NEAR(group.alpha, 1.0f - 1.0f / 15.0f, 1e-4f) << "and it goes on from there the next frame";
}

TEST_F(StateMachineTest, ObserversSeeEveryTriggerAndEveryStateEntered) {
    auto& machine = Machine(Definition(std::string(kGoAB) + "," + kGoBA));
    Journal seen;
    machine.onTriggerSet.push_back([&](const std::string& name) { seen.push_back("trigger " + name); });
    // Added before the first frame, so the entry into A is reported as well.
    machine.onStateEnter.push_back([&](const std::string& name) { seen.push_back("enter " + name); });
    Frames(1);
    machine.SetTrigger("Go");
    Frames(1);
    machine.SetTrigger("Go");
    Frames(1);
    // Each trigger is reported ahead of the state it leads to, and entry states and transition
    // targets are reported alike.
    EXPECT_EQ(seen, (Journal{"enter A", "trigger Go", "enter B", "trigger Go", "enter A"}));
}

struct ConditionCase {
    const char* name;
    // Pasted between the brackets of the conditions list, so a row may give one object or several
    // joined by commas.
    const char* condition;
    // Runs after A has been entered and before the frame that may fire the transition.
    std::function<void(StateMachine&)> set;
    bool fires;
};

void PrintTo(const ConditionCase& c, std::ostream* os) { *os << c.name; }

class StateMachineConditionTest : public StateMachineTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(StateMachineConditionTest, FiresOnlyWhenTheConditionHolds) {
    auto& machine =
        Machine(Definition(std::string(R"({"from": "A", "to": "B", "conditions": [)") + GetParam().condition + "]}"));
    Frames(1);
    // A single frame follows, so a condition that holds must fire at once and one that does not
    // must leave the machine in A.
    GetParam().set(machine);
    Frames(1);
    EXPECT_EQ(machine.currentStateName(), GetParam().fires ? "B" : "A");
}

// Returns a setter that holds its value by copy, so the table rows can keep it after this call has
// ended.
const auto kLevel = [](int v) { return [v](StateMachine& m) { m.SetInteger("Level", v); }; };
const auto kOpen = [](bool v) { return [v](StateMachine& m) { m.SetBool("Open", v); }; };
const char* const kEquals2 = R"({"parameter": "Level", "mode": "equals", "value": 2})";
const char* const kNotEqual2 = R"({"parameter": "Level", "mode": "notEqual", "value": 2})";
const char* const kGreater2 = R"({"parameter": "Level", "mode": "greater", "value": 2})";
const char* const kLess2 = R"({"parameter": "Level", "mode": "less", "value": 2})";
// With no mode given, a bool condition holds when the bool is true.
const char* const kIfOpen = R"({"parameter": "Open"})";
const char* const kIfNotOpen = R"({"parameter": "Open", "mode": "ifNot"})";

// The edge rows compare 2 with 2 to pin greater and less as strict. The row on the default sets
// nothing and relies on Level starting at 5. Names become part of the test names, so they may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Conditions, StateMachineConditionTest,
    ::testing::Values(
        ConditionCase{"equals_hit", kEquals2, kLevel(2), true},
        ConditionCase{"equals_miss", kEquals2, kLevel(3), false},
        ConditionCase{"notEqual_hit", kNotEqual2, kLevel(3), true},
        ConditionCase{"notEqual_miss", kNotEqual2, kLevel(2), false},
        ConditionCase{"greater_hit", kGreater2, kLevel(3), true},
        ConditionCase{"greater_edge", kGreater2, kLevel(2), false}, ConditionCase{"less_hit", kLess2, kLevel(1), true},
        ConditionCase{"less_edge", kLess2, kLevel(2), false},
        ConditionCase{"integer_default_from_definition", R"({"parameter": "Level", "mode": "equals", "value": 5})",
                      [](StateMachine&) {}, true},
        ConditionCase{"bool_true", kIfOpen, kOpen(true), true},
        ConditionCase{"bool_false", kIfOpen, kOpen(false), false},
        ConditionCase{"ifNot_false", kIfNotOpen, kOpen(false), true},
        ConditionCase{"ifNot_true", kIfNotOpen, kOpen(true), false},
        ConditionCase{"all_of_two_only_one", R"({"parameter": "Open"}, {"parameter": "Go"})", kOpen(true), false},
        ConditionCase{"all_of_two_both", R"({"parameter": "Open"}, {"parameter": "Go"})",
                      [](StateMachine& m) {
                          // Conditions in a list must all hold in the same frame. Setting just
                          // Open, as the row before does, leaves the machine in A.
                          m.SetBool("Open", true);
                          m.SetTrigger("Go");
                      },
                      true},
        ConditionCase{"unknown_parameter_never_holds", R"({"parameter": "Missing"})", kOpen(true), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StateMachineTest, UnknownParameterNamesAreLoggedAndChangeNothing) {
    auto& machine = Machine(Definition(kGoAB));
    Frames(1);
    // Forgets what was logged so far, so that the count below covers just the three calls that
    // follow.
    engine->log().ClearCapture();
    machine.SetTrigger("Nope");
    // A name has to match in kind as well: Go exists, but the bool setter refuses it and must not
    // set the trigger by accident.
    machine.SetBool("Go", true);  // a trigger, not a bool
    machine.SetInteger("Missing", 1);
    EXPECT_TRUE(engine->log().Contains("State machine Menu has no trigger parameter \"Nope\""));
    EXPECT_TRUE(engine->log().Contains("State machine Menu has no bool parameter \"Go\""));
    EXPECT_TRUE(engine->log().Contains("State machine Menu has no integer parameter \"Missing\""));
    EXPECT_EQ(engine->log().CountErrors(), 3u);
    EXPECT_FALSE(machine.IsTriggerSet("Go"));
    // Reading an unknown name gives false or 0, so callers get a plain value and need no check
    // first.
    EXPECT_FALSE(machine.GetBool("Nope"));
    EXPECT_EQ(machine.GetInteger("Missing"), 0);
    Frames(2);
    EXPECT_EQ(machine.currentStateName(), "A");
}

TEST_F(StateMachineTest, ParametersAreListedInDefinitionOrderWithTheirKinds) {
    auto& machine = Machine(Definition(""));
    // Taken before any frame has run: the parameters and their defaults are there as soon as the
    // definition is loaded.
    const auto parameters = machine.parameters();
    ASSERT_EQ(parameters.size(), 4u);
    EXPECT_EQ(parameters[0].name, "Go");
    EXPECT_EQ(parameters[0].kind, Platform::ParameterKind::Trigger);
    EXPECT_EQ(parameters[2].name, "Open");
    EXPECT_EQ(parameters[2].kind, Platform::ParameterKind::Bool);
    EXPECT_EQ(parameters[3].kind, Platform::ParameterKind::Integer);
    EXPECT_EQ(machine.GetInteger("Level"), 5);
    EXPECT_TRUE(machine.HasParameter("Reset"));
    // Names are compared with their case, so "reset" is not Reset.
    EXPECT_FALSE(machine.HasParameter("reset"));
}

struct BadDefinition {
    const char* name;
    std::string text;
};

void PrintTo(const BadDefinition& c, std::ostream* os) { *os << c.name; }

class StateMachineBadDefinitionTest : public StateMachineTest, public ::testing::WithParamInterface<BadDefinition> {};

TEST_P(StateMachineBadDefinitionTest, IsRejectedWithALogLineAndTheMachineKeepsItsOldOne) {
    auto& machine = Machine(Definition(std::string(kGoAB) + "," + kGoBA));
    Frames(1);
    engine->log().ClearCapture();
    // The machine is running in A when the bad text arrives. A rejected load must leave its
    // states, current state and transitions as they were.
    EXPECT_FALSE(machine.LoadDefinition(GetParam().text, engine->stateHooks()));
    // ASSERT, because the next line reads the first log line and there must be one.
    ASSERT_EQ(engine->log().CountErrors(), 1u);
    // rfind with position 0 looks at the start of the text alone, so this means "begins with".
    EXPECT_EQ(engine->log().lines()[0].text.rfind("State machine", 0), 0u) << engine->log().lines()[0].text;
    EXPECT_EQ(machine.definitionName(), "Menu");
    // Works the old definition instead of just reading its name: Go still leads from A to B.
    machine.SetTrigger("Go");
    Frames(1);
    EXPECT_EQ(machine.currentStateName(), "B");
}

// The first two texts are not valid JSON, the third is valid but not an object, and the last two
// are objects without a usable state to start in.
INSTANTIATE_TEST_SUITE_P(Texts, StateMachineBadDefinitionTest,
                         ::testing::Values(BadDefinition{"empty", ""}, BadDefinition{"unclosed", "{\"name\": \"X\""},
                                           BadDefinition{"array", "[]"}, BadDefinition{"no_states", R"({"name": "X"})"},
                                           BadDefinition{
                                               "unknown_entry",
                                               R"({"name": "X", "entry": "Nowhere", "states": [{"name": "A"}]})"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Faults inside an otherwise usable definition: the faulty part is dropped with a log line.
struct FaultyPart {
    const char* name;
    std::string text;
    // The wording expected in the log, including the quotes around the offending name.
    const char* logged;
};

void PrintTo(const FaultyPart& c, std::ostream* os) { *os << c.name; }

class StateMachineFaultyPartTest : public StateMachineTest, public ::testing::WithParamInterface<FaultyPart> {};

TEST_P(StateMachineFaultyPartTest, IsDroppedWithALogLine) {
    // Built by hand without a CanvasGroup, since no state in these definitions has an animation.
    auto& object = Object("machine");
    auto& machine = object.AddComponent<StateMachine>();
    // Loading succeeds here, unlike with the bad definitions above: one faulty part does not cost
    // the machine its other parts.
    EXPECT_TRUE(machine.LoadDefinition(GetParam().text, engine->stateHooks()));
    EXPECT_TRUE(engine->log().Contains(GetParam().logged))
        << (engine->log().lines().empty() ? "" : engine->log().lines()[0].text);
    // These texts name no entry, so the first state, A, is entered, even when its hook was
    // dropped.
    Frames(1);
    EXPECT_EQ(machine.currentStateName(), "A");
    // In the row with the unknown parameter type Go was never created as a trigger, so this call
    // changes nothing there. In the other rows it sets a real trigger, and the machine must still
    // stay in A.
    machine.SetTrigger("Go");
    Frames(1);
    EXPECT_EQ(machine.currentStateName(), "A") << "the faulty transition fired";
}

// The hook row has no transition at all; it shows that a state outlives its unknown hook. The
// other rows each hold one transition out of A that must not fire after its fault was logged.
INSTANTIATE_TEST_SUITE_P(
    Parts, StateMachineFaultyPartTest,
    ::testing::Values(
        FaultyPart{
            "unknown_parameter_type",
            R"({"name": "M", "parameters": [{"name": "Go", "type": "float"}], "states": [{"name": "A"}, {"name": "B"}],
                       "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Go"}]}]})",
            "State machine M: parameter Go has unknown type \"float\""},
        FaultyPart{"unknown_hook",
                   R"({"name": "M", "parameters": [{"name": "Go", "type": "trigger"}],
                       "states": [{"name": "A", "hooks": [{"type": "Missing"}]}]})",
                   "State machine M: state A names unknown hook \"Missing\""},
        FaultyPart{"transition_to_unknown_state",
                   R"({"name": "M", "parameters": [{"name": "Go", "type": "trigger"}], "states": [{"name": "A"}],
                       "transitions": [{"from": "A", "to": "Nowhere", "conditions": [{"parameter": "Go"}]}]})",
                   "State machine M: transition A -> Nowhere names an unknown state"},
        FaultyPart{"unknown_condition_mode",
                   R"({"name": "M", "parameters": [{"name": "Go", "type": "trigger"}],
                "states": [{"name": "A"}, {"name": "B"}],
                "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "ifNot"},
                                                                      {"parameter": "Go", "mode": "sometimes"}]}]})",
                   "State machine M: unknown condition mode \"sometimes\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace PlatformTest
