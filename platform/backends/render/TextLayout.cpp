// Rich-text parsing and line layout: whole words into a rectangle or a triangle.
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

template <class Room>
bool TextLayout::Wrap(Room room, int maxLines) {
    lines_.assign(1, Line{});
    bool fits = true;
    auto breakLine = [&](std::size_t at) { lines_.push_back({at, at, 0.0f}); };
    for (std::size_t w = 0; w < words_.size(); ++w) {
        const Word& word = words_[w];
        if (word.breakBefore) breakLine(w);
        if (word.first == word.end) continue;  // the marker of trailing or repeated line breaks
        float limit = room(static_cast<int>(lines_.size()) - 1);
        Line* line = &lines_.back();
        const bool empty = line->endWord == line->firstWord;
        if (!empty && limit > 0.0f && line->width + word.spaceBefore + word.width > limit) {
            breakLine(w);
            line = &lines_.back();
            limit = room(static_cast<int>(lines_.size()) - 1);
            line->width = word.width;
        } else {
            line->width = empty ? word.width : line->width + word.spaceBefore + word.width;
        }
        line->endWord = w + 1;
        // A word is never split: one wider than its line overflows it.
        if (limit > 0.0f && word.width > limit + 1e-5f) fits = false;
        if (limit < 0.0f) fits = false;  // no room at all: below the triangle's tip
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
            const Word& word = words_[w];
            if (word.first == word.end) continue;
            if (!first) x += word.spaceBefore;
            first = false;
            for (std::size_t k = word.first; k < word.end; ++k) {
                const StyledChar& sc = chars_[k];
                const Glyph& g = font_.Find(sc.codePoint);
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
    const auto advance = [&](std::size_t i) { return font_.Find(chars_[i].codePoint).advance * scale; };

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
        // Fewest lines first: each line count places the block about the centroid (never above the
        // triangle's top side) and gives every line the width at its glyphs' bottom.
        const float h = style.triangleHeight, topY = h / 3.0f, apexY = -2.0f * h / 3.0f;
        const float glyphBox = (font_.ascent() - font_.descent()) * scale;
        const float gap = (style.lineHeight - glyphBox) * 0.5f;
        const int mostLines = std::max(1, static_cast<int>((h + 2.0f * gap) / style.lineHeight));
        bool placed = false;
        // A line count that fits only higher up moves the block up in steps towards the top side: one
        // line more reads worse than a block a little above the centre.
        constexpr int kRaises = 4;
        for (int count = 1; count <= mostLines && !placed; ++count) {
            const float highest = topY + gap;
            const float centred = std::min(static_cast<float>(count) * style.lineHeight * 0.5f, highest);
            for (int raise = 0; raise <= kRaises && !placed; ++raise) {
                const float blockTop = centred + (highest - centred) * static_cast<float>(raise) / kRaises;
                const auto room = [&](int line) {
                    const float bottom = blockTop - static_cast<float>(line + 1) * style.lineHeight + gap;
                    return bottom <= apexY ? -1.0f : wrap * (bottom - apexY) / h;
                };
                if (Wrap(room, count)) {
                    top = blockTop;
                    placed = true;
                }
            }
        }
        if (!placed) {
            // Too long for this size: the caller shrinks it; meanwhile the text stays whole, on the
            // triangle's width at its centroid.
            metrics.overflow = true;
            Wrap([&](int) { return wrap * 2.0f / 3.0f; }, 0);
            top = static_cast<float>(lines_.size()) * style.lineHeight * 0.5f;
        }
    } else {
        metrics.overflow = !Wrap([&](int) { return wrap; }, 0);
        if (style.balance && wrap > 0.0f && lines_.size() > 1 && !metrics.overflow) {
            // The narrowest width that needs no more lines spreads the words evenly.
            const std::size_t count = lines_.size();
            float lo = maxWord, hi = wrap;
            for (int step = 0; step < 14; ++step) {
                const float mid = 0.5f * (lo + hi);
                if (Wrap([&](int) { return mid; }, 0) && lines_.size() <= count)
                    hi = mid;
                else
                    lo = mid;
            }
            Wrap([&](int) { return hi; }, 0);
        }
        top = static_cast<float>(lines_.size()) * style.lineHeight * 0.5f;
    }

    metrics.lines = static_cast<int>(lines_.size());
    metrics.height = style.lineHeight * static_cast<float>(lines_.size());
    for (const Line& line : lines_) metrics.width = std::max(metrics.width, line.width);
    if (blockWidth <= 0.0f) blockWidth = metrics.width;
    Place(top, style, scale, blockWidth, out);
    return metrics;
}

}  // namespace Platform::Render
