// One entry of a localisation file: a key and the text shown for it in that file's language.
#pragma once

#include <string>

namespace Platform {
class JsonObject;
}

class LocalizationTextItem {
public:
    std::string key;
    std::string value;

    void FromJson(const Platform::JsonObject& o);
};
