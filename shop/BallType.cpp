// Skin names: the built-in table, then the skins the catalogue added to the running engine.
#include "shop/BallType.h"

#include <algorithm>
#include <deque>
#include <string>

#include "platform/Engine.h"

namespace {

// Turns skin values into names and back. Both directions use the built-in table and a list of
// added names, where a name's position gives its value: PUMPKIN is 12, so the first added skin is
// 13 and the second 14. Names are only ever appended, so a value keeps its name as more skins
// arrive.
constexpr int kFirstAdded = static_cast<int>(BallType::PUMPKIN) + 1;

// A deque keeps the names where they are, so the views handed out stay valid as skins are added.
struct AddedBallTypes {
    std::deque<std::string> names;
};

// Null without an installed engine; callers then know the built-in skins alone.
const AddedBallTypes* Added() {
    return Platform::Engine::Installed() ? Platform::Engine::Get().FindLazy<AddedBallTypes>() : nullptr;
}

bool IsKeyName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

}  // namespace

std::string_view BallTypeName(BallType type) {
    // Negative for a built-in skin (DEFAULT gives -13), which the range check below sends on to
    // the table.
    const int index = static_cast<int>(type) - kFirstAdded;
    if (const auto* added = Added(); added && index >= 0 && index < static_cast<int>(added->names.size()))
        return added->names[static_cast<std::size_t>(index)];
    return Platform::EnumName(kBallTypeNames, type, "DEFAULT");
}

std::optional<BallType> ParseBallType(std::string_view name) {
    if (auto type = Platform::EnumFromName(kBallTypeNames, name)) return type;
    if (const auto* added = Added()) {
        const auto it = std::find(added->names.begin(), added->names.end(), name);
        if (it != added->names.end()) return static_cast<BallType>(kFirstAdded + (it - added->names.begin()));
    }
    return std::nullopt;
}

std::optional<BallType> AddBallType(std::string_view name, std::string* reason) {
    auto fail = [&](std::string why) -> std::optional<BallType> {
        if (reason) *reason = std::move(why);
        return std::nullopt;
    };
    // Has to come before ParseBallType, which would accept a built-in name and return its value as
    // a success.
    if (Platform::EnumFromName(kBallTypeNames, name)) return fail("it is a built-in skin");
    if (!IsKeyName(name)) return fail("a skin's name is upper case letters, digits and underscores");
    // A name added earlier returns here, so the list holds no duplicates.
    if (auto type = ParseBallType(name)) return type;
    auto& added = Platform::Engine::Get().Lazy<AddedBallTypes>();
    added.names.emplace_back(name);
    return static_cast<BallType>(kFirstAdded + static_cast<int>(added.names.size()) - 1);
}
