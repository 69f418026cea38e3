// The languages the app speaks, one row each in kLanguageTable. A language is added by its row, its
// text file and its place in the scene's sequence (CONVENTIONS.md, "Adding a language"); the range
// check, the device-language map, the scene's fallback list, the page's file map (made from this file
// when the page is built, by tools/language_table.py), the skins sheet and --help all read the table.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Device.h"

// The stored setting holds the number, so a language keeps its number for good. The names here are
// those the code needs by name; a language added by a row needs none.
enum class Language {
    DEFAULT = 0,
    ENGLISH = 1,
    GERMAN = 2,
    RUSSIAN = 3,
    ITALIAN = 4,
    SPANISH = 5,
    FRENCH = 6,
    PORTUGUESE = 7,
    TURKISH = 8
};

// The device languages read as one of the app's languages.
class DeviceLanguages {
public:
    constexpr DeviceLanguages(std::initializer_list<Platform::SystemLanguage> languages) {
        for (Platform::SystemLanguage language : languages) items_[count_++] = language;
    }
    constexpr const Platform::SystemLanguage* begin() const { return items_.data(); }
    constexpr const Platform::SystemLanguage* end() const { return items_.data() + count_; }

private:
    std::array<Platform::SystemLanguage, 4> items_{};
    std::size_t count_ = 0;
};

struct LanguageRow {
    int value;              // the stored number
    std::string_view name;  // upper case: the stored name and the file localizedText_<name>.json
    std::string_view tag;   // BCP 47, for the page and assistive technology
    DeviceLanguages deviceLanguages;
};

// One row a language, each on one line (the page's build reads them), in the order --help lists them.
// clang-format off
inline constexpr std::array kLanguageTable{
    LanguageRow{1, "ENGLISH",    "en", {Platform::SystemLanguage::English}},
    LanguageRow{2, "GERMAN",     "de", {Platform::SystemLanguage::German}},
    LanguageRow{3, "RUSSIAN",    "ru", {Platform::SystemLanguage::Russian, Platform::SystemLanguage::Ukrainian, Platform::SystemLanguage::Belarusian}},
    LanguageRow{4, "ITALIAN",    "it", {Platform::SystemLanguage::Italian}},
    LanguageRow{5, "SPANISH",    "es", {Platform::SystemLanguage::Spanish}},
    LanguageRow{6, "FRENCH",     "fr", {Platform::SystemLanguage::French}},
    LanguageRow{7, "PORTUGUESE", "pt", {Platform::SystemLanguage::Portuguese}},
    LanguageRow{8, "TURKISH",    "tr", {Platform::SystemLanguage::Turkish}},
};
// clang-format on

namespace LanguageTableDetail {
constexpr const LanguageRow* Find(int value) {
    for (const LanguageRow& row : kLanguageTable)
        if (row.value == value) return &row;
    return nullptr;
}
constexpr bool NamedAsInTheTable(Language language, std::string_view name) {
    const LanguageRow* row = Find(static_cast<int>(language));
    return row && row->name == name;
}
}  // namespace LanguageTableDetail

namespace LanguageTableDetail {
constexpr bool RowsAreDistinct() {
    for (std::size_t i = 0; i < kLanguageTable.size(); ++i)
        for (std::size_t j = i + 1; j < kLanguageTable.size(); ++j)
            if (kLanguageTable[i].value == kLanguageTable[j].value || kLanguageTable[i].name == kLanguageTable[j].name)
                return false;
    for (const LanguageRow& row : kLanguageTable)
        if (row.value <= 0 || row.name == "DEFAULT") return false;
    return true;
}
}  // namespace LanguageTableDetail

static_assert(LanguageTableDetail::RowsAreDistinct(), "each row has its own number (above 0) and name");
static_assert(LanguageTableDetail::NamedAsInTheTable(Language::ENGLISH, "ENGLISH") &&
                  LanguageTableDetail::NamedAsInTheTable(Language::GERMAN, "GERMAN") &&
                  LanguageTableDetail::NamedAsInTheTable(Language::RUSSIAN, "RUSSIAN") &&
                  LanguageTableDetail::NamedAsInTheTable(Language::ITALIAN, "ITALIAN") &&
                  LanguageTableDetail::NamedAsInTheTable(Language::SPANISH, "SPANISH") &&
                  LanguageTableDetail::NamedAsInTheTable(Language::FRENCH, "FRENCH") &&
                  LanguageTableDetail::NamedAsInTheTable(Language::PORTUGUESE, "PORTUGUESE") &&
                  LanguageTableDetail::NamedAsInTheTable(Language::TURKISH, "TURKISH"),
              "a named language keeps its number and its row");

// A language of the table (DEFAULT is none).
constexpr bool IsSpokenLanguage(Language language) {
    return LanguageTableDetail::Find(static_cast<int>(language)) != nullptr;
}

// "DEFAULT" for DEFAULT and for a number no row has.
constexpr std::string_view LanguageName(Language language) {
    const LanguageRow* row = LanguageTableDetail::Find(static_cast<int>(language));
    return row ? row->name : "DEFAULT";
}

// The language's BCP 47 tag ("en" for DEFAULT).
constexpr std::string_view LanguageTag(Language language) {
    const LanguageRow* row = LanguageTableDetail::Find(static_cast<int>(language));
    return row ? row->tag : "en";
}

// Exact, upper-case names only: a row's, or "DEFAULT".
constexpr std::optional<Language> ParseLanguage(std::string_view name) {
    if (name == "DEFAULT") return Language::DEFAULT;
    for (const LanguageRow& row : kLanguageTable)
        if (row.name == name) return static_cast<Language>(row.value);
    return std::nullopt;
}

// The language a device language reads as: the row listing it, else ENGLISH.
constexpr Language LanguageForDevice(Platform::SystemLanguage device) {
    for (const LanguageRow& row : kLanguageTable)
        for (Platform::SystemLanguage listed : row.deviceLanguages)
            if (listed == device) return static_cast<Language>(row.value);
    return Language::ENGLISH;
}

// Every language of the table, in its order.
inline std::vector<Language> SpokenLanguages() {
    std::vector<Language> languages;
    for (const LanguageRow& row : kLanguageTable) languages.push_back(static_cast<Language>(row.value));
    return languages;
}
