// The fur skin's wandering gravity direction.
#include "effects/BallBehaviour_FURRY.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Rendering.h"

void BallBehaviour_FURRY::Awake() {
    if (!playerObject) playerObject = &gameObject();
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

void BallBehaviour_FURRY::UpdateMaterial() {
    if (!playerObject || !playerMaterial) return;
    const float t = static_cast<float>(Platform::Engine::Get().time().timeSinceLevelLoad);
    const float x = 0.3f * std::sin(2.3f * t + std::cos(t + t)) + 0.4f + 0.1f * std::cos(10.5f * t);
    const float y = -1.0f;
    const float z = 0.3f * std::cos(3.1f * t + std::sin(2.5f * t)) + 0.1f * std::sin(9.7f * t);
    const Platform::Vector3 local =
        Platform::Quaternion::Inverse(playerObject->transform().rotation()) * Platform::Vector3{x, y, z};
    playerMaterial->SetVector(gravityProperty, {local.x, local.y, local.z, 0.0f});
}
