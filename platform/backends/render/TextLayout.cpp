// Rich-text parsing and line layout.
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
                    current = {tagColor.r, tagColor.g, tagColor.b, tagColor.a * base.a};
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

TextMetrics TextLayout::Layout(std::string_view text, const TextStyle& style, std::vector<GlyphQuad>& out) {
    TextMetrics metrics;
    ParseRichText(text, style.color, chars_);
    const float scale = style.lineHeight / font_.lineHeight();
    const float wrap = style.wrapWidth > 0.0f ? style.wrapWidth : 0.0f;
    const auto advance = [&](std::size_t i) { return font_.Find(chars_[i].codePoint).advance * scale; };

    for (auto& line : lines_) line.clear();
    std::size_t lineCount = 0;
    lineWidths_.clear();
    auto newLine = [&] {
        if (lines_.size() <= lineCount) lines_.emplace_back();
        lines_[lineCount].clear();
        lineWidths_.push_back(0.0f);
        ++lineCount;
    };
    newLine();
    std::size_t i = 0;
    const std::size_t n = chars_.size();
    while (i < n) {
        const char32_t c = chars_[i].codePoint;
        if (c == U'\n') {
            newLine();
            ++i;
            continue;
        }
        if (IsSpace(c)) {
            // Spaces take their room only between words (see spaceBefore); lines are centred.
            ++i;
            continue;
        }
        std::size_t end = i;
        float wordWidth = 0.0f;
        while (end < n && chars_[end].codePoint != U'\n' && !IsSpace(chars_[end].codePoint)) wordWidth += advance(end++);
        // The space before the word counts only if the word stays on this line.
        float spaceBefore = 0.0f;
        if (!lines_[lineCount - 1].empty()) {
            for (std::size_t k = i; k > 0 && IsSpace(chars_[k - 1].codePoint); --k) spaceBefore += advance(k - 1);
        }
        const float lineStart = lines_[lineCount - 1].empty() ? 0.0f : lineWidths_[lineCount - 1] + spaceBefore;
        if (wrap > 0.0f && !lines_[lineCount - 1].empty() && lineStart + wordWidth > wrap) {
            newLine();
        }
        float x = lines_[lineCount - 1].empty() ? 0.0f : lineWidths_[lineCount - 1] + spaceBefore;
        for (std::size_t k = i; k < end; ++k) {
            const float w = advance(k);
            if (wrap > 0.0f && x + w > wrap && !lines_[lineCount - 1].empty() && wordWidth > wrap) {
                metrics.wordBroken = true;
                newLine();
                x = 0.0f;
            }
            lines_[lineCount - 1].push_back({k, x});
            x += w;
            lineWidths_[lineCount - 1] = x;
        }
        i = end;
    }

    metrics.lines = static_cast<int>(lineCount);
    metrics.height = style.lineHeight * static_cast<float>(lineCount);
    for (float w : lineWidths_) metrics.width = std::max(metrics.width, w);

    const float invW = 1.0f / static_cast<float>(font_.width());
    const float invH = 1.0f / static_cast<float>(font_.height());
    // The glyph's ascent-to-descent box sits in the middle of its line's box.
    const float glyphBox = (font_.ascent() - font_.descent()) * scale;
    const float baselineFromTop = (style.lineHeight - glyphBox) * 0.5f + font_.ascent() * scale;
    const float top = metrics.height * 0.5f;
    for (std::size_t l = 0; l < lineCount; ++l) {
        const float left = -lineWidths_[l] * 0.5f;
        const float baseline = top - static_cast<float>(l) * style.lineHeight - baselineFromTop;
        for (const Placed& p : lines_[l]) {
            const StyledChar& sc = chars_[p.index];
            if (sc.color.a <= 0.0f) continue;
            const Glyph& g = font_.Find(sc.codePoint);
            if (g.u1 <= g.u0) continue;  // a space: nothing to draw
            GlyphQuad q;
            q.x0 = left + p.x + g.x0 * scale;
            q.x1 = left + p.x + g.x1 * scale;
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
    return metrics;
}

}  // namespace Platform::Render
