// The ball skins: the thirteen built in, and those the catalogue adds by name after them. The upper-case
// name forms the skin's stored keys.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/EnumNames.h"

enum class BallType {
    DEFAULT = 0,
    CLASSIC = 1,
    KNITTED = 2,
    XMAS = 3,
    KAZ = 4,
    INDIAN = 5,
    SPARKLE = 6,
    VALENTINES = 7,
    FURRY = 8,
    ACID = 9,
    BLACKANDWHITE = 10,
    TOON = 11,
    PUMPKIN = 12
};

inline constexpr Platform::EnumNameTable<BallType, 13> kBallTypeNames{{
    {BallType::DEFAULT, "DEFAULT"},
    {BallType::CLASSIC, "CLASSIC"},
    {BallType::KNITTED, "KNITTED"},
    {BallType::XMAS, "XMAS"},
    {BallType::KAZ, "KAZ"},
    {BallType::INDIAN, "INDIAN"},
    {BallType::SPARKLE, "SPARKLE"},
    {BallType::VALENTINES, "VALENTINES"},
    {BallType::FURRY, "FURRY"},
    {BallType::ACID, "ACID"},
    {BallType::BLACKANDWHITE, "BLACKANDWHITE"},
    {BallType::TOON, "TOON"},
    {BallType::PUMPKIN, "PUMPKIN"},
}};

// "DEFAULT" for a value that names no skin.
std::string_view BallTypeName(BallType type);
// The built-in or added skin of that exact name; none for any other name.
std::optional<BallType> ParseBallType(std::string_view name);
// A skin that the catalogue data adds ("addedBallTypes"): its value follows PUMPKIN and the skins added
// before it. Added skins belong to the running engine, so each test's engine starts with none. Adding a
// name again gives the same value. None, with the reason, for a built-in name or one that is not upper
// case letters, digits and underscores (it becomes a stored key).
std::optional<BallType> AddBallType(std::string_view name, std::string* reason);
