// The kind of an advertisement: sent by member name in impressions, by number in ad actions.
#pragma once

#include <cstdint>
#include <string>

namespace Vorn {

enum class AdType : std::int32_t {
    interstitial = 1,
    videoReward = 2,
    banner = 3,
    interstitialReward = 4,
    native = 5,
    appOpenAd = 6,
    collapsibleBanner = 7,
    MREC = 8,
    offerWall = 9,
};

// The member name; a value that is no member travels as its number.
inline std::string ToString(AdType type) {
    switch (type) {
    case AdType::interstitial:
        return "interstitial";
    case AdType::videoReward:
        return "videoReward";
    case AdType::banner:
        return "banner";
    case AdType::interstitialReward:
        return "interstitialReward";
    case AdType::native:
        return "native";
    case AdType::appOpenAd:
        return "appOpenAd";
    case AdType::collapsibleBanner:
        return "collapsibleBanner";
    case AdType::MREC:
        return "MREC";
    case AdType::offerWall:
        return "offerWall";
    }
    return std::to_string(static_cast<std::int32_t>(type));
}

} // namespace Vorn
