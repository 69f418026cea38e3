// One possible answer: the localisation key of its text.
#pragma once

#include <string>

namespace OrvaneGames::Lumora {

struct Answer {
    std::string key;
};

}  // namespace OrvaneGames::Lumora
