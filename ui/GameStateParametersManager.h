// Sets the menu state machine's parameters by name, for code and for on-screen controls.
#pragma once

#include <string>

#include "platform/Component.h"

namespace Platform {
class StateMachine;
}

// The instance that woke last is the one callers reach through Instance.
class GameStateParametersManager : public Platform::Component {
public:
    ~GameStateParametersManager() override;
    static GameStateParametersManager* Instance;

    // While this is null, every setter logs an error and changes nothing.
    Platform::StateMachine* gameStateMachine = nullptr;

    void SetBool(const std::string& name, bool value);
    void SetBoolTrue(const std::string& name) { SetBool(name, true); }
    void SetIntegerDefault(const std::string& name) { SetInteger(name, 0); }
    void SetInteger1(const std::string& name) { SetInteger(name, 1); }
    void SetInteger2(const std::string& name) { SetInteger(name, 2); }
    void SetInteger3(const std::string& name) { SetInteger(name, 3); }
    void SetTrigger(const std::string& name);

protected:
    void Awake() override { Instance = this; }

private:
    // Private, so outside callers can write just the integers 0 to 3, through the fixed-value
    // setters above that need a name alone.
    void SetInteger(const std::string& name, int value);
};
