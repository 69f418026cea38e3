// The browser's plural rules: Intl.PluralRules, which carries the same CLDR data as ICU and costs the
// page nothing to ship.
#include <emscripten.h>

#include <cstdlib>
#include <sstream>

#include "platform/Log.h"
#include "platform/PluralRules.h"

namespace {

// The category's name, or an empty text when the browser has no rules for the tag; the caller frees
// it. One Intl.PluralRules per tag, kept on the module.
// clang-format off
EM_JS(char*, lumora_plural_select, (const char* tagPtr, double count, int categories), {
    let text = "";
    try {
        const tag = UTF8ToString(tagPtr);
        if (!Intl.PluralRules.supportedLocalesOf([tag]).length) throw new RangeError(tag);
        const cache = Module["lumoraPluralRules"] || (Module["lumoraPluralRules"] = {});
        const rules = cache[tag] || (cache[tag] = new Intl.PluralRules(tag));
        text = categories ? rules.resolvedOptions().pluralCategories.join(" ") : rules.select(count);
    } catch (e) {
        text = "";
    }
    const size = lengthBytesUTF8(text) + 1;
    const ptr = _malloc(size);
    stringToUTF8(text, ptr, size);
    return ptr;
});
// clang-format on

std::string Take(char* text) {
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

}  // namespace

namespace Platform {

struct PluralRules::Rules {
    bool known = false;
};

PluralRules::PluralRules(const std::string& languageTag) : tag(languageTag), rules(std::make_unique<Rules>()) {
    rules->known = !Take(lumora_plural_select(tag.c_str(), 0.0, 1)).empty();
    if (!rules->known)
        LogError("Plural rules for \"" + languageTag + "\" are not available; every count reads as \"other\"");
}

PluralRules::~PluralRules() = default;

std::string PluralRules::Select(long long count) const {
    if (!rules->known) return "other";
    std::string category = Take(lumora_plural_select(tag.c_str(), static_cast<double>(count), 0));
    return category.empty() ? "other" : category;
}

std::vector<std::string> PluralRules::Categories() const {
    std::istringstream words(rules->known ? Take(lumora_plural_select(tag.c_str(), 0.0, 1)) : std::string());
    std::vector<std::string> out;
    for (std::string word; words >> word;) out.push_back(word);
    if (out.empty()) out.push_back("other");
    return out;
}

}  // namespace Platform
