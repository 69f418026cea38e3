// The view's diagonal covers it at any turn of the backdrop.
#include "app/BackdropCover.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"

namespace Lumora::App {

void BackdropCover::Update() {
    const Platform::Camera* camera = Platform::Engine::Get().scene().mainCamera();
    if (!camera) return;
    const float height = 2.0f * camera->orthographicSize, width = height * camera->aspect();
    const float scale = std::max(minimumScale, std::hypot(width, height));
    Platform::Transform& t = transform();
    if (t.localScale.x != scale) t.localScale = {scale, scale, 1.0f};
}

}  // namespace Lumora::App
