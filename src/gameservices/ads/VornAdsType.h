// The kinds of house-ad creative, and where the ads server should take an ad from.
#pragma once

#include <cstdint>
#include <string>

namespace Vorn::Models {

// 4 and 5 are interstitials, 6 and 7 rewarded videos.
enum class VornAdsType : std::int32_t {
    Icon = 1,
    Banner = 2,
    Square = 3,
    AdFullPortrait = 4,
    AdFullLandscape = 5,
    VideoAdPortrait = 6,
    VideoAdLandscape = 7,
};

// The member name, which messages use ("AdFullPortrait"); a number that names no kind as its digits.
inline std::string ToString(VornAdsType type) {
    switch (type) {
    case VornAdsType::Icon:
        return "Icon";
    case VornAdsType::Banner:
        return "Banner";
    case VornAdsType::Square:
        return "Square";
    case VornAdsType::AdFullPortrait:
        return "AdFullPortrait";
    case VornAdsType::AdFullLandscape:
        return "AdFullLandscape";
    case VornAdsType::VideoAdPortrait:
        return "VideoAdPortrait";
    case VornAdsType::VideoAdLandscape:
        return "VideoAdLandscape";
    }
    return std::to_string(static_cast<std::int32_t>(type));
}

// InHouse: the house ads first; OutHouse: the mediation providers first. The server may send other
// numbers, which are passed on as they are.
enum class AdSourceType : std::int32_t { InHouse = 0, OutHouse = 1 };

} // namespace Vorn::Models
