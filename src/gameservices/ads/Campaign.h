// A house-ad campaign: its id, its creatives and the promoted app's package.
#pragma once

#include "engine/serial/RecordFields.h"
#include "gameservices/ads/AdsItem.h"

#include <string>
#include <vector>

namespace Vorn::Models {

struct Campaign {
    std::string id;
    std::vector<AdsItem> ads;
    std::string pknId;
    ENGINE_FIELDS(Campaign, id, ads, pknId)
};

} // namespace Vorn::Models
