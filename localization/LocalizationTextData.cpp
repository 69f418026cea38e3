// Reading of a localisation file's entries, in file order.
#include "localization/LocalizationTextData.h"

#include "platform/Json.h"

void LocalizationTextData::FromJson(const Platform::JsonObject& o) { o.ReadArray("items", items); }
