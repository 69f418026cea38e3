// The shop card template: the objects of one card view, wired to its BallShopCard.
#pragma once

#include "platform/Scene.h"

// Card "BallShopCard" (420 x 820 reference pixels) with children "BallMesh" (the ball model, a button that
// chooses the skin), "TextName", "TextInfo" (the locked hint), "TextPrice", "ButtonBuy", "ButtonUse" and
// "ImageInUse" (the in-use badge). The shop renames each copy and its ball after the skin:
// "BallShopCard_KNITTED" with "BallMesh_KNITTED".
Platform::Prefab MakeShopCardPrefab();
