// Colour-to-text conversion for rich-text colour tags.
#include "effects/OrvaneConvert.h"

#include <algorithm>

namespace OrvaneGames::Utils {

namespace {
std::uint8_t ChannelToByte(float channel) {
    // The negated test also sends NaN to 0: casting NaN to an integer is undefined.
    if (!(channel >= 0.0f)) return 0;
    return static_cast<std::uint8_t>(std::min(channel, 1.0f) * 255.0f);
}
}  // namespace

Color32 OrvaneConvert::ToColor32(Platform::Color color) {
    return {ChannelToByte(color.r), ChannelToByte(color.g), ChannelToByte(color.b), ChannelToByte(color.a)};
}

std::string OrvaneConvert::ToHtmlStringRGBA(Color32 color) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out(8, '0');
    const std::uint8_t bytes[4] = {color.r, color.g, color.b, color.a};
    for (int i = 0; i < 4; ++i) {
        out[static_cast<std::size_t>(2 * i)] = digits[bytes[i] >> 4];
        out[static_cast<std::size_t>(2 * i + 1)] = digits[bytes[i] & 0x0F];
    }
    return out;
}

}  // namespace OrvaneGames::Utils
