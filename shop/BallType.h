// The thirteen ball skins; the upper-case name forms the skin's stored keys.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/EnumNames.h"

enum class BallType {
    DEFAULT = 0, CLASSIC = 1, KNITTED = 2, XMAS = 3, KAZ = 4, INDIAN = 5, SPARKLE = 6, VALENTINES = 7,
    FURRY = 8, ACID = 9, BLACKANDWHITE = 10, TOON = 11, PUMPKIN = 12
};

inline constexpr Platform::EnumNameTable<BallType, 13> kBallTypeNames{{
    {BallType::DEFAULT, "DEFAULT"},   {BallType::CLASSIC, "CLASSIC"},       {BallType::KNITTED, "KNITTED"},
    {BallType::XMAS, "XMAS"},         {BallType::KAZ, "KAZ"},               {BallType::INDIAN, "INDIAN"},
    {BallType::SPARKLE, "SPARKLE"},   {BallType::VALENTINES, "VALENTINES"}, {BallType::FURRY, "FURRY"},
    {BallType::ACID, "ACID"},         {BallType::BLACKANDWHITE, "BLACKANDWHITE"}, {BallType::TOON, "TOON"},
    {BallType::PUMPKIN, "PUMPKIN"},
}};

inline std::string_view BallTypeName(BallType type) {
    return Platform::EnumName(kBallTypeNames, type, "DEFAULT");
}

inline std::optional<BallType> ParseBallType(std::string_view name) {
    return Platform::EnumFromName(kBallTypeNames, name);
}
