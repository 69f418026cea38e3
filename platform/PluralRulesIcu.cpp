// The native plural rules: ICU's, with the CLDR data Debian's libicu carries.
#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/strenum.h>
#include <unicode/unistr.h>

#include "platform/Log.h"
#include "platform/PluralRules.h"

namespace Platform {

// Answers plural questions from one ICU rules object built in the constructor. A null pointer here
// is the shared sign that loading failed, and both queries then fall back to "other".
struct PluralRules::Rules {
    std::unique_ptr<icu::PluralRules> icu;
};

PluralRules::PluralRules(const std::string& languageTag) : tag(languageTag), rules(std::make_unique<Rules>()) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(languageTag, status);
    // Skipped when the tag did not parse, so the first error is still in status for the log.
    if (U_SUCCESS(status)) rules->icu.reset(icu::PluralRules::forLocale(locale, status));
    if (U_FAILURE(status) || !rules->icu) {
        LogError("Plural rules for \"" + languageTag + "\" are not available (" + u_errorName(status) +
                 "); every count reads as \"other\"");
        // Drops an object that came with a failed status, so the queries need to test only for
        // null.
        rules->icu.reset();
    }
}

PluralRules::~PluralRules() = default;

std::string PluralRules::Select(long long count) const {
    if (!rules->icu) return "other";
    std::string out;
    // A double holds every count a text shows exactly.
    rules->icu->select(static_cast<double>(count)).toUTF8String(out);
    return out;
}

std::vector<std::string> PluralRules::Categories() const {
    if (!rules->icu) return {"other"};
    UErrorCode status = U_ZERO_ERROR;
    // getKeywords hands over ownership of the enumeration, so it is freed on every return path.
    std::unique_ptr<icu::StringEnumeration> keywords(rules->icu->getKeywords(status));
    std::vector<std::string> out;
    if (U_FAILURE(status) || !keywords) return {"other"};
    while (const char* keyword = keywords->next(nullptr, status)) {
        if (U_FAILURE(status)) break;
        out.emplace_back(keyword);
    }
    return out;
}

}  // namespace Platform
