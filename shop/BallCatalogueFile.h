// Reads the shop's skin catalogue from its JSON data file.
#pragma once

#include <string_view>
#include <vector>

#include "shop/BallShopCardParamSet.h"

namespace OrvaneGames {

// The entries of {"balls": [...]} in file order, after the skins named in {"addedBallTypes": [...]}
// have been added to the built-in ones (see AddBallType). An entry without a known, not yet listed "ballType" or with
// a negative "price" is logged and skipped; a bad colour or shader is logged and replaced by a plain default.
// Text that is not a catalogue gives an empty list (and a log line).
std::vector<BallShopCardParamSet> LoadBallCatalogue(std::string_view json);

}  // namespace OrvaneGames
