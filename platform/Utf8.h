// UTF-8 walking for text that a player types: code points, their boundaries, and what is not UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Platform::Utf8 {

// The bytes of the well-formed sequence at `at` (`valid`), or else of the stretch there that one U+FFFD
// stands for: the longest start of a well-formed sequence, at least one byte (as the Unicode standard
// recommends, and as browsers decode).
struct Sequence {
    std::size_t length;
    bool valid;
};
Sequence SequenceAt(std::string_view text, std::size_t at);
// Reads one code point at `at` and moves past it. False (and one byte further) for a byte that does
// not start a well-formed sequence: a stray continuation, an overlong form, a surrogate, a cut-off end.
bool Next(std::string_view text, std::size_t& at, char32_t& codePoint);
// The start of the code point before `at` (0 at the start); after `at` (the size at the end).
std::size_t Previous(std::string_view text, std::size_t at);
std::size_t After(std::string_view text, std::size_t at);
bool IsValid(std::string_view text);
// Code points; an ill-formed byte counts as one.
std::size_t Length(std::string_view text);
void Append(std::string& out, char32_t codePoint);

}  // namespace Platform::Utf8
