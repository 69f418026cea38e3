// One possible answer: the localisation key of its text, or for one of the player's own answers the
// text itself, shown as it stands in every language.
#pragma once

#include <string>

namespace OrvaneGames::Lumora {

struct Answer {
    std::string key;
    bool own = false;
};

}  // namespace OrvaneGames::Lumora
