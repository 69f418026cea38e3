// Turns the accelerometer into one "shake" event and routes the back key to the menus.
#pragma once

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"

class InputManager : public Platform::Component {
public:
    InputManager();
    ~InputManager() override;

    // The published instance; when none exists yet a bare one (owned by the engine, never updated) is made.
    static InputManager& GetInstance();
    static InputManager& Instance() { return GetInstance(); }
    // The name the game's rules give this field is reserved in C++ (an underscore and a capital);
    // this is its nearest legal spelling.
    static InputManager* _instance;

    const float accelerometerUpdateInterval = 1.0f / 60.0f;
    const float lowPassKernelWidthInSeconds = 1.0f;
    // A deviation of about 2.4 g: a deliberate shake, not a walk. The scene keeps this value.
    float shakeDetectionThreshold = 6.0f;
    float lowPassFilterFactor;
    Platform::Vector3 lowPassValue;
    Platform::Vector3 acceleration;
    Platform::Vector3 deltaAcceleration;
    bool isShakeInputOff = false;
    bool isShakeInputReady = false;
    bool isCooldown = false;
    float cooldownPeriod = 1.0f;
    float cooldownTimer = 0.0f;
    Platform::Event OnShake;

    bool GetIsOff() const { return isShakeInputOff; }
    void TurnOnOff(bool newValue);
    void SetReady(bool newValue) { isShakeInputReady = newValue; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool DetectShake();
};
