// The one way the code names enumeration values: a table of value and name pairs, read both ways.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace Platform {

template <class E, std::size_t N>
using EnumNameTable = std::array<std::pair<E, std::string_view>, N>;

// How a name read from outside is compared with the table's: stored keys and scene data are exact;
// what people type (a command line, a stored setting written by hand) may differ in case.
enum class NameMatch { Exact, IgnoreCase };

// The name of `value`; `fallback` when the table does not list it.
template <class E, std::size_t N>
constexpr std::string_view EnumName(const EnumNameTable<E, N>& table, E value, std::string_view fallback) {
    for (const auto& [v, name] : table)
        if (v == value) return name;
    return fallback;
}

// The value named `name`; none when no name matches.
template <class E, std::size_t N>
std::optional<E> EnumFromName(const EnumNameTable<E, N>& table, std::string_view name,
                              NameMatch match = NameMatch::Exact) {
    const auto same = [match](std::string_view a, std::string_view b) {
        if (match == NameMatch::Exact) return a == b;
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    };
    for (const auto& [v, n] : table)
        if (same(n, name)) return v;
    return std::nullopt;
}

}  // namespace Platform
