// What the tests know of a data folder's skin catalogue (Shop/BallCatalogue.json): they read the
// skins from it rather than counting them, so that a skin added in the data needs no test changed,
// and they add a skin to a copy the way a designer would.
#pragma once

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace CatalogueFile {

inline std::filesystem::path In(const std::filesystem::path& dataFolder) {
    return dataFolder / "Shop" / "BallCatalogue.json";
}

// Null when the file is missing or no JSON.
inline nlohmann::json Read(const std::filesystem::path& dataFolder) {
    std::ifstream in(In(dataFolder));
    if (!in) return nullptr;
    return nlohmann::json::parse(in, nullptr, false);
}

// The "ballType" of each entry, in shop order.
inline std::vector<std::string> Skins(const std::filesystem::path& dataFolder) {
    std::vector<std::string> skins;
    const nlohmann::json root = Read(dataFolder);
    if (!root.is_object() || !root.contains("balls") || !root["balls"].is_array()) return skins;
    for (const nlohmann::json& entry : root["balls"])
        if (entry.is_object() && entry.contains("ballType") && entry["ballType"].is_string())
            skins.push_back(entry["ballType"].get<std::string>());
    return skins;
}

// Writes `entry` into the catalogue at `position` (the end by default) and declares its ballType in
// "addedBallTypes", after any names the file already adds there.
inline bool AddSkin(const std::filesystem::path& dataFolder, const nlohmann::json& entry,
                    std::size_t position = std::numeric_limits<std::size_t>::max()) {
    nlohmann::json root = Read(dataFolder);
    if (!root.is_object() || !root.contains("balls") || !root["balls"].is_array()) return false;
    nlohmann::json& added = root["addedBallTypes"];
    if (!added.is_array()) added = nlohmann::json::array();
    added.push_back(entry.at("ballType"));
    nlohmann::json& balls = root["balls"];
    balls.insert(balls.begin() + static_cast<std::ptrdiff_t>(std::min(position, balls.size())), entry);
    std::ofstream(In(dataFolder)) << root.dump(2);
    return true;
}

}  // namespace CatalogueFile
