// State machines loaded from data: parameters, states, hooks and transitions.
#include "platform/StateMachine.h"

#include <algorithm>
#include <optional>

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/UI.h"

namespace Platform {

// Turns a JSON definition into lists of parameters, states and transitions, then steps through
// them once per frame. Transitions and the current state refer to states by index into states_, so
// the lists are only replaced together. Setters just store values; Advance is what reads them,
// through Holds, and moves the machine by calling Enter. A trigger stays set until a transition
// spends it, ResetTrigger clears it or a new definition is loaded.
struct StateMachine::Parameter {
    std::string name;
    ParameterKind kind;
    bool boolValue = false;
    int intValue = 0;
    bool triggered = false;

    // None (logged) for a type the machine does not know.
    static std::optional<Parameter> FromJson(const JsonObject& p, const std::string& machine);
};

// One test on one parameter. The parameter's kind decides how the mode is read (see Holds);
// `value` counts only when an integer is compared.
struct StateMachine::Condition {
    enum class Mode { If, IfNot, Equals, NotEqual, Greater, Less };
    std::string parameter;
    Mode mode = Mode::If;
    int value = 0;

    // An unknown mode is logged and read as "if".
    static Condition FromJson(const JsonObject& c, const std::string& machine);
};

// The From and To values apply only when the matching animates flag is set; otherwise the state
// leaves that property as it finds it.
struct StateMachine::State {
    std::string name;
    float duration = 0.0f;
    bool animatesAlpha = false;
    float alphaFrom = 1.0f, alphaTo = 1.0f;
    bool animatesScale = false;
    float scaleFrom = 1.0f, scaleTo = 1.0f;
    std::vector<std::unique_ptr<StateHook>> hooks;

    // A hook of an unknown type is logged and left out.
    static State FromJson(const JsonObject& s, const StateHookRegistry& registry, const std::string& machine);
    // The index of the state called `name`; -2 when there is none.
    static int IndexIn(const std::vector<State>& states, const std::string& name);
};

// Only transitions whose `to` is a real index are kept, so Advance can pass it to Enter without a
// check.
struct StateMachine::Transition {
    int from = -1;  // -1: from any state
    int to = -1;
    bool atEnd = false;
    std::vector<Condition> conditions;

