// A parsed JSON text (RFC 8259, in UTF-8). Its values lie flat, each followed by its members or
// elements, so that neither parsing nor freeing a deeply nested text recurses. Parsing never throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/JsonValue.h"

namespace Platform {

class JsonDocument {
public:
    // Arrays and objects open at once; deeper text is refused. Nothing of ours nests beyond a few levels,
    // and no reader recurses, so this only bounds what hostile text can make the parser hold.
    static constexpr std::size_t kMaxDepth = 1 << 16;

    // Null when `text` is not one JSON value (surrounding white space and a leading byte order mark
    // allowed); `error` then says what is wrong and at which byte. Text that is not UTF-8, a lone
    // surrogate escape ("\ud800"), a control character inside a string and a number beyond a double's
    // range (1e400) are refused.
    static std::shared_ptr<const JsonDocument> Parse(std::string_view text, std::string* error = nullptr);

    JsonValue Root() const { return JsonValue(*this, 0); }

private:
    friend class JsonValue;
    friend class JsonParser;
    struct Span {
        std::uint32_t offset, length;
    };
    struct Node {
        JsonValue::Kind kind = JsonValue::Kind::Null;
        std::uint32_t end = 0;  // one past the last node of this value
        union {
            std::int64_t integer = 0;
            bool boolean;
            double number;
            Span text;  // in strings_
        };
    };
    std::vector<Node> nodes_;
    std::string strings_;  // every string and key, unescaped
};

}  // namespace Platform
