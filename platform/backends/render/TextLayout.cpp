// Rich-text parsing and line layout: words into a rectangle or a triangle, broken with a hyphen only
// when the style allows it.
#include "platform/backends/render/TextLayout.h"

#include <algorithm>

namespace Platform::Render {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One code point from `text` at `at`, advancing `at`; U+FFFD for bytes that are not UTF-8.
char32_t DecodeUtf8(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        ++at;
        return 0xFFFD;
    }
    if (at + static_cast<std::size_t>(extra) >= text.size()) {
        at = text.size();
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char c = byte(at + static_cast<std::size_t>(i));
        if ((c & 0xC0) != 0x80) {
            at += static_cast<std::size_t>(i);
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    at += static_cast<std::size_t>(extra) + 1;
    return cp;
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0xA0; }

// The block's centre above the triangle's centroid, in triangle heights: the wide top carries more of
// the letters, so a block centred exactly on the centroid looks low.
constexpr float kOpticalLift = 0.0f;

}  // namespace

bool ParseColorTag(std::string_view tag, Color& out) {
    constexpr std::string_view prefix = "<color=#";
    if (tag.size() < prefix.size() + 1 || tag.substr(0, prefix.size()) != prefix || tag.back() != '>') return false;
    const std::string_view hex = tag.substr(prefix.size(), tag.size() - prefix.size() - 1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

void ParseRichText(std::string_view text, Color base, std::vector<StyledChar>& out) {
    out.clear();
    std::vector<Color> stack;
    Color current = base;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '<') {
            const std::size_t close = text.find('>', at);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(at, close - at + 1);
                Color tagColor;
                if (ParseColorTag(tag, tagColor)) {
                    stack.push_back(current);
                    current = {tagColor.r * base.r, tagColor.g * base.g, tagColor.b * base.b, tagColor.a * base.a};
                    at = close + 1;
                    continue;
                }
                if (tag == "</color>") {
                    current = stack.empty() ? base : stack.back();
                    if (!stack.empty()) stack.pop_back();
                    at = close + 1;
                    continue;
                }
            }
        }
        out.push_back({DecodeUtf8(text, at), current});
    }
}

float TextLayout::Advance(std::size_t i, float scale) const {
    const char32_t c = chars_[i].codePoint;
    return c == kSoftHyphen ? 0.0f : font_.Find(c).advance * scale;
}

bool TextLayout::FindBreak(const Word& word, float limit, float scale, std::size_t& headEnd,
                           std::size_t& tailStart) const {
    const float hyphen = font_.Find(U'-').advance * scale;
    // The widest first part that leaves a letter for the next line, at a soft hyphen if one fits.
    float width = 0.0f;
    std::size_t widest = word.first, widestSoft = word.first;
    for (std::size_t k = word.first; k + 1 < word.end; ++k) {
        width += Advance(k, scale);
        if (width + hyphen > limit + 1e-5f) break;
        if (chars_[k + 1].codePoint == kSoftHyphen && k + 2 < word.end) widestSoft = k + 1;
        widest = k + 1;
    }
    if (widestSoft > word.first) {
        headEnd = widestSoft;
        tailStart = widestSoft + 1;
        return true;
    }
    headEnd = tailStart = widest;
    return widest > word.first;
}

