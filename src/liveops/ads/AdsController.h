// The ad dispatcher's per-placement counters: daily quota and cooldown of each placement by the player's
// segment, kept in "ads_data.dat".
#pragma once

#include "core/container/SceneService.h"
#include "core/player/SegmentAdsCounters.h"
#include "data/records/saved/AdsDataCollection.h"
#include "data/records/sheets/AdsSettings.h"
#include "engine/scene/WeakRef.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

class IAdsInterface;

// It is the segment's advertisement counters while it lives.
class AdsController : public SceneService<AdsController>, public SegmentAdsCounters {
public:
    static constexpr const char* DATA_FILE = "ads_data.dat";
    // Kept beside the counters when "ads_data.dat" cannot be read, before fresh counters replace it; a later
    // copy takes the next free name ("-2", "-3"...).
    static constexpr const char* UNREADABLE_COPY = "ads_data.dat.unreadable";
    static constexpr const char* WATCHED_TODAY = "ads_watched_today";

    // Reads the counters (from the previous generation "ads_data.dat.prev" when the file is missing or
    // damaged; fresh ones, written at once, when neither reads), zeroes them on every new day and merges
    // them with the current segment's placements. Once per run, after the segment is known.
    void LoadAdsData();
    // Takes the segment's settings, then loads the counters.
    void LoadSegmentCounters(std::function<const AdsSettings*()> settings) override {
        segmentSettings = std::move(settings);
        LoadAdsData();
    }
    // Writes the counters whole, with the integrity trailer, keeping the file they replace as the previous
    // generation when it reads.
    void SaveAdsData();
    // Fresh counters for the current segment's placements, written.
    void ResetData();

    // A new UTC day first zeroes the placement's counter; then its quota and cooldown decide. A placement
    // without a stored counter uses the "default" rule and is never counted.
    bool CanShowAds(const std::string& adsName);
    // Counts a view (stamped now), announces OnWatchAds, raises "ads_watched_today" and writes the counters.
    void OnWatchAdsCompleted(const std::string& adsName);
    // Stamps the placement now without counting; written with the next view.
    void SetCoolDownAds(const std::string& adsName);
    void ResetAdsCount(const std::string& adsName);
    // As stored, no day check; 0 for a placement without a counter.
    int GetAdsCount(const std::string& adsName);
    int GetAdsCooldownSecond(const std::string& adsName);
    int GetAdsCooldown(const std::string& adsName);
    // The current segment's rule of the placement (the last of the name); the default rule when it has none.
    AdsSetting GetAdsSettingByName(const std::string& name) const;

    // The current segment's placement rules; the segment classifier sets it before LoadAdsData. Unset or
    // none: the segment lists no placement.
    std::function<const AdsSettings*()> segmentSettings;

    // True as soon as one provider, asked in list order, has an ad of the kind ready.
    bool IsRewardVideoAdsReady() const;
    bool IsInterstitialAdsReady() const;
    // Shows the interstitial of the first provider that has one ready; then stamps "adsFullTimestamp" and
    // the clock's login time and runs `onSuccessShow`. With none ready, `onFailShow`. Either may be empty.
    // The audio plays on and no placement is counted.
    void ShowInterstitial(const std::function<void()>& onSuccessShow,
                          const std::function<void()>& onFailShow);
    static constexpr const char* ADS_FULL_TIMESTAMP = "adsFullTimestamp";
    // Shows a rewarded video on the first provider, in list order, that has one ready. `onUserEarnedReward`
    // runs when the reward is earned and `onAdClosed` when the video closes, each at most once per video
    // whatever the provider reports, and not after the caller's `lifetime` (when given) has ended. Once the
    // video is asked for, "adsFullTimestamp" and the clock's login time are stamped and the audio fades out;
    // the close brings it back (after `onAdClosed`). With no provider ready nothing happens and neither
    // runs; the answer says whether a video was started. Nothing is counted here: the caller reports the
    // view with OnWatchAdsCompleted.
    bool ShowVideoReward(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed,
                         std::weak_ptr<const void> lifetime = {});

    // True when the device reports any network reachability; the second form runs `action` only then.
    static bool CheckInternetDevice();
    static void CheckInternetDevice(const std::function<void()>& action);

    // This run's shows by kind, and whether a rewarded video holds the audio muted now.
    int RewardedShown() const { return rewardedShown_; }
    int InterstitialsShown() const { return interstitialsShown_; }
    bool IsMutedForVideo() const { return openVideos_ > 0; }

    // The providers: the IAdsInterface component of each direct child, in child order, taken at
    // registration; a provider destroyed since is skipped.
    std::vector<engine::WeakRef<engine::Component>> adsController;
    std::string dataPath;
    AdsDataCollection adsDataCollection;

    void OnDestroy() override;

protected:
    void OnRegistration() override;

private:
    const std::vector<AdsSetting>& CurrentSettings() const;
    std::vector<IAdsInterface*> LiveProviders() const;
    // The stored counter, or a scratch "default" one that nothing keeps.
    AdsData& DataFor(const std::string& adsName);

    int rewardedShown_ = 0;
    int interstitialsShown_ = 0;
    int openVideos_ = 0;
    AdsData scratch_;
    bool dailyResetSubscribed_ = false;
    std::shared_ptr<const void> alive_ = std::make_shared<char>();
};

} // namespace game
