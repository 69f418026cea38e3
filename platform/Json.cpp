// JSON records over JsonDocument, read in place.
#include "platform/Json.h"

#include <cmath>
#include <limits>

namespace Platform {

namespace {
// A number beyond float's range is as unusable as one of the wrong kind (and converting it is undefined).
bool FitsFloat(double v) { return std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max()); }
}  // namespace

// The inner parser reports into a local string, so its message can be prefixed before it reaches
// the caller. On success error is left as it was.
std::optional<JsonObject> JsonObject::Parse(std::string_view text, std::string* error) {
    std::string problem;
    auto document = JsonDocument::Parse(text, &problem);
    if (!document) {
        if (error) *error = text.empty() ? "empty text" : "not valid JSON: " + problem;
        return std::nullopt;
    }
    if (!document->Root().IsObject()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    // Taken before the move below: the order in which arguments are evaluated is open, so document
    // could already be empty. The view points at the document itself, which stays put when its
    // shared_ptr moves.
    const JsonValue root = document->Root();
    return JsonObject(std::move(document), root);
}

// True for a member whose value is null as well.
bool JsonObject::Has(std::string_view key) const { return Member(key).has_value(); }

bool JsonObject::IsArray(std::string_view key) const {
    const auto m = Member(key);
    return m && m->IsArray();
}

// Kinds are not converted: 1 or "true" leaves out unchanged.
void JsonObject::Read(std::string_view key, bool& out) const {
    if (const auto m = Member(key); m && m->IsBool()) out = m->AsBool();
}

void JsonObject::Read(std::string_view key, int& out) const {
    const auto m = Member(key);
    if (!m) return;
    if (m->IsInteger()) {
        const auto v = m->AsInteger();
        // Compared in 64 bits before narrowing, so 3000000000 keeps the old value instead of
        // wrapping.
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) out = static_cast<int>(v);
    } else if (m->IsNumber()) {
        // 2.0 and 1e3 are whole numbers too.
        const double v = m->AsNumber();
        // Both int limits are exact as doubles, so the range test keeps the cast defined. 2.5
        // fails the floor test and is skipped, not rounded.
        if (std::floor(v) == v && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            out = static_cast<int>(v);
    }
}

void JsonObject::Read(std::string_view key, float& out) const {
    const auto m = Member(key);
    if (m && m->IsNumber() && FitsFloat(m->AsNumber())) out = static_cast<float>(m->AsNumber());
}

void JsonObject::Read(std::string_view key, std::string& out) const {
    if (const auto m = Member(key); m && m->IsString()) out = m->AsString();
}

// The child shares ownership of the document, so it may outlive this object.
std::optional<JsonObject> JsonObject::Object(std::string_view key) const {
    const auto m = Member(key);
    if (!m || !m->IsObject()) return std::nullopt;
    return JsonObject(document_, *m);
}

// A missing key and a value that is no array both give an empty vector; elements() yields nothing
// for other kinds.
std::vector<JsonObject> JsonObject::Objects(std::string_view key) const {
    std::vector<JsonObject> out;
    if (const auto m = Member(key))
        for (const JsonValue e : m->elements())
            if (e.IsObject()) out.push_back(JsonObject(document_, e));
    return out;
}

std::vector<std::string> JsonObject::Strings(std::string_view key) const {
    std::vector<std::string> out;
    if (const auto m = Member(key))
        for (const JsonValue e : m->elements())
            if (e.IsString()) out.emplace_back(e.AsString());
    return out;
}

// Skipped elements leave no gap, so positions can shift: [1,"x",3] gives 1 and 3.
std::vector<float> JsonObject::Numbers(std::string_view key) const {
    std::vector<float> out;
    if (const auto m = Member(key))
        for (const JsonValue e : m->elements())
            if (e.IsNumber() && FitsFloat(e.AsNumber())) out.push_back(static_cast<float>(e.AsNumber()));
    return out;
}

}  // namespace Platform
