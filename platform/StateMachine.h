// State machines as scene data: parameters (bool, integer, trigger) set by name, states with enter hooks,
// transitions on parameters and at the end of a state's timed animation. Advanced once per frame by
// the engine, after the routines; at most one transition fires per frame.
//
// A definition is JSON:
//   { "name": "Menu", "entry": "GameplayMain",
//     "parameters": [ {"name": "ShowQuit", "type": "trigger"}, {"name": "Open", "type": "bool"} ],
//     "states": [ {"name": "GameplayMain", "hooks": [ {"type": "StateBehaviour", "stateName": "GameplayMain"} ]},
//                 {"name": "Hiding", "duration": 0.25, "alpha": [1, 0], "scale": [1, 0.9]} ],
//     "transitions": [ {"from": "GameplayMain", "to": "MenuQuit", "conditions": [ {"parameter": "ShowQuit"} ]},
//                      {"from": "*", "to": "Shown", "conditions": [ {"parameter": "Reset"} ]},
//                      {"from": "Hiding", "to": "Hidden", "atEnd": true} ] }
// Conditions: a trigger or bool is true ("if", the default) or false ("ifNot"); integers compare with
// "equals", "notEqual", "greater" or "less" against "value". A transition that fires consumes its triggers.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"

namespace Platform {

class JsonObject;
class StateMachine;

// Attached to a state in the definition; called when its state is entered.
class StateHook {
public:
    virtual ~StateHook() = default;
    // Fields come from the hook's JSON object in the definition.
    virtual void Configure(const JsonObject& fields) = 0;
    virtual void OnStateEnter(StateMachine& owner) = 0;
};

class StateHookRegistry {
public:
    using Factory = std::function<std::unique_ptr<StateHook>()>;
    template <class T>
    void Register(std::string typeName) {
        factories_[std::move(typeName)] = [] { return std::make_unique<T>(); };
    }
    std::unique_ptr<StateHook> Create(const std::string& typeName) const;

private:
    std::map<std::string, Factory> factories_;
};

enum class ParameterKind { Bool, Integer, Trigger };

struct StateMachineParameter {
    std::string name;
    ParameterKind kind;
};

class StateMachine : public Component {
public:
    StateMachine();
    ~StateMachine() override;

    // Replaces the definition; false (and a log line) when the text is not a usable definition.
    bool LoadDefinition(std::string_view json, const StateHookRegistry& hooks);
    const std::string& definitionName() const { return name_; }

    void SetBool(const std::string& name, bool value);
    void SetInteger(const std::string& name, int value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetBool(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    bool IsTriggerSet(const std::string& name) const;
    bool HasParameter(const std::string& name) const;
    std::vector<StateMachineParameter> parameters() const;

    // Empty before the first state is entered.
    const std::string& currentStateName() const;
    // 0..1 through the current state's timed animation.
    float normalizedTime() const;

    // Observers: every trigger set and every state entered, by name.
    std::vector<std::function<void(const std::string&)>> onTriggerSet;
    std::vector<std::function<void(const std::string&)>> onStateEnter;

    // Called by the engine once per frame.
    void Advance(float deltaTime);

private:
    struct Condition;
    struct State;
    struct Transition;
    struct Parameter;
    Parameter* Find(const std::string& name, ParameterKind kind);
    const Parameter* Find(const std::string& name) const;
    bool Holds(const Condition& condition) const;
    bool AllHold(const Transition& transition) const;
    void SpendTriggers(const Transition& transition);
    void Enter(int stateIndex);
    void ApplyAnimation();

    std::string name_;
    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    int entryState_ = -1;
    int currentState_ = -1;
    double timeInState_ = 0.0;  // summed in double so that a one-second state lasts 60 frames at 1/60
};

}  // namespace Platform
