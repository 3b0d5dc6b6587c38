// The piggy-bank settings ("piggy_bank"): when it opens, its sale and fill rates, lifetime and cooldown.
#pragma once

#include "engine/serial/RecordFields.h"

#include <string>

namespace game {

struct PiggyBankData {
    std::string questId;
    int saleRate = 0;
    float energyRate = 0;
    float gemRate = 0;
    int lifeTime = 0;
    int cooldownTime = 0;

    ENGINE_FIELDS(PiggyBankData, questId, saleRate, energyRate, gemRate, lifeTime, cooldownTime)
};

} // namespace game
