// The letter-by-letter appear of a text, as colour tags inserted into a copy of it.
#include "effects/BeautifulTextString.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "effects/OrvaneConvert.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/Utf8.h"

namespace {

// Fades a text in by weaving colour tags into a copy of it, leaving the original untouched.
// SmoothAppear resets the clock and sizes the moving zone; on each Update, GenerateInsertions
// lists tags by letter position and BuildString merges them into stringFinal and empties the list.
// The list must be in rising order of position, since BuildString walks it once. Letters are
// UTF-16 units other than soft hyphens, so a character outside the basic plane counts as two.
constexpr char16_t kReplacement = 0xFFFD;
// A place where a word may break: unseen unless it does, so it is no letter to fade.
constexpr char16_t kSoftHyphen = 0x00AD;

// Invalid bytes become U+FFFD, one per byte that cannot start or continue a sequence.
std::u16string Utf8ToUtf16(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        char32_t cp = 0;
        std::size_t len = 0;
        // The smallest code point that needs this many bytes; anything below it is an overlong
        // form and is refused, as C0 80 is, which decodes to 0.
        char32_t minimum = 0;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
            minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
            minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
            minimum = 0x10000;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // A sequence cut short by the end of the text fails here, before the loop could read past
        // it.
        bool valid = i + len <= n;
        for (std::size_t k = 1; valid && k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if (valid && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
        if (!valid) {
            out.push_back(kReplacement);
            // Steps over one byte, not the whole claimed length, so a good character after a
            // broken start survives: E2 41 gives U+FFFD and then "A".
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            // For U+1F600 this leaves 0xF600; its upper bits, 0x3D, give D83D and its lower ten,
            // 0x200, give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

// A lone surrogate (half of a pair split by a tag) becomes U+FFFD.
std::string Utf16ToUtf8(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            const char32_t cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            Platform::Utf8::Append(out, cp);
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            Platform::Utf8::Append(out, kReplacement);
        } else {
            Platform::Utf8::Append(out, u);
        }
    }
    return out;
}

// Must count as BuildString does, or the tags would land on the wrong letters.
int LetterCount(const std::u16string& text) {
    return static_cast<int>(text.size() - static_cast<std::size_t>(std::count(text.begin(), text.end(), kSoftHyphen)));
}

// floor(value * length), kept in int range; a curve that yields NaN puts the edge at 0.
int EdgeIndex(float curveValue, int length) {
    const float scaled = std::floor(curveValue * static_cast<float>(length));
    // NaN is the one value unequal to itself. It is caught here, and large values are clamped
    // below, because converting either to int is undefined.
    if (!(scaled == scaled)) return 0;
    constexpr float limit = static_cast<float>(std::numeric_limits<int>::max() / 2);
    return static_cast<int>(Platform::Mathf::Clamp(scaled, -limit, limit));
}

}  // namespace

std::string BeautifulTextString::ColorTag(Platform::Color color) {
    return "<color=#" + OrvaneGames::Utils::OrvaneConvert::ToHtmlStringRGBA(color) + ">";
}

void BeautifulTextString::SmoothAppear() {
    if (!animateAppear) return;
    currentTime = 0.0f;
    isChanging = true;
    isChangingAppear = true;
    appearTimeCurrent = 0.0f;
    const int n = LetterCount(Utf8ToUtf16(stringOriginal));
    int zone = 0;
    // Without a fixed length the zone is a share of the text: 0.25 of 20 letters gives 5. The
    // trailing edge then runs a quarter of appearTimeFull behind the leading one. The result is
    // also kept in appearZoneLengthFixed.
    if (appearZoneFixed) {
        zone = appearZoneLengthFixed;
    } else {
        zone = Platform::Mathf::RoundToInt(appearZoneLength * static_cast<float>(n));
        appearZoneLengthFixed = zone;
    }
    if (zone <= 0) {
        zone = 1;
        appearZoneLengthFixed = 1;
    }
    // With an empty text the ratio is infinite and clamps to a half.
    appearTimeExtra =
        appearTimeFull * Platform::Mathf::Clamp(static_cast<float>(zone) / static_cast<float>(n), 0.0f, 0.5f);
    // Builds the first step at once, so stringFinal does not show the previous text until the next
    // Update.
    GenerateInsertions(0.0f);
    BuildString();
}

// Two edges follow the same curve, the left one later by appearTimeExtra. Letters up to the left
// edge have the idle colour, those between the edges blend, and those from the right edge on are
// hidden. With left 2 and right 6, letters 3, 4 and 5 get factors 0.25, 0.5 and 0.75, and the
// hidden tag stands at 6.
void BeautifulTextString::GenerateInsertions(float appearTimeCurrent_) {
    const float full = appearTimeFull;
    const float delay = appearTimeDelay;
    const float extra = appearTimeExtra;
    // The left edge starts later by extra, so the fade ends only that much after the delay and
    // full time. One idle tag then covers the whole text.
    if (appearTimeCurrent_ >= delay + full + extra) {
        isChanging = false;
        isChangingAppear = false;
        currentTime = 0.0f;
        insertions.push_back({0, ColorTag(idleColor)});
        return;
    }
    const int n = LetterCount(Utf8ToUtf16(stringOriginal));
    const int right = EdgeIndex(curveAppearPosition.Evaluate((appearTimeCurrent_ - delay) / full), n);
    const int left = EdgeIndex(curveAppearPosition.Evaluate((appearTimeCurrent_ - delay - extra) / full), n);
    currentAppearRightPos = right;
    currentAppearLeftPos = left;
    for (int i = 0; i < n; ++i) {
        // Goes in first, so that a blended or hidden tag for letter 0 comes after it, nearer the
        // letter.
        if (i == 0) insertions.push_back({0, ColorTag(idleColor)});
        if (left < i && i < right) {
            // The divisor is at least 2 here, since a whole number lies strictly between the
            // edges.
            const float factor = static_cast<float>(i - left) / static_cast<float>(right - left);
            insertions.push_back({i, ColorTag(Platform::Color::Lerp(idleColor, hiddenColor, factor))});
        }
        if (i == right) insertions.push_back({i, ColorTag(hiddenColor)});
    }
}

void BeautifulTextString::BuildString() {
    // A text without letters lists no tags during the fade and gets just the idle colour.
    if (insertions.empty()) {
        stringFinal = ColorTag(idleColor) + stringOriginal;
        return;
    }
    const std::u16string original = Utf8ToUtf16(stringOriginal);
    std::u16string result;
    // A tag with eight hex digits takes 17 units, so 18 for each leaves room without growing the
    // string.
    result.reserve(original.size() + insertions.size() * 18);
    // Positions count letters: a soft hyphen takes the colour of the letter before it.
    std::size_t next = 0;
    int letter = 0;
    for (std::size_t i = 0; i < original.size(); ++i) {
        if (original[i] != kSoftHyphen) {
            // A loop, because several tags can share a position, as the idle and hidden ones do
            // when the right edge is at 0.
            while (next < insertions.size() && insertions[next].position == letter) {
                result += Utf8ToUtf16(insertions[next].str);
                ++next;
            }
            ++letter;
        }
        result.push_back(original[i]);
    }
    stringFinal = Utf16ToUtf8(result);
    // Tags left over would come before the next step's and break the rising order.
    insertions.clear();
}

void BeautifulTextString::Update() {
    if (!isChanging) return;
    const float deltaTime = Platform::Engine::Get().time().deltaTime;
    currentTime += deltaTime;
    if (isChangingAppear) {
        // Time moves on after the tags are made, so the first Update repeats the step SmoothAppear
        // has built.
        GenerateInsertions(appearTimeCurrent);
        appearTimeCurrent += deltaTime;
    }
    // Also runs in the update that ends the fade, which writes the final idle text before later
    // updates return early.
    BuildString();
}
