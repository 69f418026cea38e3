// One skin of the ball shop's catalogue: its look, its name, its price and its unlocked / in-use flags.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/Rendering.h"
#include "shop/BallType.h"

struct BallShopCardParamSet {
    BallType ballType = BallType::DEFAULT;
    bool isUnlocked = false;
    bool isInUse = false;
    std::string ballImage;
    std::string ballImageShop;
    std::shared_ptr<Platform::Material> ballMaterial;
    Platform::Color triangleColor = Platform::Color::White();
    // The answer's ink on this skin's triangle, and a rim under it where the ink needs one (transparent: none).
    Platform::Color inkColor = Platform::Color::White();
    Platform::Color inkOutline = Platform::Color::Clear();
    // Component type added to the ball while it wears this skin; empty for none.
    std::string ballBehaviourScriptName;
    std::string name;
    std::string nameLocalizationKey;
    // Answers the player has to have seen before the skin unlocks; 0 is free.
    std::int32_t price = 0;
    std::int32_t reverseProbability = 0;
};