template <class Room>
bool TextLayout::Wrap(Room room, int maxLines, bool hyphenate) {
    pieces_.clear();
    lines_.assign(1, Line{});
    broke_ = false;
    bool fits = true;
    auto breakLine = [&] { lines_.push_back({pieces_.size(), pieces_.size(), 0.0f}); };
    const auto widthOf = [&](std::size_t from, std::size_t to) {
        float w = 0.0f;
        for (std::size_t k = from; k < to; ++k) w += Advance(k, scale_);
        return w;
    };
    for (const Word& whole : words_) {
        if (whole.breakBefore) breakLine();
        if (whole.first == whole.end) continue;  // the marker of trailing or repeated line breaks
        Word word = whole;
        for (;;) {
            const float limit = room(static_cast<int>(lines_.size()) - 1);
            Line& line = lines_.back();
            const bool empty = line.endWord == line.firstWord;
            if (!empty && limit > 0.0f && line.width + word.spaceBefore + word.width > limit) {
                breakLine();
                continue;
            }
            if (limit < 0.0f) fits = false;  // no room at all: below the triangle's tip
            std::size_t headEnd = 0, tailStart = 0;
            if (hyphenate && limit > 0.0f && word.width > limit + 1e-5f &&
                FindBreak(word, limit, scale_, headEnd, tailStart)) {
                Word head = word;
                head.end = headEnd;
                head.width = widthOf(word.first, headEnd);
                head.hyphenAfter = true;
                pieces_.push_back(head);
                line.endWord = pieces_.size();
                line.width = head.width + font_.Find(U'-').advance * scale_;
                word.first = tailStart;
                word.width = widthOf(tailStart, word.end);
                word.spaceBefore = 0.0f;
                word.breakBefore = false;
                broke_ = true;
                breakLine();
                continue;
            }
            line.width = empty ? word.width : line.width + word.spaceBefore + word.width;
            pieces_.push_back(word);
            line.endWord = pieces_.size();
            // Unbroken, a word wider than its line overflows it.
            if (limit > 0.0f && word.width > limit + 1e-5f) fits = false;
            break;
        }
    }
    if (maxLines > 0 && static_cast<int>(lines_.size()) > maxLines) fits = false;
    return fits;
}

void TextLayout::Place(float top, const TextStyle& style, float scale, float blockWidth, std::vector<GlyphQuad>& out) {
    const float invW = 1.0f / static_cast<float>(font_.width());
    const float invH = 1.0f / static_cast<float>(font_.height());
    // The glyph's ascent-to-descent box sits in the middle of its line's box.
    const float glyphBox = (font_.ascent() - font_.descent()) * scale;
    const float baselineFromTop = (style.lineHeight - glyphBox) * 0.5f + font_.ascent() * scale;
    for (std::size_t l = 0; l < lines_.size(); ++l) {
        const Line& line = lines_[l];
        const float left = style.align == TextAlign::Left ? -blockWidth * 0.5f : -line.width * 0.5f;
        const float baseline = top - static_cast<float>(l) * style.lineHeight - baselineFromTop;
        float x = 0.0f;
        bool first = true;
        for (std::size_t w = line.firstWord; w < line.endWord; ++w) {
            const Word& word = pieces_[w];
            if (!first) x += word.spaceBefore;
            first = false;
            // A broken word's hyphen takes the colour of the letter before it, so that it fades with them.
            const std::size_t end = word.hyphenAfter ? word.end + 1 : word.end;
            for (std::size_t k = word.first; k < end; ++k) {
                const bool hyphen = k == word.end;
                const StyledChar& sc = chars_[hyphen ? word.end - 1 : k];
                if (!hyphen && sc.codePoint == kSoftHyphen) continue;
                const Glyph& g = font_.Find(hyphen ? U'-' : sc.codePoint);
                const float penX = x;
                x += g.advance * scale;
                if (sc.color.a <= 0.0f || g.u1 <= g.u0) continue;  // hidden, or a space: nothing to draw
                GlyphQuad q;
                q.x0 = left + penX + g.x0 * scale;
                q.x1 = left + penX + g.x1 * scale;
                q.y0 = baseline + g.y0 * scale;
                q.y1 = baseline + g.y1 * scale;
                q.u0 = g.u0 * invW;
                q.u1 = g.u1 * invW;
                // Atlas rows run downwards: the glyph's top is its smaller v.
                q.v0 = g.v1 * invH;
                q.v1 = g.v0 * invH;
                q.color = sc.color;
                out.push_back(q);
            }
        }
    }
}

