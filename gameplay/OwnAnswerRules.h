// What makes a text one of the player's own answers: trimmed, not empty, not already on the list, at
// most 60 characters, at most 50 answers, every character one the font draws, no colour tag.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/PrefsCenter.h"

namespace OrvaneGames::Lumora {

enum class OwnAnswerRefusal { NONE, EMPTY, DUPLICATE, TOO_LONG, TOO_MANY, UNDRAWABLE, COLOR_TAG };

struct OwnAnswerRules {
    static constexpr std::size_t kMaxLength = 60;  // characters (code points)
    static constexpr std::size_t kMaxCount = PrefsCenter::kOwnAnswerSlots;

    // Without the spaces, tabs and line breaks around it.
    static std::string Trim(std::string_view text);
    // Why `trimmed` cannot join `list`, or NONE.
    static OwnAnswerRefusal Check(const std::string& trimmed, const std::vector<std::string>& list);
};

}  // namespace OrvaneGames::Lumora
