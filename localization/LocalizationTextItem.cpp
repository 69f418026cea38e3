// Reading of one localisation entry.
#include "localization/LocalizationTextItem.h"

#include "platform/Json.h"

void LocalizationTextItem::FromJson(const Platform::JsonObject& o) {
    o.Read("key", key);
    o.Read("value", value);
}
