// The reward of one advertisement placement, from the "ads_reward" table.
#pragma once

#include "engine/serial/RecordFields.h"

#include <cstdint>
#include <string>

namespace game {

struct AdsRewardValue {
    std::string adsName;
    std::string stringValue;
    int32_t intValue = 0;

    AdsRewardValue() = default;
    AdsRewardValue(std::string name, std::string text, int32_t value)
        : adsName(std::move(name))
        , stringValue(std::move(text))
        , intValue(value) {}
    ENGINE_FIELDS(AdsRewardValue, adsName, stringValue, intValue)
};

} // namespace game
