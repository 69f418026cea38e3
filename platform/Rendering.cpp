// Camera projection (orthographic, looking along +z) and material ownership.
#include "platform/Rendering.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Screen.h"

namespace Platform {

// Converts points between world, viewport and screen space, and gives a mesh renderer its own
// material on demand. The screen conversions go through the viewport ones, which use the camera's
// position but not its rotation.
float Camera::aspect() const {
    if (aspectOverride > 0.0f) return aspectOverride;
    const Screen& s = Engine::Get().screen();
    return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const Vector3 p = transform().position();
    const float h = orthographicSize * 2.0f;
    const float w = h * aspect();
    // With orthographicSize 5 and aspect 2 the view is 20 by 10 units, so viewport x 0.75 lands 5
    // units right of the camera.
    return {p.x + (v.x - 0.5f) * w, p.y + (v.y - 0.5f) * h, p.z + v.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 p = transform().position();
    const float h = orthographicSize * 2.0f;
    const float w = h * aspect();
    return {(world.x - p.x) / w + 0.5f, (world.y - p.y) / h + 0.5f, world.z - p.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Screen& s = Engine::Get().screen();
    return ViewportToWorldPoint(
        {screen.x / static_cast<float>(s.width), screen.y / static_cast<float>(s.height), screen.z});
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Screen& s = Engine::Get().screen();
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(s.width), v.y * static_cast<float>(s.height), v.z};
}

Vector4 Material::GetVector(const std::string& property) const {
    auto it = vectors.find(property);
    // find() adds no entry for a missing property, which reads as four zeros.
    return it == vectors.end() ? Vector4{} : it->second;
}

Material& MeshRenderer::material() {
    if (materials.empty()) {
        materials.push_back(std::make_shared<Material>());
        // A material made here is shared with nobody, so the copy below is skipped.
        ownsMaterial_ = true;
    }
    if (!ownsMaterial_) {
        // Other renderers holding the old material keep it unchanged; later calls return this same
        // copy.
        materials[0] = std::make_shared<Material>(*materials[0]);
        ownsMaterial_ = true;
    }
    return *materials[0];
}

}  // namespace Platform