    // None (logged) when it names a state that is not among `states`.
    static std::optional<Transition> FromJson(const JsonObject& t, const std::vector<State>& states,
                                              const std::string& machine);
};

std::optional<StateMachine::Parameter> StateMachine::Parameter::FromJson(const JsonObject& p,
                                                                         const std::string& machine) {
    Parameter parameter;
    std::string type;
    p.Read("name", parameter.name);
    p.Read("type", type);
    if (type == "bool") {
        parameter.kind = ParameterKind::Bool;
        p.Read("default", parameter.boolValue);
    } else if (type == "int") {
        parameter.kind = ParameterKind::Integer;
        p.Read("default", parameter.intValue);
    } else if (type == "trigger") {
        // A trigger starts unset; a "default" given for it is not read.
        parameter.kind = ParameterKind::Trigger;
    } else {
        LogError("State machine " + machine + ": parameter " + parameter.name + " has unknown type \"" + type + "\"");
        return std::nullopt;
    }
    return parameter;
}

// The parameter name is not checked against the machine's parameters here. A name that matches
// none loads without a log line, and its condition then never holds.
StateMachine::Condition StateMachine::Condition::FromJson(const JsonObject& c, const std::string& machine) {
    Condition condition;
    std::string mode = "if";
    c.Read("parameter", condition.parameter);
    c.Read("mode", mode);
    c.Read("value", condition.value);
    static const std::pair<const char*, Condition::Mode> kModes[] = {
        {"if", Condition::Mode::If},           {"ifNot", Condition::Mode::IfNot},
        {"equals", Condition::Mode::Equals},   {"notEqual", Condition::Mode::NotEqual},
        {"greater", Condition::Mode::Greater}, {"less", Condition::Mode::Less}};
    bool known = false;
    for (const auto& [text, m] : kModes)
        if (mode == text) {
            condition.mode = m;
            known = true;
        }
    if (!known) LogError("State machine " + machine + ": unknown condition mode \"" + mode + "\"");
    return condition;
}

StateMachine::State StateMachine::State::FromJson(const JsonObject& s, const StateHookRegistry& registry,
                                                  const std::string& machine) {
    State state;
    s.Read("name", state.name);
    s.Read("duration", state.duration);
    // Needs exactly two numbers, start and end. With any other count the state does not animate
    // alpha; scale below follows the same rule.
    if (auto a = s.Numbers("alpha"); a.size() == 2) {
        state.animatesAlpha = true;
        state.alphaFrom = a[0];
        state.alphaTo = a[1];
    }
    if (auto a = s.Numbers("scale"); a.size() == 2) {
        state.animatesScale = true;
        state.scaleFrom = a[0];
        state.scaleTo = a[1];
    }
    for (const auto& h : s.Objects("hooks")) {
        std::string type;
        h.Read("type", type);
        auto hook = registry.Create(type);
        if (!hook) {
            LogError("State machine " + machine + ": state " + state.name + " names unknown hook \"" + type + "\"");
            continue;
        }
        // The hook gets its own JSON object once, at load time, before it can see any
        // OnStateEnter.
        hook->Configure(h);
        state.hooks.push_back(std::move(hook));
    }
    return state;
}

// The first match wins, so a later state with the same name cannot be reached by name. Not found
// is -2 because -1 already means "any state" in a transition.
int StateMachine::State::IndexIn(const std::vector<State>& states, const std::string& name) {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -2;
}

std::optional<StateMachine::Transition>
StateMachine::Transition::FromJson(const JsonObject& t, const std::vector<State>& states, const std::string& machine) {
    Transition transition;
    std::string from, to;
    t.Read("from", from);
    t.Read("to", to);
    t.Read("atEnd", transition.atEnd);
    // "*" is special only as a source: with "Shown" at index 3, "*" to "Shown" becomes from -1, to
    // 3. An unknown source gives -2 and is rejected below.
    transition.from = from == "*" ? -1 : State::IndexIn(states, from);
    transition.to = State::IndexIn(states, to);
    if (transition.from == -2 || transition.to < 0) {
        LogError("State machine " + machine + ": transition " + from + " -> " + to + " names an unknown state");
        return std::nullopt;
    }
    for (const auto& c : t.Objects("conditions")) transition.conditions.push_back(Condition::FromJson(c, machine));
    return transition;
}

std::unique_ptr<StateHook> StateHookRegistry::Create(const std::string& typeName) const {
    auto it = factories_.find(typeName);
    return it == factories_.end() ? nullptr : it->second();
}

// Constructor and destructor are defined here because the header only declares Parameter, State
// and Transition, and the vectors need the complete types to destroy their elements.
StateMachine::StateMachine() = default;
StateMachine::~StateMachine() = default;

// Builds everything in locals and replaces the members only after the last check, so a failed load
// leaves the old definition running. A bad parameter, hook or transition is dropped without
// failing the load; unreadable JSON or a missing entry state fails it.
bool StateMachine::LoadDefinition(std::string_view json, const StateHookRegistry& hooks) {
    std::string error;
    auto root = JsonObject::Parse(json, &error);
    if (!root) {
        LogError("State machine definition unreadable: " + error);
        return false;
    }
    std::string name;
    root->Read("name", name);
    std::vector<Parameter> parameters;
    for (const auto& p : root->Objects("parameters"))
        if (auto parameter = Parameter::FromJson(p, name)) parameters.push_back(std::move(*parameter));
    std::vector<State> states;
    // States come before transitions, which look up their indices in this list.
    for (const auto& s : root->Objects("states")) states.push_back(State::FromJson(s, hooks, name));
    std::vector<Transition> transitions;
    for (const auto& t : root->Objects("transitions"))
        if (auto transition = Transition::FromJson(t, states, name)) transitions.push_back(std::move(*transition));
    std::string entry;
    root->Read("entry", entry);
    // Without an "entry" the first state is used. No states at all gives -1 and an unknown name
    // -2, so both fail the test below; after a successful load states_ is never empty.
    const int entryIndex = entry.empty() ? (states.empty() ? -1 : 0) : State::IndexIn(states, entry);
    if (entryIndex < 0) {
        LogError("State machine " + name + ": entry state \"" + entry + "\" does not exist");
        return false;
    }
    name_ = std::move(name);
    parameters_ = std::move(parameters);
    states_ = std::move(states);
    transitions_ = std::move(transitions);
    entryState_ = entryIndex;
    // -1 makes the next Advance enter the entry state, so hooks and observers run there and not
    // during the load.
    currentState_ = -1;
    timeInState_ = 0.0f;
    return true;
}

// For the setters: name and kind must both match, so setting a parameter as the wrong kind changes
// nothing and is logged.
StateMachine::Parameter* StateMachine::Find(const std::string& name, ParameterKind kind) {
    for (auto& p : parameters_)
        if (p.name == name && p.kind == kind) return &p;
    LogError("State machine " + name_ + " has no " +
             (kind == ParameterKind::Bool      ? "bool"
              : kind == ParameterKind::Integer ? "integer"
                                               : "trigger") +
             " parameter \"" + name + "\"");
    return nullptr;
}

// Matches by name alone and logs nothing, so callers check the kind themselves and can ask about
// names that may not exist.
const StateMachine::Parameter* StateMachine::Find(const std::string& name) const {
    for (const auto& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

void StateMachine::SetBool(const std::string& name, bool value) {
    if (auto* p = Find(name, ParameterKind::Bool)) p->boolValue = value;
}

void StateMachine::SetInteger(const std::string& name, int value) {
    if (auto* p = Find(name, ParameterKind::Integer)) p->intValue = value;
}

void StateMachine::SetTrigger(const std::string& name) {
    // Observers are told before the lookup: the trigger is not yet set when they run, and they
    // hear names the machine does not have as well.
    for (const auto& observer : onTriggerSet) observer(name);
    if (auto* p = Find(name, ParameterKind::Trigger)) p->triggered = true;
}

void StateMachine::ResetTrigger(const std::string& name) {
    for (auto& p : parameters_)
        if (p.name == name && p.kind == ParameterKind::Trigger) p.triggered = false;
}

bool StateMachine::GetBool(const std::string& name) const {
    const auto* p = Find(name);
    return p && p->kind == ParameterKind::Bool && p->boolValue;
}

int StateMachine::GetInteger(const std::string& name) const {
    const auto* p = Find(name);
    return p && p->kind == ParameterKind::Integer ? p->intValue : 0;
}

bool StateMachine::IsTriggerSet(const std::string& name) const {
    const auto* p = Find(name);
    return p && p->kind == ParameterKind::Trigger && p->triggered;
}

bool StateMachine::HasParameter(const std::string& name) const { return Find(name) != nullptr; }

std::vector<StateMachineParameter> StateMachine::parameters() const {
    std::vector<StateMachineParameter> out;
    out.reserve(parameters_.size());
    for (const auto& p : parameters_) out.push_back({p.name, p.kind});
    return out;
}

const std::string& StateMachine::currentStateName() const {
    // The function returns a reference, so the empty name needs an object that outlives the call.
    static const std::string kNone;
    return currentState_ >= 0 ? states_[static_cast<std::size_t>(currentState_)].name : kNone;
}

// With a duration of 0.25, 0.1 seconds in gives 0.4, and anything past the end gives 1. A state
// without a duration counts as finished from the start, so its end values apply at once.
float StateMachine::normalizedTime() const {
    if (currentState_ < 0) return 0.0f;
    const float d = states_[static_cast<std::size_t>(currentState_)].duration;
    return d > 0.0f ? std::min(static_cast<float>(timeInState_ / d), 1.0f) : 1.0f;
}

// An unknown parameter makes the condition false, even under "ifNot". Triggers and bools treat
// every mode but "ifNot" as "if".
bool StateMachine::Holds(const Condition& c) const {
    const auto* p = Find(c.parameter);
    if (!p) return false;
    switch (p->kind) {
        case ParameterKind::Trigger: return c.mode == Condition::Mode::IfNot ? !p->triggered : p->triggered;
        case ParameterKind::Bool: return c.mode == Condition::Mode::IfNot ? !p->boolValue : p->boolValue;
        case ParameterKind::Integer:
            switch (c.mode) {
                case Condition::Mode::Equals: return p->intValue == c.value;
                case Condition::Mode::NotEqual: return p->intValue != c.value;
                case Condition::Mode::Greater: return p->intValue > c.value;
                case Condition::Mode::Less: return p->intValue < c.value;
                default: return p->intValue != 0;
            }
    }
    return false;
}

void StateMachine::Enter(int stateIndex) {
    currentState_ = stateIndex;
    // Time left over from the previous state is dropped: leaving a 0.25 second state at 0.3 does
    // not start the next one at 0.05.
    timeInState_ = 0.0f;
    // Applied before observers and hooks run, so they find the new state's starting values in
    // place.
    ApplyAnimation();
    State& state = states_[static_cast<std::size_t>(stateIndex)];
    for (const auto& observer : onStateEnter) observer(state.name);
    for (auto& hook : state.hooks) hook->OnStateEnter(*this);
}

void StateMachine::ApplyAnimation() {
    // Nothing is written while the object is off; the time in the state is kept apart from this,
    // in Advance.
    if (currentState_ < 0 || !gameObject().activeInHierarchy()) return;
    const State& state = states_[static_cast<std::size_t>(currentState_)];
    const float t = normalizedTime();
    if (state.animatesAlpha) {
        if (auto* group = GetComponent<CanvasGroup>())
            group->alpha = Mathf::LerpUnclamped(state.alphaFrom, state.alphaTo, t);
    }
    // For a scale of [1, 0.9], halfway gives 0.95; with reduced motion it stays 1 while alpha
    // still runs.
    if (state.animatesScale) {
        // Under reduced motion a panel fades where it stands.
        const float s =
            Engine::Get().device().reducedMotion ? 1.0f : Mathf::LerpUnclamped(state.scaleFrom, state.scaleTo, t);
        transform().localScale = {s, s, s};
    }
}

// True for an empty list, which is why Advance deals with transitions without conditions
// separately.
bool StateMachine::AllHold(const Transition& transition) const {
    for (const auto& c : transition.conditions)
        if (!Holds(c)) return false;
    return true;
}

// Clears the triggers named in the conditions; bools and integers keep their values. The const
// lookup is used because the other one wants a kind and would log each condition on a bool or
// integer.
void StateMachine::SpendTriggers(const Transition& transition) {
    for (const auto& c : transition.conditions)
        if (auto* p = const_cast<Parameter*>(Find(c.parameter)); p && p->kind == ParameterKind::Trigger)
            p->triggered = false;
}

void StateMachine::Advance(float deltaTime) {
    if (states_.empty()) return;
    if (currentState_ < 0) {
        Enter(entryState_);
        // A machine that starts is already where a pending any-state trigger into its first state would
        // take it (a panel shown for the first time and reset at once): the start spends that trigger
        // instead of entering the state a second time.
        for (const auto& t : transitions_)
            if (t.from == -1 && t.to == entryState_ && !t.conditions.empty() && AllHold(t)) SpendTriggers(t);
        // The first frame only enters: its deltaTime is not counted and no transition can fire.
        return;
    }
    timeInState_ += static_cast<double>(deltaTime);
    // Runs before the transitions are tried, so a state that ends in this frame still gets its end
    // values. They stay if the next state does not animate that property.
    ApplyAnimation();
    const State& state = states_[static_cast<std::size_t>(currentState_)];
    // Order in the definition is priority: the first transition that passes every test is taken.
    for (const auto& t : transitions_) {
        if (t.from != -1 && t.from != currentState_) continue;
        // Without conditions, an any-state transition does not re-enter its own target. With
        // conditions it may, which restarts the state's time and animation and runs its hooks
        // again.
        if (t.from == -1 && t.to == currentState_ && t.conditions.empty()) continue;
        // With a duration of 0.25 and steps of 0.1 the sums are 0.1, 0.2 and 0.3, so this passes
        // on the third step.
        if (t.atEnd && timeInState_ < state.duration) continue;
        if (t.conditions.empty() && !t.atEnd) continue;  // never fires on its own every frame
        if (!AllHold(t)) continue;
        // Spent before Enter, so a trigger that a hook or observer sets again while the new state
        // is entered survives for the next frame.
        SpendTriggers(t);
        Enter(t.to);
        // Ends the pass, since `state` still refers to the state just left; conditions that became
        // true meanwhile wait for the next frame.
        return;
    }
}

}  // namespace Platform
