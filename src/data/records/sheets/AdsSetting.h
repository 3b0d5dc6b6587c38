// The rule of one ad placement for one player segment: views allowed per UTC day and the gap between views.
#pragma once

#include "engine/serial/RecordFields.h"

#include <string>

namespace game {

struct AdsSetting {
    std::string adsName = "default";
    int adsQuota = 1;
    int adsCooldown = 1800; // seconds

    bool operator==(const AdsSetting&) const = default;
    ENGINE_FIELDS(AdsSetting, adsName, adsQuota, adsCooldown)
};

} // namespace game
