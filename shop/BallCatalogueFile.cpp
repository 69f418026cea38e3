// The catalogue file reader: one BallShopCardParamSet per entry, each with its own material.
#include "shop/BallCatalogueFile.h"

#include <algorithm>
#include <string>

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Rendering.h"

namespace OrvaneGames {

namespace {

// Turns the catalogue's JSON text into a list of shop entries, tolerating bad data piece by piece.
// Added skin names are registered first, then each entry is resolved to a type, checked, filled in
// and given a material. Faults that make an entry unusable skip it, while faults in its looks
// leave a default in place. Log lines carry the entry's position and, once known, its type, so a
// fault can be found in the file.
std::string Where(int index, std::string_view type) {
    std::string where = "Ball catalogue entry " + std::to_string(index);
    if (!type.empty()) where += " (" + std::string(type) + ")";
    return where;
}

// Four numbers 0..1; anything else keeps `out` and says so.
void ReadColor(const Platform::JsonObject& o, std::string_view key, Platform::Color& out, const std::string& where) {
    // A missing key is normal and stays silent; only a value that is present and malformed is
    // logged.
    if (!o.Has(key)) return;
    const std::vector<float> v = o.Numbers(key);
    // all_of is true for an empty list, so the size test below is still needed before v[0] to v[3]
    // are read.
    const bool inRange = std::all_of(v.begin(), v.end(), [](float c) { return c >= 0.0f && c <= 1.0f; });
    if (v.size() != 4 || !inRange) {
        Platform::LogError(where + ": \"" + std::string(key) + "\" is not four numbers from 0 to 1; using the default");
        return;
    }
    out = {v[0], v[1], v[2], v[3]};
}

// Returns a usable material in every case: the name and the default shader are set before the
// entry is looked at, so a missing object can return early. Each call makes a new material, so
// changing one skin's look leaves the others alone.
std::shared_ptr<Platform::Material> ReadMaterial(const Platform::JsonObject& entry, BallType type,
                                                 const std::string& where) {
    auto material = std::make_shared<Platform::Material>();
    material->name = "Ball_" + std::string(BallTypeName(type));
    material->shader = "default";
    const auto o = entry.Object("material");
    if (!o) {
        Platform::LogError(where + ": no \"material\" object; using the default look");
        return material;
    }
    std::string shader;
    o->Read("shader", shader);
    // Only a name from the engine's own list is taken over; otherwise the "default" set above
    // stays.
    if (std::find(Platform::kMaterialShaders.begin(), Platform::kMaterialShaders.end(), shader) !=
        Platform::kMaterialShaders.end()) {
        material->shader = shader;
    } else {
        Platform::LogError(where + ": unknown shader \"" + shader + "\"; using \"default\"");
    }
    ReadColor(*o, "color", material->color, where);
    if (o->Has("color2")) {
        // Starts as the first colour, so a malformed "color2" gives the same colour twice. Without
        // the key, _Color2 is not set at all.
        Platform::Color second = material->color;
        ReadColor(*o, "color2", second, where);
        material->colors["_Color2"] = second;
    }
    return material;
}

}  // namespace

// Problems with the whole text return an empty list at once; problems with one entry cost at most
// that entry, and reading goes on.
std::vector<BallShopCardParamSet> LoadBallCatalogue(std::string_view json) {
    std::vector<BallShopCardParamSet> catalogue;
    std::string error;
    const auto root = Platform::JsonObject::Parse(json, &error);
    if (!root) {
        Platform::LogError("Ball catalogue is not readable: " + error);
        return catalogue;
    }
    if (!root->Has("balls")) {
        Platform::LogError("Ball catalogue has no \"balls\" list");
        return catalogue;
    }
    // Skins beyond the built-in ones are declared by name first, so that a misspelt type in an entry
    // is still caught rather than becoming a new skin with stored keys of its own.
    for (const auto& name : root->Strings("addedBallTypes")) {
        std::string reason;
        // A refused name is only logged. Entries that use it are then skipped below as unknown,
        // unless the type exists already.
        if (!AddBallType(name, &reason))
            Platform::LogError("Ball catalogue: cannot add the skin \"" + name + "\": " + reason);
    }
    // Raised at the top of the loop, before any continue, so skipped entries count too and the
    // logged number is the zero-based place in the file.
    int index = -1;
    for (const auto& o : root->Objects("balls")) {
        ++index;
        std::string typeName;
        o.Read("ballType", typeName);
        const auto type = ParseBallType(typeName);
        if (!type) {
            Platform::LogError(Where(index, {}) + " skipped: unknown ballType \"" + typeName + "\"");
            continue;
        }
        const std::string where = Where(index, typeName);
        // Lookups by type take the first match, so a second entry of a type could never be chosen.
        if (std::any_of(catalogue.begin(), catalogue.end(), [&](const auto& e) { return e.ballType == *type; })) {
            Platform::LogError(where + " skipped: the type is already listed");
            continue;
        }
        BallShopCardParamSet entry;
        entry.ballType = *type;
        o.Read("price", entry.price);
        // Checked before the remaining fields are read, so a skipped entry adds no further log
        // lines about its colours or material.
        if (entry.price < 0) {
            Platform::LogError(where + " skipped: negative price " + std::to_string(entry.price));
            continue;
        }
        o.Read("reverseProbability", entry.reverseProbability);
        // Out of range is repaired and not skipped: 130 becomes 100 and -5 becomes 0.
        if (entry.reverseProbability < 0 || entry.reverseProbability > 100) {
            Platform::LogError(where + ": reverseProbability " + std::to_string(entry.reverseProbability) +
                               " is outside 0..100; clamped");
            entry.reverseProbability = std::clamp(entry.reverseProbability, 0, 100);
        }
        o.Read("ballImage", entry.ballImage);
        o.Read("ballImageShop", entry.ballImageShop);
        o.Read("ballBehaviourScriptName", entry.ballBehaviourScriptName);
        o.Read("name", entry.name);
        o.Read("nameLocalizationKey", entry.nameLocalizationKey);
        ReadColor(o, "triangleColor", entry.triangleColor, where);
        // Object gives nothing both for a missing key and for a value of another kind; the Has
        // test below separates the two, so an absent "ink" passes without a log line.
        if (const auto ink = o.Object("ink")) {
            ReadColor(*ink, "color", entry.inkColor, where + " ink");
            ReadColor(*ink, "outline", entry.inkOutline, where + " ink");
        } else if (o.Has("ink")) {
            Platform::LogError(where + ": \"ink\" is not an object; the answer is written in white");
        }
        entry.ballMaterial = ReadMaterial(o, *type, where);
        catalogue.push_back(std::move(entry));
    }
    // none_of is also true for an empty list, so a file whose entries were all skipped is reported
    // here as well.
    if (std::none_of(catalogue.begin(), catalogue.end(), [](const auto& e) { return e.ballType == BallType::DEFAULT; }))
        Platform::LogError("Ball catalogue has no DEFAULT skin: no skin will be in use");
    return catalogue;
}

}  // namespace OrvaneGames
