// The whole of one localisation file: {"items": [{"key": ..., "value": ...}, ...]}.
#pragma once

#include <vector>

#include "localization/LocalizationTextItem.h"

class LocalizationTextData {
public:
    std::vector<LocalizationTextItem> items;

    void FromJson(const Platform::JsonObject& o);
};
