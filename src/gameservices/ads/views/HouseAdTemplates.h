// The view templates of the house ads: a full-screen interstitial and a full-screen video view, each in
// a portrait and a landscape form, registered with the engine under the names below.
#pragma once

namespace Vorn::Ads {

struct HouseAdTemplates {
    static constexpr const char* LANDSCAPE_VIDEO = "VornVideoAdsLandscape";
    static constexpr const char* VERTICAL_VIDEO = "VornVideoAdsVertical";
    static constexpr const char* LANDSCAPE_INTERSTITIAL = "VornInterstitialAdsLandscape";
    static constexpr const char* VERTICAL_INTERSTITIAL = "VornInterstitialAdsVertical";

    // Registers the four templates with the running engine (again is harmless).
    static void Register();
};

} // namespace Vorn::Ads
