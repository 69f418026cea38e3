// Colour fades and small scene helpers.
#include "effects/Tools.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace OrvaneGames {

using Platform::Color;

namespace {

// Where each kind of target keeps the colour a fade drives.
Color ReadColor(Platform::SpriteRenderer& t) { return t.color; }
void WriteColor(Platform::SpriteRenderer& t, Color c) { t.color = c; }
Color ReadColor(Platform::UIText& t) { return t.color; }
void WriteColor(Platform::UIText& t, Color c) { t.color = c; }
Color ReadColor(Platform::UIImage& t) { return t.color; }
void WriteColor(Platform::UIImage& t, Color c) { t.color = c; }
// Through material() every step: it makes the renderer's own instance on first use.
Color ReadColor(Platform::MeshRenderer& t) { return t.material().color; }
void WriteColor(Platform::MeshRenderer& t, Color c) { t.material().color = c; }

// The eight public fades share this body; ReadColor and WriteColor are chosen by overload, so a
// new kind of target needs its own pair above. Parameters are taken by value because the coroutine
// outlives the call that made it.
template <class Target>
Platform::Routine Fade(Platform::ComponentRef<Target> target, Color color, float duration, bool wait, float waitTime) {
    if (wait) co_await Platform::WaitForSeconds{waitTime};
    // Tested after the wait, since the target may be destroyed meanwhile; the code below
    // dereferences it without another look.
    if (!target) co_return;
    float elapsed = 0.0f;
    const Color start = ReadColor(*target.get());
    const Color end = color;
    // A duration of zero or less skips the loop, so the division below never sees zero and no
    // colour is written.
    while (duration > elapsed) {
        // Time is added before the write, so the last step reaches f = 1. With duration 1 and
        // frames of 0.4 s, f runs 0.4, 0.8, then 1.2 clamped to 1, and the loop ends.
        elapsed += Platform::Engine::Get().time().deltaTime;
        const float f = Platform::Mathf::Clamp01(elapsed / duration);
        WriteColor(*target.get(), start + (end - start) * f);
        co_await Platform::NextFrame{};
        // The target may be gone after a frame, and the next write relies on this test.
        if (!target) co_return;
    }
}

}  // namespace

// Not a coroutine itself: the reference becomes a ComponentRef during the call, so no plain
// reference is held across frames.
Platform::Routine Tools::ChangeColor(Platform::SpriteRenderer& target, Color color, float duration) {
    return Fade<Platform::SpriteRenderer>(&target, color, duration, false, 0.0f);
}
Platform::Routine Tools::ChangeColor(Platform::UIText& target, Color color, float duration) {
    return Fade<Platform::UIText>(&target, color, duration, false, 0.0f);
}
Platform::Routine Tools::ChangeColor(Platform::UIImage& target, Color color, float duration) {
    return Fade<Platform::UIImage>(&target, color, duration, false, 0.0f);
}
Platform::Routine Tools::ChangeColor(Platform::MeshRenderer& target, Color color, float duration) {
    return Fade<Platform::MeshRenderer>(&target, color, duration, false, 0.0f);
}
// The flag, not the time, decides the wait: a waitTime of 0 still goes through WaitForSeconds.
Platform::Routine Tools::WaitAndChangeColor(Platform::SpriteRenderer& target, Color color, float duration,
                                            float waitTime) {
    return Fade<Platform::SpriteRenderer>(&target, color, duration, true, waitTime);
}
Platform::Routine Tools::WaitAndChangeColor(Platform::UIText& target, Color color, float duration, float waitTime) {
    return Fade<Platform::UIText>(&target, color, duration, true, waitTime);
}
Platform::Routine Tools::WaitAndChangeColor(Platform::UIImage& target, Color color, float duration, float waitTime) {
    return Fade<Platform::UIImage>(&target, color, duration, true, waitTime);
}
Platform::Routine Tools::WaitAndChangeColor(Platform::MeshRenderer& target, Color color, float duration,
                                            float waitTime) {
    return Fade<Platform::MeshRenderer>(&target, color, duration, true, waitTime);
}

Platform::Vector3 Tools::RBCamPos() {
    const Platform::Camera* camera = Platform::Engine::Get().scene().mainCamera();
    if (!camera) {
        Platform::LogError("Tools.RBCamPos: the scene has no main camera");
        return Platform::Vector3::Zero();
    }
    return camera->ViewportToWorldPoint({1.0f, 0.0f, camera->nearClipPlane});
}

bool Tools::IsVectors2DEqual(Platform::Vector2 vec1, Platform::Vector2 vec2) {
    return Platform::Mathf::Approximately(vec1.x, vec2.x) && Platform::Mathf::Approximately(vec1.y, vec2.y);
}

Platform::Transform* Tools::SpawnObj(const Platform::Prefab& templateObj, const std::string& name,
                                     Platform::Transform* parent) {
    // Built off at the top level, where its local position is the template's world position.
    Platform::GameObject& copy = Platform::Engine::Get().scene().Instantiate(templateObj, nullptr, false);
    copy.name = name;
    // Set while the copy has no parent, so this is a world rotation. Attaching first would make it
    // relative: under a parent turned 90 degrees the copy would turn too, whereas in this order it
    // stays unturned in the world.
    copy.transform().localRotation = Platform::Quaternion::Identity();
    copy.transform().SetParent(parent, true);
    return &copy.transform();
}

}  // namespace OrvaneGames
