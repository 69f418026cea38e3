// The shop card template: the objects of one card view, wired to its BallShopCard.
#pragma once

#include "platform/Scene.h"

// Card "BallShopCard" (420 x 820 reference pixels) with children "CardBack", "BallMesh" (the ball model, a
// button that chooses the skin), "ImageLocked" (a locked card's shade), "Details" (under one fade: "Lock",
// "TextName", "TextInfo" and "Progress" for the answers a locked card still needs, "TextChoose", and
// "ImageInUse", the in-use badge), "TextPrice", "ButtonBuy" and "ButtonUse". The shop renames each copy and its ball
// after the skin: "BallShopCard_KNITTED" with "BallMesh_KNITTED".
Platform::Prefab MakeShopCardPrefab();
