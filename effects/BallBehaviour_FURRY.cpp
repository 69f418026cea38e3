// The fur skin's lean: the wandering gravity and the sway, and the glass put away while it is worn.
#include "effects/BallBehaviour_FURRY.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/Time.h"

void BallBehaviour_FURRY::Awake() {
    if (!playerObject) playerObject = &gameObject();
    if (auto* child = playerObject->transform().Find(glassName))
        glass = child->gameObject().GetComponent<Platform::MeshRenderer>();
    HideGlass();
    if (playerMaterial) return;
    auto* renderer = playerObject->GetComponent<Platform::MeshRenderer>();
    if (!renderer) {
        Platform::LogError("BallBehaviour_FURRY on '" + gameObject().name + "': '" + playerObject->name +
                           "' has no mesh renderer; the fur keeps still");
        return;
    }
    renderer->material();  // makes the renderer's own instance, so the write stays on this ball
    playerMaterial = renderer->materials.front();
}

void BallBehaviour_FURRY::Update() {
    Sway(Platform::Engine::Get().time().deltaTime);
    // The ball shows and hides its glass with itself; while the coat is worn it stays put away.
    HideGlass();
    UpdateMaterial();
}

void BallBehaviour_FURRY::OnDestroy() {
    // Another skin takes the glass back, shown as the ball is.
    auto* ball = playerObject ? playerObject->GetComponent<Platform::MeshRenderer>() : nullptr;
    if (glass) glass->SetEnabled(!ball || ball->enabled());
}

void BallBehaviour_FURRY::HideGlass() {
    if (glass && glass->enabled()) glass->SetEnabled(false);
}

void BallBehaviour_FURRY::Sway(float deltaTime) {
    if (deltaTime <= 0.0f) return;
    const Platform::Vector3 acceleration = Platform::Engine::Get().input().acceleration();
    if (!restKnown) {
        restAcceleration = acceleration;
        restKnown = true;
    }
    // The rest follows the device over about half a second, so a tilt held still is no jolt.
    restAcceleration =
        Platform::Vector3::LerpUnclamped(restAcceleration, acceleration, std::min(1.0f, deltaTime * 2.0f));
    Platform::Vector3 target = (restAcceleration - acceleration) * joltLean;
    // The strands facing the viewer trail behind the ball's spin.
    if (playerObject)
        if (const auto* body = playerObject->GetComponent<Platform::Rigidbody>())
            target = target - Platform::Vector3::Cross(body->angularVelocity, {0.0f, 0.0f, -1.0f}) * spinLean;
    // A damped spring towards the target, in small steps so that a long frame cannot set it ringing.
    const int steps = std::max(1, static_cast<int>(std::ceil(deltaTime / (1.0f / 120.0f))));
    const float h = deltaTime / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        const Platform::Vector3 pull = (target - swayOffset) * swayStiffness - swayVelocity * swayDamping;
        swayVelocity = swayVelocity + pull * h;
        swayOffset = swayOffset + swayVelocity * h;
    }
    const float length = swayOffset.Magnitude();
    if (length > maxSway) swayOffset = swayOffset * (maxSway / length);
}

void BallBehaviour_FURRY::UpdateMaterial() {
    if (!playerObject || !playerMaterial) return;
    const float t = static_cast<float>(Platform::Engine::Get().time().timeSinceLevelLoad);
    const float x = 0.3f * std::sin(2.3f * t + std::cos(t + t)) + 0.4f + 0.1f * std::cos(10.5f * t);
    const float y = -1.0f;
    const float z = 0.3f * std::cos(3.1f * t + std::sin(2.5f * t)) + 0.1f * std::sin(9.7f * t);
    const Platform::Vector3 local =
        Platform::Quaternion::Inverse(playerObject->transform().rotation()) * (Platform::Vector3{x, y, z} + swayOffset);
    playerMaterial->SetVector(gravityProperty, {local.x, local.y, local.z, 0.0f});
}
