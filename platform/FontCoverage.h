// The characters the interface's one font atlas holds, for code that must know before it shows a text
// (a player's own words) whether every letter of it can be drawn, rather than a stand-in glyph.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

// The code point ranges every renderer bakes (first, last inclusive).
const std::vector<std::pair<char32_t, char32_t>>& FontRanges();
bool FontCovers(char32_t codePoint);
// True when `utf8` is well-formed and the font draws each of its code points.
bool FontDrawsAll(std::string_view utf8);

}  // namespace Platform
