// Writes compact JSON text as it goes: values, and objects and arrays around them, with the commas
// between them put in. Members come out in the order they are written.
//
//   JsonWriter w; w.BeginObject().Key("n").Integer(3).Key("own").Bool(false).EndObject();  // {"n":3,"own":false}
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

class JsonWriter {
public:
    JsonWriter& BeginObject() { return Open('{'); }
    JsonWriter& EndObject() { return Close('}'); }
    JsonWriter& BeginArray() { return Open('['); }
    JsonWriter& EndArray() { return Close(']'); }
    // The name of the object's next member; its value follows.
    JsonWriter& Key(std::string_view name);
    // Bytes that are not UTF-8 become U+FFFD, each ill-formed stretch one, so that the text stays JSON.
    JsonWriter& String(std::string_view text);
    JsonWriter& Integer(std::int64_t value);
    JsonWriter& Bool(bool value);

    const std::string& text() const { return text_; }

private:
    JsonWriter& Open(char bracket);
    JsonWriter& Close(char bracket);
    void Separate();
    void Quote(std::string_view text);

    std::string text_;
    bool afterValue_ = false;  // a comma is due before the next value or name
};

}  // namespace Platform