TextMetrics TextLayout::Layout(std::string_view text, const TextStyle& style, std::vector<GlyphQuad>& out) {
    TextMetrics metrics;
    ParseRichText(text, style.color, chars_);
    const float scale = style.lineHeight / font_.lineHeight();
    const float wrap = style.wrapWidth > 0.0f ? style.wrapWidth : 0.0f;
    scale_ = scale;
    const auto advance = [&](std::size_t i) { return Advance(i, scale); };

    // Words, each with the room of the spaces before it and whether a line break comes first.
    words_.clear();
    float maxWord = 0.0f;
    {
        const std::size_t n = chars_.size();
        std::size_t i = 0;
        float spaces = 0.0f;
        bool pendingBreak = false;
        while (i < n) {
            const char32_t c = chars_[i].codePoint;
            if (c == U'\n') {
                if (pendingBreak) words_.push_back({i, i, 0.0f, 0.0f, true});  // an empty line
                pendingBreak = true;
                spaces = 0.0f;
                ++i;
                continue;
            }
            if (IsSpace(c)) {
                spaces += advance(i++);
                continue;
            }
            Word word{i, i, 0.0f, spaces, pendingBreak};
            while (word.end < n && chars_[word.end].codePoint != U'\n' && !IsSpace(chars_[word.end].codePoint))
                word.width += advance(word.end++);
            maxWord = std::max(maxWord, word.width);
            words_.push_back(word);
            i = word.end;
            spaces = 0.0f;
            pendingBreak = false;
        }
        if (pendingBreak) words_.push_back({n, n, 0.0f, 0.0f, true});
    }

    float top = 0.0f;
    float blockWidth = wrap;
    if (style.triangleHeight > 0.0f && wrap > 0.0f) {
        // Fewest lines first: each line count centres the block on the triangle's optical centre, a
        // little above its centroid (never above the top side), and gives every line the triangle's
        // width at its glyphs' bottom.
        const float h = style.triangleHeight, topY = h / 3.0f, apexY = -2.0f * h / 3.0f;
        const float glyphBox = (font_.ascent() - font_.descent()) * scale;
        const float gap = (style.lineHeight - glyphBox) * 0.5f;
        int mostLines = std::max(1, static_cast<int>((h + 2.0f * gap) / style.lineHeight));
        if (style.maxLines > 0) mostLines = std::min(mostLines, style.maxLines);
        const float centre = kOpticalLift * h, highest = topY + gap;
        bool placed = false;
        for (int count = 1; count <= mostLines && !placed; ++count) {
            const float blockTop = std::min(centre + static_cast<float>(count) * style.lineHeight * 0.5f, highest);
            const auto room = [&](int line) {
                const float bottom = blockTop - static_cast<float>(line + 1) * style.lineHeight + gap;
                return bottom <= apexY ? -1.0f : wrap * (bottom - apexY) / h;
            };
            if (Wrap(room, count, style.hyphenate)) {
                top = blockTop;
                placed = true;
            }
        }
        if (!placed) {
            // Too long for this size: the caller shrinks it; meanwhile the text stays whole, on the
            // triangle's width at its centroid.
            metrics.overflow = true;
            Wrap([&](int) { return wrap * 2.0f / 3.0f; }, 0, style.hyphenate);
            top = static_cast<float>(lines_.size()) * style.lineHeight * 0.5f;
        }
    } else {
        metrics.overflow = !Wrap([&](int) { return wrap; }, style.maxLines, style.hyphenate);
        if (style.balance && wrap > 0.0f && lines_.size() > 1 && !metrics.overflow) {
            // The narrowest width that needs no more lines spreads the words evenly.
            const std::size_t count = lines_.size();
            float lo = std::min(maxWord, wrap), hi = wrap;
            for (int step = 0; step < 14; ++step) {
                const float mid = 0.5f * (lo + hi);
                if (Wrap([&](int) { return mid; }, 0, style.hyphenate) && lines_.size() <= count)
                    hi = mid;
                else
                    lo = mid;
            }
            Wrap([&](int) { return hi; }, 0, style.hyphenate);
        }
        top = static_cast<float>(lines_.size()) * style.lineHeight * 0.5f;
    }

    metrics.lines = static_cast<int>(lines_.size());
    metrics.hyphenated = broke_;
    metrics.height = style.lineHeight * static_cast<float>(lines_.size());
    for (const Line& line : lines_) metrics.width = std::max(metrics.width, line.width);
    if (blockWidth <= 0.0f) blockWidth = metrics.width;
    Place(top, style, scale, blockWidth, out);
    return metrics;
}

}  // namespace Platform::Render
