// At most one cached house-ad creative per kind, and the orientation rule for the full-screen kinds.
#pragma once

#include "engine/serial/RecordFields.h"
#include "gameservices/ads/AdsItem.h"
#include "gameservices/ads/Campaign.h"
#include "gameservices/ads/VornAdsData.h"

#include <optional>
#include <string>
#include <string_view>

namespace Vorn::Models {

// Lookups return a creative only when its slot is filled and its file exists. The interstitial and
// video lookups follow the screen at the moment of the call (portrait when narrower than high), so a
// creative cached for the other orientation is never offered.
class VornAdsStore {
public:
    std::optional<VornAdsData> icon;
    std::optional<VornAdsData> banner;
    std::optional<VornAdsData> square;
    std::optional<VornAdsData> adFullPortrait;
    std::optional<VornAdsData> adFullLandscape;
    std::optional<VornAdsData> videoPortrait;
    std::optional<VornAdsData> videoLandscape;
    ENGINE_FIELDS(VornAdsStore, icon, banner, square, adFullPortrait, adFullLandscape, videoPortrait,
                  videoLandscape)

    std::optional<VornAdsData> GetIconAd() const { return Available(icon); }
    std::optional<VornAdsData> GetBannerAd() const { return Available(banner); }
    std::optional<VornAdsData> GetSquareAd() const { return Available(square); }
    std::optional<VornAdsData> GetInterstitialAd() const;
    std::optional<VornAdsData> GetVideoAd() const;
    // Width at least height (a square screen counts as landscape).
    static bool IsDovuScape();

    // 1 to 3: that slot; 4 and 5: the interstitial of the current orientation; 6 and 7: the video of
    // the current orientation; any other number: none.
    std::optional<VornAdsData> GetAdsData(VornAdsType type) const;
    // Empties exactly the slot of `type`; other numbers change nothing.
    void ResetAds(VornAdsType type);
    // A new entry from the campaign's id and the item's kind, name and link, its path the folder joined
    // with the name, replacing the slot of the item's kind. Items of no kind, and items whose name is
    // not a plain file name, change nothing.
    void UpdateAdsData(const Campaign& campaign, const AdsItem& ads, const std::string& adsFolder);

    // The stored form: the seven slots by name in this order, an empty slot as null, a filled one as
    // {"id","type","fileName","urlRedirect","filePath"}.
    std::string ToJson() const;
    // Reading it back: a null slot, or an entry without a path, counts as empty. None when the text is
    // not such an object.
    static std::optional<VornAdsStore> FromJson(std::string_view text, std::string* error = nullptr);

private:
    static std::optional<VornAdsData> Available(const std::optional<VornAdsData>& slot);
    std::optional<VornAdsData>* Slot(VornAdsType type);
};

} // namespace Vorn::Models
