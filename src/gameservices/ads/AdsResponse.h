// The campaign list the ads server declares; no call returns it.
#pragma once

#include "engine/serial/RecordFields.h"
#include "gameservices/ads/Campaign.h"

#include <vector>

namespace Vorn::Models {

struct AdsResponse {
    std::vector<Campaign> result;
    ENGINE_FIELDS(AdsResponse, result)
};

} // namespace Vorn::Models
