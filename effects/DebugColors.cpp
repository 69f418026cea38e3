// Colour names of the log console's rich text, for decorating log lines.
#include "effects/DebugColors.h"

#include <array>
#include <string_view>

namespace OrvaneGames {

std::string DebugColorsName(DebugColors color) {
    static constexpr std::array<std::string_view, 21> names = {
        "aqua",    "black",  "blue", "brown", "cyan",   "darkblue", "fuchsia", "green", "grey",  "lightblue", "lime",
        "magenta", "maroon", "navy", "olive", "purple", "red",      "silver",  "teal",  "white", "yellow"};
    const int index = static_cast<int>(color);
    if (index < 0 || index >= static_cast<int>(names.size())) return std::to_string(index);
    return std::string(names[static_cast<std::size_t>(index)]);
}

}  // namespace OrvaneGames
