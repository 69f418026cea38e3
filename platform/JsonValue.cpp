// Reading a parsed JSON document in place.
#include "platform/JsonValue.h"

#include "platform/JsonDocument.h"

namespace Platform {

// Reads values straight out of the document's flat node list, where a value is just an index.
// Scalars come from the node itself, text from the shared string pool. Find and the element
// iterator go from one child to the next by jumping to a node's end, which passes over everything
// nested in it.
JsonValue::Kind JsonValue::kind() const { return document_->nodes_[index_].kind; }

bool JsonValue::AsBool() const { return IsBool() && document_->nodes_[index_].boolean; }

std::int64_t JsonValue::AsInteger() const { return IsInteger() ? document_->nodes_[index_].integer : 0; }

double JsonValue::AsNumber() const {
    const auto& node = document_->nodes_[index_];
    if (node.kind == Kind::Integer) return static_cast<double>(node.integer);
    return node.kind == Kind::Double ? node.number : 0.0;
}

// The view points into the document's strings_, so it must not outlive the document.
std::string_view JsonValue::AsString() const {
    if (!IsString()) return {};
    const auto& span = document_->nodes_[index_].text;
    return std::string_view(document_->strings_).substr(span.offset, span.length);
}

// Walks all members without stopping at a match, so the last of a repeated name wins. In
// {"a":[1,2],"b":3} name "a" is node 1 and its array node 2 with end 5, which is where "b" lies.
std::optional<JsonValue> JsonValue::Find(std::string_view key) const {
    if (!IsObject()) return std::nullopt;
    const auto& nodes = document_->nodes_;
    std::optional<JsonValue> found;
    // Members are a name's node, then its value's nodes.
    for (std::uint32_t at = index_ + 1; at < nodes[index_].end; at = nodes[at + 1].end)
        if (JsonValue(*document_, at).AsString() == key) found = JsonValue(*document_, at + 1);
    return found;
}

JsonValue::Iterator& JsonValue::Iterator::operator++() {
    index_ = document_->nodes_[index_].end;
    return *this;
}

JsonValue::Elements JsonValue::elements() const {
    // For other kinds the end equals the start, which makes the range empty.
    const std::uint32_t end = IsArray() ? document_->nodes_[index_].end : index_ + 1;
    return {Iterator(*document_, index_ + 1), Iterator(*document_, end)};
}

// Counts by walking, so the cost grows with the number of elements.
std::size_t JsonValue::size() const {
    std::size_t count = 0;
    for (auto it = elements().begin(), end = elements().end(); it != end; ++it) ++count;
    return count;
}

}  // namespace Platform
