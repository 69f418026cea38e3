// JSON records filled by field name: a missing key keeps the field's default, unknown keys are ignored,
// names are case-sensitive, and a value of the wrong kind is skipped. Parsing never throws.
//
//   struct RateData { bool isEnabled = false; void FromJson(const JsonObject& o) { o.Read("isEnabled", isEnabled); } };
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/JsonDocument.h"

namespace Platform {

class JsonObject {
public:
    // Null when the text is not valid JSON or not an object; `error` says why.
    static std::optional<JsonObject> Parse(std::string_view text, std::string* error = nullptr);

    bool Has(std::string_view key) const;
    void Read(std::string_view key, bool& out) const;
    void Read(std::string_view key, int& out) const;
    void Read(std::string_view key, float& out) const;
    void Read(std::string_view key, std::string& out) const;
    std::optional<JsonObject> Object(std::string_view key) const;
    // The objects of an array member, in order; other elements are skipped.
    std::vector<JsonObject> Objects(std::string_view key) const;
    std::vector<std::string> Strings(std::string_view key) const;
    std::vector<float> Numbers(std::string_view key) const;

    // Replaces `out` with the array's records; a missing key or a value that is no array keeps `out`.
    template <class Record>
    void ReadArray(std::string_view key, std::vector<Record>& out) const {
        if (!IsArray(key)) return;
        out.clear();
        for (const auto& element : Objects(key)) {
            Record r{};
            r.FromJson(element);
            out.push_back(std::move(r));
        }
    }

private:
    JsonObject(std::shared_ptr<const JsonDocument> document, JsonValue node)
        : document_(std::move(document)), node_(node) {}
    std::optional<JsonValue> Member(std::string_view key) const { return node_.Find(key); }
    bool IsArray(std::string_view key) const;
    std::shared_ptr<const JsonDocument> document_;  // keeps node_ readable
    JsonValue node_;
};

// Fills `record` from `text`; false (and `error`) when the text is not a JSON object.
template <class Record>
bool FromJson(std::string_view text, Record& record, std::string* error = nullptr) {
    auto object = JsonObject::Parse(text, error);
    if (!object) return false;
    record.FromJson(*object);
    return true;
}

}  // namespace Platform
