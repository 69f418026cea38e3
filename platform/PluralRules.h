// The plural category a count takes in a language, by the CLDR rules ("one", "few", "many", "other",
// and "zero" or "two" where a language has them): ICU natively, Intl.PluralRules in the browser.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Platform {

class PluralRules {
public:
    // A BCP 47 tag ("en", "ru"); a tag the rules do not know reads by the root rules (every count "other").
    explicit PluralRules(const std::string& languageTag);
    ~PluralRules();
    PluralRules(const PluralRules&) = delete;
    PluralRules& operator=(const PluralRules&) = delete;

    const std::string& languageTag() const { return tag; }
    // The category of a whole count.
    std::string Select(long long count) const;
    // Every category the language uses, "other" among them.
    std::vector<std::string> Categories() const;

private:
    struct Rules;
    std::string tag;
    std::unique_ptr<Rules> rules;
};

}  // namespace Platform
