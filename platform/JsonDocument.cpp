// The JSON parser: one pass over the text with a stack of the arrays and objects still open.
#include "platform/JsonDocument.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/Utf8.h"

namespace Platform {

// Turns a JSON text into the flat node list and string pool of a JsonDocument. Run alternates
// between two states: a value is due, or a value is complete and the containers ending there are
// closed. Value picks a scalar reader by the first character; a reader that succeeds moves at_
// past its text and adds one node. Reading steps return null or a message, which is passed up
// unchanged while at_ marks the place for JsonDocument::Parse to report. A parser serves for one
// Run, since neither at_ nor the document is reset.
class JsonParser {
public:
    using Kind = JsonValue::Kind;

    JsonParser(std::string_view text, JsonDocument& document) : text_(text), document_(document) {}

    // Null when the text is one value; else what is wrong.
    const char* Run();
    std::size_t position() const { return at_; }

private:
    const char* Value();
    const char* String();
    const char* Number();
    const char* Literal(std::string_view word, Kind kind, bool truth);
    const char* Hex4(char32_t& out);
    void SkipSpace() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }
    bool Take(char c) {
        if (at_ >= text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    // The new node's end covers itself alone, which is final for a scalar; Run moves it further
    // when a container closes. The returned reference holds only until the next Add, which may
    // reallocate the list.
    JsonDocument::Node& Add(Kind kind) {
        auto& nodes = document_.nodes_;
        nodes.push_back({});
        nodes.back().kind = kind;
        nodes.back().end = static_cast<std::uint32_t>(nodes.size());
        return nodes.back();
    }
    // Where the next member of an object begins: its key and the colon after it.
    const char* Key() {
        SkipSpace();
        if (at_ >= text_.size() || text_[at_] != '"') return "expected a member's name in quotes";
        if (const char* problem = String()) return problem;
        SkipSpace();
        return Take(':') ? nullptr : "expected ':' after a member's name";
    }

    std::string_view text_;
    JsonDocument& document_;
    std::size_t at_ = 0;
    std::vector<std::uint32_t> open_;  // the arrays and objects not closed yet, innermost last
};

const char* JsonParser::Run() {
    // Node indexes and string offsets are 32 bits wide. Every node takes at least one byte of text
    // and unescaping never lengthens a string, so this one check bounds both.
    if (text_.size() >= std::numeric_limits<std::uint32_t>::max()) return "text too long";
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") at_ = 3;
    auto& nodes = document_.nodes_;
    for (;;) {
        // A value is due.
        SkipSpace();
        if (at_ >= text_.size()) return "expected a value";
        const char c = text_[at_];
        if (c == '[' || c == '{') {
            // Tested before the push, so exactly kMaxDepth containers may be open.
            if (open_.size() >= JsonDocument::kMaxDepth) return "nested too deeply";
            ++at_;
            // The size before Add is the index the new node will get. An index stays good when the
            // list reallocates; a pointer would not.
            open_.push_back(static_cast<std::uint32_t>(nodes.size()));
            Add(c == '[' ? Kind::Array : Kind::Object);
            SkipSpace();
            // Only looks at the bracket. After a comma there is no such test, so [1,] fails with
            // "expected a value".
            const bool empty = at_ < text_.size() && text_[at_] == (c == '[' ? ']' : '}');
            if (!empty) {
                if (c == '{')
                    if (const char* problem = Key()) return problem;
                continue;
            }
            // An empty one: the loop below closes it.
        } else if (const char* problem = Value()) {
            return problem;
        }
        // The value is complete: close what ends here, up to the next value that is due.
        for (;;) {
            SkipSpace();
            // With nothing open the root value is done and only white space may follow: truex
            // reads as true and is then refused at the x.
            if (open_.empty()) return at_ == text_.size() ? nullptr : "unexpected text after the value";
            JsonDocument::Node& container = nodes[open_.back()];
            // Copied out because Key below adds a node, after which container may dangle.
            const bool object = container.kind == Kind::Object;
            if (Take(object ? '}' : ']')) {
                // Everything inside has been added by now, so end skips the whole value. For
                // [1,{"a":2}] the nodes are the array (0), 1 (1), the object (2), "a" (3) and 2
                // (4); object and array both get end 5.
                container.end = static_cast<std::uint32_t>(nodes.size());
                open_.pop_back();
                continue;
            }
            if (!Take(',')) return object ? "expected ',' or '}'" : "expected ',' or ']'";
            if (object)
                if (const char* problem = Key()) return problem;
            break;
        }
    }
}

const char* JsonParser::Value() {
    switch (text_[at_]) {
        case '"': return String();
        case 't': return Literal("true", Kind::Bool, true);
        case 'f': return Literal("false", Kind::Bool, false);
        case 'n': return Literal("null", Kind::Null, false);
        default: return Number();
    }
}

const char* JsonParser::Literal(std::string_view word, Kind kind, bool truth) {
    if (text_.substr(at_, word.size()) != word) return "expected a value";
    at_ += word.size();
    Add(kind).boolean = truth;
    return nullptr;
}

// Leaves at_ on the first character that is no hex digit, so the error names that byte. Since at_
// never passes the end of the text, the subtraction cannot wrap.
const char* JsonParser::Hex4(char32_t& out) {
    if (text_.size() - at_ < 4) return "expected four hex digits after \\u";
    out = 0;
    for (int i = 0; i < 4; ++i, ++at_) {
        const char c = text_[at_];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) return "expected four hex digits after \\u";
        out = out * 16 + static_cast<char32_t>(digit);
    }
    return nullptr;
}

// Reads a value or a member's name; the caller has checked the opening quote. The unescaped text
// goes straight to the end of strings_, and the node is added only after the closing quote. A
// failure leaves partial text behind, which goes when Parse drops the document.
const char* JsonParser::String() {
    ++at_;  // the opening quote
    std::string& out = document_.strings_;
    // An offset rather than a pointer, because strings_ may reallocate as it grows.
    const auto offset = static_cast<std::uint32_t>(out.size());
    for (;;) {
        if (at_ >= text_.size()) return "unterminated string";
        const unsigned char c = static_cast<unsigned char>(text_[at_]);
        if (c == '"') break;
        if (c < 0x20) return "control character in a string";
        if (c >= 0x80) {
            const Utf8::Sequence sequence = Utf8::SequenceAt(text_, at_);
            if (!sequence.valid) return "not UTF-8";
            out.append(text_.substr(at_, sequence.length));
            at_ += sequence.length;
            continue;
        }
        ++at_;
        if (c != '\\') {
            out.push_back(static_cast<char>(c));
            continue;
        }
        if (at_ >= text_.size()) return "unterminated string";
        const char escape = text_[at_++];
        switch (escape) {
            case '"':
            case '\\':
            case '/': out.push_back(escape); break;
            case 'b': out.push_back('\b'); break;
            case 'f': out.push_back('\f'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            case 't': out.push_back('\t'); break;
            case 'u': {
                char32_t unit = 0;
                if (const char* problem = Hex4(unit)) return problem;
                if (unit >= 0xDC00 && unit <= 0xDFFF) return "lone surrogate";
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    // A code point above U+FFFF comes as a pair; half of one is no text.
                    char32_t low = 0;
                    if (!Take('\\') || !Take('u')) return "lone surrogate";
                    if (const char* problem = Hex4(low)) return problem;
                    if (low < 0xDC00 || low > 0xDFFF) return "lone surrogate";
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                }
                Utf8::Append(out, unit);
                break;
            }
            // Steps back so that the error points at the escape letter, not past it.
            default: --at_; return "unknown escape";
        }
    }
    ++at_;  // the closing quote
    Add(Kind::String).text = {offset, static_cast<std::uint32_t>(out.size() - offset)};
    return nullptr;
}

// Also the default case of Value, so a character that starts no value at all ends here with
// "expected a value".
const char* JsonParser::Number() {
    const std::size_t start = at_;
    const auto digits = [this] {
        const std::size_t from = at_;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
        return at_ - from;
    };
    const bool negative = Take('-');
    const std::size_t whole = at_;
    if (digits() == 0) return "expected a value";
    // Measured after the sign: 0, -0 and 0.5 pass, 01 and -01 do not.
    if (text_[whole] == '0' && at_ - whole > 1) return "a number with a leading zero";
    bool integral = true;
    if (Take('.')) {
        integral = false;
        if (digits() == 0) return "expected a digit after '.'";
    }
    if (Take('e') || Take('E')) {
        integral = false;
        if (!Take('+')) Take('-');
        if (digits() == 0) return "expected a digit in the exponent";
    }
    if (integral) {
        // Exact for the whole 64-bit range; larger ones become doubles below.
        std::uint64_t magnitude = 0;
        bool fits = true;
        for (std::size_t i = whole; i < at_ && fits; ++i) {
            const auto digit = static_cast<std::uint64_t>(text_[i] - '0');
            // Tests before multiplying that magnitude * 10 + digit stays within 64 bits. After
            // 1844674407370955161 a 5 still fits and a 6 does not; the product then wraps, but the
            // loop ends and magnitude goes unused.
            fits = magnitude <= (std::numeric_limits<std::uint64_t>::max() - digit) / 10;
            magnitude = magnitude * 10 + digit;
        }
        // A negative number may be one larger in magnitude: -9223372036854775808 is an integer,
        // 9223372036854775808 becomes a double.
        const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + negative;
        if (fits && magnitude <= limit) {
            // The negation is done unsigned, where it wraps by definition; negating the smallest
            // 64-bit integer as a signed value would overflow.
            Add(Kind::Integer).integer =
                negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
            return nullptr;
        }
    }
    // strtod reads the decimal point of the C locale in force; the text always has '.'.
    std::string token(text_.substr(start, at_ - start));
    const char point = *std::localeconv()->decimal_point;
    if (point != '.')
        for (char& ch : token)
            if (ch == '.') ch = point;
    const double number = std::strtod(token.c_str(), nullptr);
    // Overflow comes back from strtod as infinity. at_ returns to the number's start so that the
    // error names it rather than what follows.
    if (!std::isfinite(number)) {
        at_ = start;
        return "a number beyond a double's range";
    }
    Add(Kind::Double).number = number;
    return nullptr;
}

// The document is handed out only after a complete parse, and as const, so readers can share it
// without seeing it change.
std::shared_ptr<const JsonDocument> JsonDocument::Parse(std::string_view text, std::string* error) {
    auto document = std::make_shared<JsonDocument>();
    JsonParser parser(text, *document);
    if (const char* problem = parser.Run()) {
        if (error) *error = std::string(problem) + " at byte " + std::to_string(parser.position());
        return nullptr;
    }
    return document;
}

}  // namespace Platform
