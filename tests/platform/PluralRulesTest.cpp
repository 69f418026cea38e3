// The plural categories of counts by the CLDR rules of the languages the game speaks. The same table
// runs natively (ICU) and in the browser build (Intl.PluralRules).
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "platform/PluralRules.h"

namespace {

const long long kCounts[] = {0, 1, 2, 3, 5, 11, 21, 22, 25, 101};

TEST(PluralRulesTest, CountsTakeTheirLanguagesForm) {
    struct Case {
        const char* tag;
        std::vector<const char*> forms;  // one per count of kCounts
    };
    const Case cases[] = {
        {"en", {"other", "one", "other", "other", "other", "other", "other", "other", "other", "other"}},
        {"de", {"other", "one", "other", "other", "other", "other", "other", "other", "other", "other"}},
        {"tr", {"other", "one", "other", "other", "other", "other", "other", "other", "other", "other"}},
        // 0 and 1 are singular in French.
        {"fr", {"one", "one", "other", "other", "other", "other", "other", "other", "other", "other"}},
        // 1, 21, 101 one; 2-4, 22-24 few; 0, 5-20, 25 many; 11 is many, not one.
        {"ru", {"many", "one", "few", "few", "many", "many", "one", "few", "many", "one"}},
    };
    for (const auto& c : cases) {
        const Platform::PluralRules rules(c.tag);
        ASSERT_EQ(c.forms.size(), std::size(kCounts));
        for (std::size_t i = 0; i < std::size(kCounts); ++i)
            EXPECT_EQ(rules.Select(kCounts[i]), c.forms[i]) << c.tag << " " << kCounts[i];
    }
}

TEST(PluralRulesTest, EachLanguageListsTheFormsItUses) {
    struct Case {
        const char* tag;
        std::vector<std::string> categories;
    };
    const Case cases[] = {
        {"en", {"one", "other"}},
        {"ru", {"few", "many", "one", "other"}},
        {"it", {"many", "one", "other"}},
        {"xx-unknown", {"other"}},
    };
    for (const auto& c : cases) {
        auto categories = Platform::PluralRules(c.tag).Categories();
        std::sort(categories.begin(), categories.end());
        EXPECT_EQ(categories, c.categories) << c.tag;
    }
}

// A million takes the "many" form in the Romance languages (as in "un million de réponses").
TEST(PluralRulesTest, MillionsTakeTheManyFormWhereALanguageHasIt) {
    for (const char* tag : {"fr", "it", "es", "pt"})
        EXPECT_EQ(Platform::PluralRules(tag).Select(1000000), "many") << tag;
    EXPECT_EQ(Platform::PluralRules("en").Select(1000000), "other");
}

}  // namespace
