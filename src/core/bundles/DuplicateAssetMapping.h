// One picture alias: the address asked for and the address that holds the picture.
#pragma once

#include "engine/serial/RecordFields.h"

#include <string>

namespace game {

struct DuplicateAssetMapping {
    std::string duplicateAssetKey;
    std::string sourceKey;
    ENGINE_FIELDS(DuplicateAssetMapping, duplicateAssetKey, sourceKey)
};

} // namespace game
