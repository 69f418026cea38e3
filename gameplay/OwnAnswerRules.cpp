// The checks an own answer passes before it is stored.
#include "gameplay/OwnAnswerRules.h"

#include <algorithm>

#include "platform/FontCoverage.h"
#include "platform/Utf8.h"

namespace OrvaneGames::Lumora {

std::string OwnAnswerRules::Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kSpace);
    return std::string(text.substr(first, last - first + 1));
}

OwnAnswerRefusal OwnAnswerRules::Check(const std::string& trimmed, const std::vector<std::string>& list) {
    if (trimmed.empty()) return OwnAnswerRefusal::EMPTY;
    // A letter the atlas lacks would show as a stand-in glyph inside the triangle.
    if (!Platform::FontDrawsAll(trimmed)) return OwnAnswerRefusal::UNDRAWABLE;
    if (Platform::Utf8::Length(trimmed) > kMaxLength) return OwnAnswerRefusal::TOO_LONG;
    // The answer's display reads colour tags; one typed in would recolour or hide the answer.
    if (trimmed.find("<color=") != std::string::npos || trimmed.find("</color>") != std::string::npos)
        return OwnAnswerRefusal::COLOR_TAG;
    if (std::find(list.begin(), list.end(), trimmed) != list.end()) return OwnAnswerRefusal::DUPLICATE;
    if (list.size() >= kMaxCount) return OwnAnswerRefusal::TOO_MANY;
    return OwnAnswerRefusal::NONE;
}

}  // namespace OrvaneGames::Lumora
