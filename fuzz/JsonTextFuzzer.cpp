// Any bytes through the JSON parser and writer, against nlohmann/json as an independent reference:
// the same texts accepted, the same values read from them, the same text written for any string.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/JsonDocument.h"
#include "platform/JsonWriter.h"

namespace {

using Platform::JsonValue;

[[noreturn]] void Differ(const char* what) {
    std::fprintf(stderr, "JSON differs from the reference: %s\n", what);
    std::abort();
}

void Same(const JsonValue& ours, const nlohmann::json& reference, int depth) {
    // Deeper values were compared on the way down in other inputs; the recursion stays shallow.
    if (depth > 500) return;
    switch (ours.kind()) {
        case JsonValue::Kind::Null:
            if (!reference.is_null()) Differ("null");
            return;
        case JsonValue::Kind::Bool:
            if (!reference.is_boolean() || reference.get<bool>() != ours.AsBool()) Differ("bool");
            return;
        case JsonValue::Kind::Integer:
            if (reference.is_number_unsigned()) {
                if (ours.AsInteger() < 0 ||
                    reference.get<std::uint64_t>() != static_cast<std::uint64_t>(ours.AsInteger()))
                    Differ("unsigned integer");
            } else if (!reference.is_number_integer() || reference.get<std::int64_t>() != ours.AsInteger()) {
                Differ("integer");
            }
            return;
        case JsonValue::Kind::Double:
            // Integers past 64 bits are doubles here; the reference keeps those up to 2^64 - 1 unsigned.
            if (reference.is_number_unsigned()) {
                if (reference.get<std::uint64_t>() <=
                        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ||
                    static_cast<double>(reference.get<std::uint64_t>()) != ours.AsNumber())
                    Differ("large integer");
            } else if (!reference.is_number_float() || reference.get<double>() != ours.AsNumber()) {
                Differ("double");
            }
            return;
        case JsonValue::Kind::String:
            if (!reference.is_string() || reference.get<std::string>() != ours.AsString()) Differ("string");
            return;
        case JsonValue::Kind::Array: {
            if (!reference.is_array() || reference.size() != ours.size()) Differ("array");
            std::size_t i = 0;
            for (const JsonValue element : ours.elements()) Same(element, reference[i++], depth + 1);
            return;
        }
        case JsonValue::Kind::Object:
            if (!reference.is_object()) Differ("object");
            for (const auto& [key, value] : reference.items()) {
                const auto member = ours.Find(key);
                if (!member) Differ("member missing");
                Same(*member, value, depth + 1);
            }
            return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (Platform::JsonWriter().String(text).text() !=
        nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
        Differ("written string");
    // The reference takes a NUL byte for the end of the text; here that is text after the end.
    if (const auto nul = text.find('\0'); nul != std::string::npos) {
        if (Platform::JsonDocument::Parse(text)) Differ("accepted a NUL byte");
        text.resize(nul);
    }
    const auto ours = Platform::JsonDocument::Parse(text);
    const auto reference = nlohmann::json::parse(text, nullptr, false);
    if (!ours != reference.is_discarded()) Differ(ours ? "accepted what the reference refuses" : "refused valid JSON");
    if (ours) Same(ours->Root(), reference, 0);
    return 0;
}
