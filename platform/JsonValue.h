// One value of a parsed JSON document, read in place: its kind, its scalar, an object's members by
// name, an array's elements. A view: it lives as long as the document it came from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Platform {

class JsonDocument;

class JsonValue {
public:
    // An integer is a number written without fraction or exponent that fits 64 bits; every other
    // number (2.0, 1e3, 18446744073709551616) is a double.
    enum class Kind : std::uint8_t { Null, Bool, Integer, Double, String, Array, Object };

    JsonValue(const JsonDocument& document, std::uint32_t index) : document_(&document), index_(index) {}

    Kind kind() const;
    bool IsBool() const { return kind() == Kind::Bool; }
    bool IsInteger() const { return kind() == Kind::Integer; }
    bool IsNumber() const { return kind() == Kind::Integer || kind() == Kind::Double; }
    bool IsString() const { return kind() == Kind::String; }
    bool IsArray() const { return kind() == Kind::Array; }
    bool IsObject() const { return kind() == Kind::Object; }

    // Each reads as its kind's zero (false, 0, "") when the value is of another kind.
    bool AsBool() const;
    std::int64_t AsInteger() const;
    double AsNumber() const;  // an integer too, rounded to the nearest double
    std::string_view AsString() const;

    // An object's member of that name (the last, when a name repeats); none for other kinds.
    std::optional<JsonValue> Find(std::string_view key) const;

    // An array's elements in order; nothing for other kinds.
    class Iterator {
    public:
        Iterator(const JsonDocument& document, std::uint32_t index) : document_(&document), index_(index) {}
        JsonValue operator*() const { return JsonValue(*document_, index_); }
        Iterator& operator++();
        bool operator!=(const Iterator& other) const { return index_ != other.index_; }

    private:
        const JsonDocument* document_;
        std::uint32_t index_;
    };
    struct Elements {
        Iterator first, last;
        Iterator begin() const { return first; }
        Iterator end() const { return last; }
    };
    Elements elements() const;
    std::size_t size() const;  // of an array; 0 for other kinds

private:
    const JsonDocument* document_;
    std::uint32_t index_;
};

}  // namespace Platform
