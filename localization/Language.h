// The languages the app speaks; stored as the integer, the name names the localisation file.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/EnumNames.h"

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

inline constexpr Platform::EnumNameTable<Language, 9> kLanguageNames{{
    {Language::DEFAULT, "DEFAULT"},
    {Language::ENGLISH, "ENGLISH"},
    {Language::GERMAN, "GERMAN"},
    {Language::RUSSIAN, "RUSSIAN"},
    {Language::ITALIAN, "ITALIAN"},
    {Language::SPANISH, "SPANISH"},
    {Language::FRENCH, "FRENCH"},
    {Language::PORTUGUESE, "PORTUGUESE"},
    {Language::TURKISH, "TURKISH"},
}};

inline std::string_view LanguageName(Language language) {
    return Platform::EnumName(kLanguageNames, language, "DEFAULT");
}

// The language's BCP 47 tag, for the page and assistive technology ("en" for DEFAULT).
inline std::string_view LanguageTag(Language language) {
    switch (language) {
        case Language::GERMAN: return "de";
        case Language::RUSSIAN: return "ru";
        case Language::ITALIAN: return "it";
        case Language::SPANISH: return "es";
        case Language::FRENCH: return "fr";
        case Language::PORTUGUESE: return "pt";
        case Language::TURKISH: return "tr";
        case Language::DEFAULT:
        case Language::ENGLISH: return "en";
    }
    return "en";
}

// Exact, upper-case names only.
inline std::optional<Language> ParseLanguage(std::string_view name) {
    return Platform::EnumFromName(kLanguageNames, name);
}
