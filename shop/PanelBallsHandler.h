// The shop's carousel: finds the cards in the scroll view, draws the ball nearest its place larger than
// the others, and glides to the nearest card once a swipe has calmed down. Its neighbours show in part,
// and a label says which card of how many is in view ("3 / 13").
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Routine.h"

namespace Platform {
class ScrollView;
class UITextMeshLabel;
}  // namespace Platform

class BallShopCard;

class PanelBallsHandler : public Platform::Component {
public:
    // Looked up on this object or below it when left empty.
    Platform::ScrollView* scrollR = nullptr;
    float maxWaitTime = 0.15f;
    float magneteTime = 0.1f;
    // Content units (reference pixels) per second.
    float minScrollVelocity = 500.0f;
    float scaleNormal = 0.5f;
    float scaleFocused = 1.0f;
    float scaleNormalMesh = 150.0f;
    float scaleFocusedMesh = 250.0f;
    // Set by the scene: shows the nearest card's place and the count; none for no label.
    Platform::UITextMeshLabel* pageLabel = nullptr;

    void UpdateParams();
    void MagneteToNearest();
    void MagneteToNearest(float waitTime);
    Platform::Routine MagneteToNearestCoroutine(float waitTime);
    void ScaleNearest();

    // The cards in scroll-view order (those still alive).
    std::vector<BallShopCard*> cards() const;
    int cardCount() const { return cardsSum; }
    float step() const { return horizontalStep; }
    // The index of the card nearest the current scroll position; 0 without cards.
    int NearestIndex() const;
    // The scroll speed in content units per second, from the view's normalised speed and the scrollable width.
    float ContentVelocity() const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    int NearestIndex(float position) const;
    void SetPosition(float position);
    // Each card's part inside the view and its nearness, and the page label.
    void FitCardsToView(float position, int nearest);

    std::int32_t cardsSum = 0;
    float horizontalStep = 0.0f;
    std::vector<Platform::ComponentRef<BallShopCard>> ballCards;

    // What the carousel saw last frame, to notice a move and the end of a drag.
    float lastPosition_ = 0.0f;
    bool wasDragging_ = false;
};
