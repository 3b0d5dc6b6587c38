// A row of "ConfigSale": the quest after which a sale pack is offered.
#pragma once

#include "engine/serial/RecordFields.h"

#include <string>

namespace game {

struct SaleConfig {
    std::string questId;
    std::string salePackName;

    ENGINE_FIELDS(SaleConfig, questId, salePackName)
};

} // namespace game
