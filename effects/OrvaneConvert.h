// Colour-to-text conversion for rich-text colour tags.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Math.h"

namespace OrvaneGames::Utils {

// One colour as four bytes (r, g, b, a).
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    friend bool operator==(Color32 p, Color32 q) = default;
};

class OrvaneConvert {
public:
    // Each channel truncated, not rounded: 0.5 gives 127. Negative (and NaN) gives 0, above 1 gives 255.
    static Color32 ToColor32(Platform::Color color);
    // Eight upper-case hexadecimal digits, r, g, b, a, no "#": (255, 128, 0, 15) gives "FF80000F".
    static std::string ToHtmlStringRGBA(Color32 color);
    static std::string ToHtmlStringRGBA(Platform::Color color) { return ToHtmlStringRGBA(ToColor32(color)); }
};

}  // namespace OrvaneGames::Utils
