// The font atlas' ranges: all eight languages' letters and their punctuation.
#include "platform/FontCoverage.h"

#include "platform/Utf8.h"

namespace Platform {

const std::vector<std::pair<char32_t, char32_t>>& FontRanges() {
    static const std::vector<std::pair<char32_t, char32_t>> ranges = {
        {0x20, 0x7E},      // Basic Latin
        {0xA0, 0xFF},      // Latin-1: accents of the western languages, guillemets
        {0x100, 0x17F},    // Latin Extended-A: Turkish
        {0x400, 0x45F},    // Cyrillic
        {0x2010, 0x2026},  // dashes, quotation marks, ellipsis
        {0xFFFD, 0xFFFD},  // the replacement character a split text shows
    };
    return ranges;
}

bool FontCovers(char32_t codePoint) {
    for (const auto& [first, last] : FontRanges())
        if (codePoint >= first && codePoint <= last) return true;
    return false;
}

bool FontDrawsAll(std::string_view utf8) {
    char32_t cp = 0;
    for (std::size_t at = 0; at < utf8.size();)
        if (!Utf8::Next(utf8, at, cp) || !FontCovers(cp)) return false;
    return true;
}

}  // namespace Platform
