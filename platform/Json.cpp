// JSON records over nlohmann/json, parsed without exceptions.
#include "platform/Json.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace Platform {

std::optional<JsonObject> JsonObject::Parse(std::string_view text, std::string* error) {
    auto parsed = std::make_shared<nlohmann::json>(nlohmann::json::parse(text.begin(), text.end(), nullptr, false));
    if (parsed->is_discarded()) {
        if (error) *error = text.empty() ? "empty text" : "not valid JSON";
        return std::nullopt;
    }
    if (!parsed->is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    const nlohmann::json* node = parsed.get();
    return JsonObject(std::move(parsed), node);
}

const nlohmann::json* JsonObject::Member(std::string_view key) const {
    auto it = node_->find(key);
    return it == node_->end() ? nullptr : &*it;
}

bool JsonObject::Has(std::string_view key) const { return Member(key) != nullptr; }

bool JsonObject::IsArray(std::string_view key) const {
    const auto* m = Member(key);
    return m && m->is_array();
}

void JsonObject::Read(std::string_view key, bool& out) const {
    if (const auto* m = Member(key); m && m->is_boolean()) out = m->get<bool>();
}

void JsonObject::Read(std::string_view key, int& out) const {
    const auto* m = Member(key);
    if (!m) return;
    if (m->is_number_unsigned()) {
        // Read as signed, the largest unsigned values would wrap to small negative ones.
        const auto v = m->get<unsigned long long>();
        if (v <= static_cast<unsigned long long>(INT32_MAX)) out = static_cast<int>(v);
    } else if (m->is_number_integer()) {
        const auto v = m->get<long long>();
        if (v >= INT32_MIN && v <= INT32_MAX) out = static_cast<int>(v);
    } else if (m->is_number_float()) {
        const double v = m->get<double>();
        if (std::floor(v) == v && v >= INT32_MIN && v <= INT32_MAX) out = static_cast<int>(v);
    }
}

void JsonObject::Read(std::string_view key, float& out) const {
    const auto* m = Member(key);
    if (!m || !m->is_number()) return;
    // A number beyond float's range is as unusable as one of the wrong kind (and converting it is undefined).
    const double v = m->get<double>();
    if (std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max())) out = static_cast<float>(v);
}

void JsonObject::Read(std::string_view key, std::string& out) const {
    if (const auto* m = Member(key); m && m->is_string()) out = m->get<std::string>();
}

std::optional<JsonObject> JsonObject::Object(std::string_view key) const {
    const auto* m = Member(key);
    if (!m || !m->is_object()) return std::nullopt;
    return JsonObject(root_, m);
}

std::vector<JsonObject> JsonObject::Objects(std::string_view key) const {
    std::vector<JsonObject> out;
    const auto* m = Member(key);
    if (!m || !m->is_array()) return out;
    for (const auto& e : *m)
        if (e.is_object()) out.push_back(JsonObject(root_, &e));
    return out;
}

std::vector<std::string> JsonObject::Strings(std::string_view key) const {
    std::vector<std::string> out;
    const auto* m = Member(key);
    if (!m || !m->is_array()) return out;
    for (const auto& e : *m)
        if (e.is_string()) out.push_back(e.get<std::string>());
    return out;
}

}  // namespace Platform

namespace Platform {
std::vector<float> JsonObject::Numbers(std::string_view key) const {
    std::vector<float> out;
    const auto* m = Member(key);
    if (!m || !m->is_array()) return out;
    for (const auto& e : *m) {
        if (!e.is_number()) continue;
        const double v = e.get<double>();
        if (std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max()))
            out.push_back(static_cast<float>(v));
    }
    return out;
}
}  // namespace Platform
