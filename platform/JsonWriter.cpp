// Compact JSON output: quotes, backslashes and control characters escaped, the rest as UTF-8.
#include "platform/JsonWriter.h"

#include <charconv>

#include "platform/Utf8.h"

namespace Platform {

// Appends JSON text piece by piece, with afterValue_ as the only state that decides on commas.
// Values, names and opening brackets pass through Separate, which writes a comma if something
// precedes them at their level. Opening a container or writing a name clears the flag; a finished
// value or a closing bracket sets it. No stack of open containers is kept, so the caller must pair
// the brackets and give each object member its name first.
void JsonWriter::Separate() {
    if (afterValue_) text_.push_back(',');
    afterValue_ = true;
}

JsonWriter& JsonWriter::Open(char bracket) {
    Separate();
    text_.push_back(bracket);
    afterValue_ = false;
    return *this;
}

JsonWriter& JsonWriter::Close(char bracket) {
    // No Separate here, as a comma before a closing bracket is not JSON.
    text_.push_back(bracket);
    afterValue_ = true;
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
    Separate();
    Quote(name);
    text_.push_back(':');
    // The value follows the colon directly, without a comma.
    afterValue_ = false;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
    Separate();
    Quote(text);
    return *this;
}

JsonWriter& JsonWriter::Integer(std::int64_t value) {
    Separate();
    // Room enough for the longest 64-bit value, 20 characters with its sign, so to_chars cannot
    // fail.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    text_.append(digits, result.ptr);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    Separate();
    text_ += value ? "true" : "false";
    return *this;
}

void JsonWriter::Quote(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    text_.push_back('"');
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c >= 0x80) {
            const Utf8::Sequence sequence = Utf8::SequenceAt(text, at);
            if (sequence.valid)
                text_.append(text.substr(at, sequence.length));
            else
                text_ += "\xEF\xBF\xBD";
            // Ill-formed stretches are stepped over too; the loop relies on a length of at least 1
            // to end.
            at += sequence.length;
            continue;
        }
        ++at;
        switch (c) {
            case '"': text_ += "\\\""; break;
            case '\\': text_ += "\\\\"; break;
            case '\b': text_ += "\\b"; break;
            case '\f': text_ += "\\f"; break;
            case '\n': text_ += "\\n"; break;
            case '\r': text_ += "\\r"; break;
            case '\t': text_ += "\\t"; break;
            default:
                if (c < 0x20) {
                    text_ += "\\u00";
                    text_.push_back(kHex[c >> 4]);
                    text_.push_back(kHex[c & 15]);
                } else {
                    text_.push_back(static_cast<char>(c));
                }
        }
    }
    text_.push_back('"');
}

}  // namespace Platform
