// The report of a shown or clicked house-ad creative.
#pragma once

#include "engine/serial/RecordFields.h"
#include "gameservices/ads/VornAdsType.h"
#include "gameservices/requests/ISerializableObject.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Vorn::Models {

// Carries one show or click of a creative as plain numbers, which ENGINE_FIELDS lists by field
// name.
struct ActionAdsData : SerializableObject<ActionAdsData> {
    enum class AdsActionType : std::int32_t { Show = 1, Click = 2 };

    std::string campId;
    // An AdsActionType number; the default 0 is neither Show nor Click.
    std::int32_t act = 0;
    std::int32_t type = 0; // a VornAdsType number
    ENGINE_FIELDS(ActionAdsData, campId, act, type)

    ActionAdsData() = default;
    // Parameters share the fields' names, so inside each initializer's parentheses the parameter
    // is meant.
    ActionAdsData(std::string campId, AdsActionType act, VornAdsType type)
        : campId(std::move(campId))
        , act(static_cast<std::int32_t>(act))
        , type(static_cast<std::int32_t>(type)) {}
};

} // namespace Vorn::Models
