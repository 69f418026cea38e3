// The languages the app speaks; stored as the integer, the name names the localisation file.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/EnumNames.h"

enum class Language {
    DEFAULT = 0, ENGLISH = 1, GERMAN = 2, RUSSIAN = 3, ITALIAN = 4, SPANISH = 5, FRENCH = 6, PORTUGUESE = 7, TURKISH = 8
};

inline constexpr Platform::EnumNameTable<Language, 9> kLanguageNames{{
    {Language::DEFAULT, "DEFAULT"}, {Language::ENGLISH, "ENGLISH"}, {Language::GERMAN, "GERMAN"},
    {Language::RUSSIAN, "RUSSIAN"}, {Language::ITALIAN, "ITALIAN"}, {Language::SPANISH, "SPANISH"},
    {Language::FRENCH, "FRENCH"},   {Language::PORTUGUESE, "PORTUGUESE"}, {Language::TURKISH, "TURKISH"},
}};

inline std::string_view LanguageName(Language language) {
    return Platform::EnumName(kLanguageNames, language, "DEFAULT");
}

// Exact, upper-case names only.
inline std::optional<Language> ParseLanguage(std::string_view name) {
    return Platform::EnumFromName(kLanguageNames, name);
}
