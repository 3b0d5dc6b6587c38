// The ad mediation platform of an impression, sent by member name.
#pragma once

#include <cstdint>
#include <string>

namespace Vorn {

enum class AdPlatform : std::int32_t { Ironsource = 1, Applovin = 2, GoogleMobileAds = 3 };

// The member name; a value that is no member travels as its number.
inline std::string ToString(AdPlatform platform) {
    switch (platform) {
    case AdPlatform::Ironsource:
        return "Ironsource";
    case AdPlatform::Applovin:
        return "Applovin";
    case AdPlatform::GoogleMobileAds:
        return "GoogleMobileAds";
    }
    return std::to_string(static_cast<std::int32_t>(platform));
}

} // namespace Vorn
