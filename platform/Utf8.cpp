// UTF-8 decoding and boundaries.
#include "platform/Utf8.h"

namespace Platform::Utf8 {

bool Next(std::string_view text, std::size_t& at, char32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t extra = 0;
    char32_t cp = 0, minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        ++at;
        return true;
    }
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        codePoint = 0xFFFD;
        ++at;
        return false;
    }
    if (at + extra >= text.size()) {
        codePoint = 0xFFFD;
        ++at;
        return false;
    }
    for (std::size_t i = 1; i <= extra; ++i) {
        const unsigned char c = byte(at + i);
        if ((c & 0xC0) != 0x80) {
            codePoint = 0xFFFD;
            ++at;
            return false;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        codePoint = 0xFFFD;
        ++at;
        return false;
    }
    codePoint = cp;
    at += extra + 1;
    return true;
}

std::size_t Previous(std::string_view text, std::size_t at) {
    if (at == 0) return 0;
    if (at > text.size()) at = text.size();
    // Back over continuation bytes to a lead byte, then check that it reads as one code point up to here.
    std::size_t start = at - 1;
    while (start > 0 && at - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    std::size_t probe = start;
    char32_t cp = 0;
    if (Next(text, probe, cp) && probe == at) return start;
    return at - 1;
}

std::size_t After(std::string_view text, std::size_t at) {
    if (at >= text.size()) return text.size();
    char32_t cp = 0;
    Next(text, at, cp);
    return at;
}

bool IsValid(std::string_view text) {
    char32_t cp = 0;
    for (std::size_t at = 0; at < text.size();)
        if (!Next(text, at, cp)) return false;
    return true;
}

std::size_t Length(std::string_view text) {
    std::size_t count = 0;
    char32_t cp = 0;
    for (std::size_t at = 0; at < text.size(); ++count) Next(text, at, cp);
    return count;
}

void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace Platform::Utf8
