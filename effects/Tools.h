// Colour fades that run across frames for four kinds of drawable, and small scene helpers.
#pragma once

#include <string>

#include "platform/Math.h"
#include "platform/Routine.h"

namespace Platform {
class MeshRenderer;
class SpriteRenderer;
class Transform;
class UIImage;
class UIText;
struct Prefab;
}  // namespace Platform

namespace OrvaneGames {

class Tools {
public:
    // Each fade reads the start colour when it begins (after the wait, for the waiting ones), then writes
    // start + (end - start) * clamp01(elapsed / duration) once per frame until it lands on `color`.
    // Hand the routine to StartCoroutine. A fade whose target is destroyed ends quietly.
    static Platform::Routine ChangeColor(Platform::SpriteRenderer& target, Platform::Color color, float duration);
    static Platform::Routine ChangeColor(Platform::UIText& target, Platform::Color color, float duration);
    static Platform::Routine ChangeColor(Platform::UIImage& target, Platform::Color color, float duration);
    // The main colour of the renderer's own material instance, so other renderers sharing it keep theirs.
    static Platform::Routine ChangeColor(Platform::MeshRenderer& target, Platform::Color color, float duration);
    static Platform::Routine WaitAndChangeColor(Platform::SpriteRenderer& target, Platform::Color color, float duration,
                                                float waitTime);
    static Platform::Routine WaitAndChangeColor(Platform::UIText& target, Platform::Color color, float duration,
                                                float waitTime);
    static Platform::Routine WaitAndChangeColor(Platform::UIImage& target, Platform::Color color, float duration,
                                                float waitTime);
    static Platform::Routine WaitAndChangeColor(Platform::MeshRenderer& target, Platform::Color color, float duration,
                                                float waitTime);

    // The right-bottom corner of the main camera's view on its near clip plane; zero (and an error line)
    // when the scene has no main camera.
    static Platform::Vector3 RBCamPos();
    // x and y each approximately equal, with the platform's tolerant comparison.
    static bool IsVectors2DEqual(Platform::Vector2 vec1, Platform::Vector2 vec2);
    // A switched-off copy of the template named `name`, at the template's world position with the identity
    // rotation, under `parent` (null: the scene's top level) keeping that world position. Its components
    // wake when the caller switches it on.
    static Platform::Transform* SpawnObj(const Platform::Prefab& templateObj, const std::string& name,
                                         Platform::Transform* parent);
};

}  // namespace OrvaneGames
