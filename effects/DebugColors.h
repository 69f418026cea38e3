// Colour names of the log console's rich text, for decorating log lines.
#pragma once

#include <string>

namespace OrvaneGames {

enum class DebugColors {
    aqua = 0,
    black = 1,
    blue = 2,
    brown = 3,
    cyan = 4,
    darkblue = 5,
    fuchsia = 6,
    green = 7,
    grey = 8,
    lightblue = 9,
    lime = 10,
    magenta = 11,
    maroon = 12,
    navy = 13,
    olive = 14,
    purple = 15,
    red = 16,
    silver = 17,
    teal = 18,
    white = 19,
    yellow = 20,
};

// The lower-case name; a value outside the list comes back as its decimal number.
std::string DebugColorsName(DebugColors color);

}  // namespace OrvaneGames
