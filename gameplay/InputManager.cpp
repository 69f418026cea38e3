// Shake detection: a low-pass filter over the acceleration, a squared-deviation threshold, a cool-down.
#include "gameplay/InputManager.h"

#include "core/PrefsCenter.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "ui/UI_Manager.h"

// Turns accelerometer readings into OnShake events and hands the back key to UI_Manager. Update
// checks its gates in turn: the stored off setting, the ready flag set through SetReady, the
// cool-down, and only then DetectShake, which starts the next cool-down.
InputManager* InputManager::_instance = nullptr;

// This reads two constants, so they must stay declared before lowPassFilterFactor: members are
// initialised in declaration order.
InputManager::InputManager() : lowPassFilterFactor(accelerometerUpdateInterval / lowPassKernelWidthInSeconds) {}

InputManager::~InputManager() {
    if (_instance == this) _instance = nullptr;
}

InputManager& InputManager::GetInstance() {
    if (!_instance) {
        // Not attached to the scene: it never receives frame calls, so it never detects a shake.
        InputManager& bare = Platform::Engine::Get().Lazy<InputManager>();
        _instance = &bare;
    }
    return *_instance;
}

void InputManager::Awake() { _instance = this; }

void InputManager::Start() {
    lowPassFilterFactor = accelerometerUpdateInterval / lowPassKernelWidthInSeconds;
    lowPassValue = Platform::Engine::Get().input().acceleration();
    cooldownTimer = 0.0f;
    isShakeInputReady = false;
    isCooldown = false;
    isShakeInputOff = OrvaneGames::PrefsCenter::IsShakeInputOff();
}

// True switches shaking off, and the choice is stored.
void InputManager::TurnOnOff(bool newValue) {
    isShakeInputOff = newValue;
    OrvaneGames::PrefsCenter::SetIsShakeInputOff(newValue);
}

void InputManager::Update() {
    auto& engine = Platform::Engine::Get();
    if (engine.input().GetKeyDown(Platform::KeyCode::Escape) && UI_Manager::Instance)
        UI_Manager::Instance->ReactOnButton("ESCAPE");
    if (isShakeInputOff || !isShakeInputReady) return;
    if (isCooldown) {
        cooldownTimer += engine.time().deltaTime;
        if (cooldownTimer >= cooldownPeriod) {
            isCooldown = false;
            cooldownTimer = 0.0f;
        }
        // The frame that ends the cool-down still returns, so detection resumes on the next one.
        return;
    }
    if (DetectShake()) OnShake.Invoke();
}

bool InputManager::DetectShake() {
    acceleration = Platform::Engine::Get().input().acceleration();
    lowPassValue =
        Platform::Vector3::LerpUnclamped(lowPassValue, acceleration, Platform::Mathf::Clamp01(lowPassFilterFactor));
    deltaAcceleration = acceleration - lowPassValue;
    // Both sides are squared: a jump of 2.5 g from a settled value leaves about 2.46 after
    // filtering, 6.04 squared, and counts as a shake.
    if (deltaAcceleration.SqrMagnitude() >= shakeDetectionThreshold) {
        cooldownTimer = 0.0f;
        isCooldown = true;
        return true;
    }
    return false;
}
