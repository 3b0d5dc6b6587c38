// The house ads' views as scene data: the full-screen picture and the rewarded video, each in a landscape
// and a portrait form, and the small icon a screen may hold.
#pragma once

namespace engine {
class GameObject;
}

namespace game {

inline constexpr const char* HOUSE_INTERSTITIAL_LANDSCAPE = "PelkInterstitialAdsLandscape";
inline constexpr const char* HOUSE_INTERSTITIAL_VERTICAL = "PelkInterstitialAdsVertical";
inline constexpr const char* HOUSE_VIDEO_LANDSCAPE = "PelkVideoAdsLandscape";
inline constexpr const char* HOUSE_VIDEO_VERTICAL = "PelkVideoAdsVertical";

void RegisterHouseAdsInterfaceTemplates();

} // namespace game
