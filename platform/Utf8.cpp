// UTF-8 decoding and boundaries.
#include "platform/Utf8.h"

namespace Platform::Utf8 {

// Classifies, decodes and writes UTF-8 one code point at a time. SequenceAt judges the bytes at an
// offset and Next decodes them; the other readers are built on Next, so they agree on where a code
// point ends. Ill-formed input never stops a walk, because Next yields U+FFFD and advances one
// byte. SequenceAt reads its first byte unchecked: the offset must lie below the size.
Sequence SequenceAt(std::string_view text, std::size_t at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {1, true};
    // The second byte's range rules out overlong forms, surrogates and code points above U+10FFFF.
    std::size_t extra = 0;
    unsigned char low = 0x80, high = 0xBF;
    // C0 and C1 are left out because they could only encode values below 0x80, which take one
    // byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        // E0 80 would encode a value below U+0800, which fits in two bytes.
        if (lead == 0xE0) low = 0xA0;
        // ED A0 would begin the surrogates at U+D800.
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {1, false};
    }
    for (std::size_t i = 1; i <= extra; ++i) {
        // The length covers the good bytes before the break: E2 82 at the end of the text gives 2.
        if (at + i >= text.size()) return {i, false};
        const unsigned char c = static_cast<unsigned char>(text[at + i]);
        if (c < low || c > high) return {i, false};
        // Only the second byte has a narrowed range; later ones take any continuation byte.
        low = 0x80, high = 0xBF;
    }
    return {extra + 1, true};
}

bool Next(std::string_view text, std::size_t& at, char32_t& codePoint) {
    const Sequence sequence = SequenceAt(text, at);
    if (!sequence.valid) {
        codePoint = 0xFFFD;
        // One byte, not sequence.length: a cut-off E2 82 therefore counts as two ill-formed bytes.
        ++at;
        return false;
    }
    static constexpr unsigned char kLeadBits[] = {0x7F, 0x1F, 0x0F, 0x07};
    char32_t cp = static_cast<unsigned char>(text[at]) & kLeadBits[sequence.length - 1];
    // Each continuation byte adds six bits. For E2 82 AC the lead leaves 2, then 2 * 64 + 2 = 130,
    // then 130 * 64 + 44 = 8364, which is U+20AC.
    for (std::size_t i = 1; i < sequence.length; ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    codePoint = cp;
    at += sequence.length;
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
    // With "a" and a stray 0x80 before `at`, the search backs up to "a", but decoding ends one
    // byte short, so only the stray byte is stepped over.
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

// The value is not checked here, so callers must pass a real code point and no surrogate, as
// UITextField::Insert does with what Next decoded. U+00E9 becomes C3 A9.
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
