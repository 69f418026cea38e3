// Lays the shop's cards out in one evenly spaced row and sizes the scroll content to fit it, so that
// card i of n is centred in the view at normalised scroll position i / (n - 1).
#pragma once

#include "platform/Component.h"

// Goes on the scroll view's content object; the view is the content's parent rectangle.
class ShopCardRow : public Platform::Component {
public:
    // Reference pixels between neighbouring cards.
    float spacing = 60.0f;

    void Arrange();

protected:
    void OnEnable() override { Arrange(); }
};
