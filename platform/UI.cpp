// Interface widget behaviour: button presses and the scroll view's drag and inertia.
#include "platform/UI.h"

#include <cmath>

#include "platform/Engine.h"

namespace Platform {

void UIButton::PointerDown() {
    if (!interactable || !isActiveAndEnabled()) return;
    onPointerDown.Invoke();
}

void UIButton::Click() {
    if (!interactable || !isActiveAndEnabled()) return;
    onClick.Invoke();
}

void UIButton::Tap() {
    PointerDown();
    Click();
}

void ScrollView::BeginDrag() {
    dragging = true;
    velocity = 0.0f;
}

void ScrollView::DragTo(float normalizedPosition) {
    const float dt = Engine::Get().time().deltaTime;
    if (dt > 0.0f) velocity = (normalizedPosition - horizontalNormalizedPosition) / dt;
    horizontalNormalizedPosition = normalizedPosition;
    onValueChanged.Invoke();
}

void ScrollView::EndDrag() { dragging = false; }

void ScrollView::Update() {
    if (dragging || !inertia || velocity == 0.0f) return;
    const float dt = Engine::Get().time().deltaTime;
    velocity *= std::pow(decelerationRate, dt);
    if (std::fabs(velocity) < 0.001f) velocity = 0.0f;
    horizontalNormalizedPosition += velocity * dt;
    if (horizontalNormalizedPosition < 0.0f || horizontalNormalizedPosition > 1.0f) {
        horizontalNormalizedPosition = horizontalNormalizedPosition < 0.0f ? 0.0f : 1.0f;
        velocity = 0.0f;
    }
    onValueChanged.Invoke();
}

}  // namespace Platform
