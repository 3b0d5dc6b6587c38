// The ad counters.
#include "liveops/ads/AdsController.h"

#include "core/audio/AudioManager.h"
#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/Message.h"
#include "core/container/MessageManager.h"
#include "data/save/SaveWriter.h"
#include "engine/base/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/net/Network.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/JsonRecord.h"
#include "engine/serial/Nrbf.h"
#include "liveops/ads/IAdsInterface.h"

namespace game {

// Serves two jobs that meet only in the caller: dispatching ads to providers, and keeping a
// counter per placement. For a show, the first provider in child order that reports an ad ready is
// asked, and the time is stamped. For the counters, LoadSegmentCounters must come first;
// afterwards each query pairs a stored counter with the rule the segment lists at that moment.
// Showing a video changes no counter, so a caller asks CanShowAds, shows, and then reports
// OnWatchAdsCompleted, which also writes the file.
void AdsController::OnDestroy() {
    SegmentAdsCounters::Slot().Withdraw(this);
    SceneService<AdsController>::OnDestroy();
}

void AdsController::OnRegistration() {
    SegmentAdsCounters::Slot().Register(this, this);
    dataPath = (engine::DataFolder::Root() / DATA_FILE).string();
    // Cleared first so that registering again cannot list a provider twice.
    adsController.clear();
    for (const auto& child : gameObject()->children()) {
        // The interface is not a Component, while the weak reference needs one, hence the
        // cross-cast here and the cast back in LiveProviders. GetComponent yields one provider per
        // child.
        if (auto* provider = child->GetComponent<IAdsInterface>())
            adsController.emplace_back(dynamic_cast<engine::Component*>(provider));
    }
}

// The list is built anew for each question and holds raw pointers, so use it at once and do not
// store it across frames.
std::vector<IAdsInterface*> AdsController::LiveProviders() const {
    std::vector<IAdsInterface*> live;
    for (const auto& provider : adsController) {
        if (auto* p = dynamic_cast<IAdsInterface*>(provider.Get())) live.push_back(p);
    }
    return live;
}

bool AdsController::IsRewardVideoAdsReady() const {
    for (IAdsInterface* provider : LiveProviders()) {
        if (provider->IsVideoRewardAdsReady()) return true;
    }
    return false;
}

bool AdsController::IsInterstitialAdsReady() const {
    for (IAdsInterface* provider : LiveProviders()) {
        if (provider->IsInterstitialAdsReady()) return true;
    }
    return false;
}

// The provider returns no result, so `onSuccessShow` means that an ad was asked for, not that it
// was seen or closed. Both stamps are set before it runs, so code called from it already finds the
// new times.
void AdsController::ShowInterstitial(const std::function<void()>& onSuccessShow,
                                     const std::function<void()>& onFailShow) {
    for (IAdsInterface* provider : LiveProviders()) {
        if (!provider->IsInterstitialAdsReady()) continue;
        provider->ShowInterstitial();
        ++interstitialsShown_;
        engine::PlayerPrefs::SetInt(ADS_FULL_TIMESTAMP, TimeManager::UnixTimeNow());
        // The login time also marks the last advertisement.
        TimeManager::loginTime = TimeManager::UnixTimeNow();
        if (onSuccessShow) onSuccessShow();
        return;
    }
    if (onFailShow) onFailShow();
}

bool AdsController::ShowVideoReward(std::function<void()> onUserEarnedReward,
                                    std::function<void()> onAdClosed, std::weak_ptr<const void> lifetime) {
    for (IAdsInterface* provider : LiveProviders()) {
        if (!provider->IsVideoRewardAdsReady()) continue;
        // A provider may report a reward or a close twice, or late: each reaches the caller once, and
        // nothing reaches a caller that has gone.
        const bool bound = !lifetime.expired();
        // Wraps an action so that it runs at most once. The action sits in a shared slot because a
        // std::function may be copied: all copies then empty the same slot. `bound` is needed
        // because a default weak_ptr already counts as expired; without it, callers that pass no
        // lifetime would never be answered.
        auto guard = [bound, lifetime](std::function<void()> action) {
            auto pending = std::make_shared<std::function<void()>>(std::move(action));
            return [bound, lifetime, pending] {
                // The slot is empty both when the caller gave no action and after the action has
                // run.
                if (!*pending || (bound && lifetime.expired())) return;
                // Emptied before the call, so a second report arriving from inside the action
                // finds nothing to run.
                const std::function<void()> once = std::move(*pending);
                *pending = nullptr;
                once();
            };
        };
        // The audio comes back with the close even when the caller has gone; once per video.
        auto closedOnce = std::make_shared<bool>(false);
        // The provider may keep the close longer than this object lives, so `self` is touched only
        // while this token is alive.
        const std::weak_ptr<const void> alive = alive_;
        AdsController* self = this;
        auto callerClose = guard(std::move(onAdClosed));
        // Has its own once-flag, apart from the one inside `callerClose`: that one may stay silent
        // because the caller has gone, while the audio and the open-video count must still be
        // settled.
        auto close = [callerClose, closedOnce, alive, self] {
            if (*closedOnce) return;
            *closedOnce = true;
            callerClose();
            if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->RestoreVolume();
            if (!alive.expired() && self->openVideos_ > 0) --self->openVideos_;
        };
        ++rewardedShown_;
        // Raised before the provider is called, since it may close inside the call. Raised
        // afterwards, the close would find 0 and skip the decrement, then the count would go to 1
        // and IsMutedForVideo would stay true.
        ++openVideos_;
        provider->ShowVideoAds(guard(std::move(onUserEarnedReward)), close);
        engine::PlayerPrefs::SetInt(ADS_FULL_TIMESTAMP, TimeManager::UnixTimeNow());
        TimeManager::loginTime = TimeManager::UnixTimeNow();
        // A provider that closed inside the call has restored the audio already: muting now would leave the
        // game silent with nothing left to restore it.
        if (!*closedOnce) {
            if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->ForceMuteAll();
        }
        return true;
    }
    return false;
}

bool AdsController::CheckInternetDevice() {
    return engine::Network::IsReachable();
}

void AdsController::CheckInternetDevice(const std::function<void()>& action) {
    if (CheckInternetDevice() && action) action();
}

// Asks `segmentSettings` on every call instead of keeping the answer. The static empty list lets a
// reference be returned when there are no settings.
const std::vector<AdsSetting>& AdsController::CurrentSettings() const {
    static const std::vector<AdsSetting> none;
    const AdsSettings* settings = segmentSettings ? segmentSettings() : nullptr;
    return settings != nullptr ? settings->adsSettings : none;
}

// Whichever way the counters are obtained, they end up merged with the current placements. A
// failed read does not stop the load; it moves on to the next source.
void AdsController::LoadAdsData() {
    // The counters of one file: its trailer, its stream, its collection; none with the reason.
    auto readFrom = [](const std::string& name, std::string& error) -> std::optional<AdsDataCollection> {
        const auto stream = SaveWriter::ReadSealed(name, error);
        if (!stream) return std::nullopt;
        const auto text = engine::Nrbf::ReadString(*stream, &error);
        if (!text) return std::nullopt;
        return engine::JsonRecord::FromJson<AdsDataCollection>(*text, &error);
    };
    const std::string previousName = SaveWriter::PreviousName(DATA_FILE);
    // With neither file present this is a first run: fresh counters are written and no error is
    // logged.
    if (engine::DataFolder::Exists(DATA_FILE) || engine::DataFolder::Exists(previousName)) {
        std::string error;
        std::optional<AdsDataCollection> read;
        if (engine::DataFolder::Exists(DATA_FILE)) {
            read = readFrom(DATA_FILE, error);
            if (!read) {
                engine::Log::Error(std::string(DATA_FILE) + " cannot be read: " + error);
                // What could not be read is kept before anything takes its place, beside any earlier copy.
                if (auto bytes = engine::DataFolder::ReadAll(DATA_FILE))
                    engine::DataFolder::KeepCopy(UNREADABLE_COPY, *bytes);
            }
        }
        // Also reached when the main file is missing and only the previous generation exists.
        if (!read && engine::DataFolder::Exists(previousName)) {
            std::string previousError;
            read = readFrom(previousName, previousError);
            if (read) {
                engine::Log::Warning("the counters are read from " + previousName);
            } else {
                engine::Log::Error(previousName + " cannot be read: " + previousError);
            }
        }
        if (read) {
            adsDataCollection = std::move(*read);
        } else {
            // Writes over the main file, which is why an unreadable one was copied aside above.
            ResetData();
        }
    } else {
        ResetData();
    }
    // A second load must not add a second daily handler.
    if (!dailyResetSubscribed_) {
        dailyResetSubscribed_ = true;
        AdsController* self = this;
        // In memory only: the next view writes it.
        TimeManager::SubscribeNewDayEvent(
            [self] {
                for (AdsData& data : self->adsDataCollection.adsCollection) {
                    data.adsCount = 0;
                    data.adsTimeStamp = 0;
                }
            },
            alive_);
    }
    // Merged in memory only; when the counters came from a file, the result is written with the
    // next save.
    adsDataCollection.UpdateAdsCollection(CurrentSettings());
}

void AdsController::SaveAdsData() {
    // The whole file is replaced at once: a crash mid-write leaves the previous counters, never a torn file;
    // the trailer tells a damaged file, and the previous generation stands in for it.
    std::string error;
    if (!SaveWriter::WriteSealedNow(
            DATA_FILE, engine::Nrbf::WriteString(engine::JsonRecord::ToJson(adsDataCollection)), error)) {
        // A failed write leaves the counters in memory as they were, and the next save writes the
        // whole collection again.
        engine::Log::Error(std::string("Saving ") + DATA_FILE + " failed: " + error);
    }
}

void AdsController::ResetData() {
    adsDataCollection = AdsDataCollection(CurrentSettings());
    SaveAdsData();
}

// The scratch counter is rebuilt on each miss, so nothing written to it carries over to the next
// unknown name. All misses share it, so use the reference before calling again; one to a stored
// counter must not outlive a reload or reset of the collection.
AdsData& AdsController::DataFor(const std::string& adsName) {
    if (AdsData* stored = adsDataCollection.GetAdsDataByName(adsName)) return *stored;
    scratch_ = AdsData("default");
    return scratch_;
}

AdsSetting AdsController::GetAdsSettingByName(const std::string& name) const {
    const auto& settings = CurrentSettings();
    // Searched from the end, so that of two rules with the same name the later one wins.
    for (auto it = settings.rbegin(); it != settings.rend(); ++it) {
        if (it->adsName == name) return *it;
    }
    return AdsSetting{};
}

bool AdsController::CanShowAds(const std::string& adsName) {
    AdsData& data = DataFor(adsName);
    // Looks the rule up by the counter's own name, not by the argument: for an unknown placement
    // that name is "default", which selects the default rule. The cooldown getters below do the
    // same.
    return data.CanShowAds(GetAdsSettingByName(data.adsName), TimeManager::UnixTimeNow());
}

// The count is raised before the message is sent, but the daily total and the file follow it, so a
// subscriber should not rely on those two yet. For an unknown placement the count goes to the
// scratch counter and is lost, while the message, the total and the save still happen.
void AdsController::OnWatchAdsCompleted(const std::string& adsName) {
    DataFor(adsName).OnShowAds(TimeManager::UnixTimeNow());
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<ZelMessageType::OnWatchAds>());
    engine::PlayerPrefs::SetInt(WATCHED_TODAY, engine::PlayerPrefs::GetInt(WATCHED_TODAY, 0) + 1);
    SaveAdsData();
}

void AdsController::SetCoolDownAds(const std::string& adsName) {
    DataFor(adsName).adsTimeStamp = static_cast<double>(TimeManager::UnixTimeNow());
}

// Changes memory only and leaves the time stamp alone, so a running cooldown is not cut short.
void AdsController::ResetAdsCount(const std::string& adsName) {
    DataFor(adsName).adsCount = 0;
}

int AdsController::GetAdsCount(const std::string& adsName) {
    const AdsData* stored = adsDataCollection.GetAdsDataByName(adsName);
    return stored != nullptr ? stored->adsCount : 0;
}

int AdsController::GetAdsCooldownSecond(const std::string& adsName) {
    AdsData& data = DataFor(adsName);
    return data.GetAdsCooldownSecond(GetAdsSettingByName(data.adsName), TimeManager::UnixTimeNow());
}

int AdsController::GetAdsCooldown(const std::string& adsName) {
    AdsData& data = DataFor(adsName);
    return data.GetAdsCooldown(GetAdsSettingByName(data.adsName), TimeManager::UnixTimeNow());
}

} // namespace game
