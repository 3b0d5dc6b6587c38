// Stand-in for the ad-mediation service: one interstitial and one rewarded ad unit per identifier, their
// load and show events, paid-impression records and the three consent flags (recorded, nothing collected).
// Every answer comes on a later frame. Scripted per kind of unit: whether loads fill, how many of the next
// loads fail, and in which order a shown ad reports its end. In the window a shown ad covers the screen with
// a placeholder for `viewSeconds` of real time; headless runs answer at once.
// Per-engine service: created on first use, destroyed with the engine.
#pragma once

#include "engine/base/Event.h"
#include "engine/scene/EngineService.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace engine {

// One paid impression as the service reports it.
struct AdImpression {
    std::string networkName;
    std::string adUnitIdentifier;
    std::string adFormat; // "INTER" or "REWARDED"
    std::string placement;
    double revenue = 0;
};

enum class AdUnitKind { Interstitial, Rewarded };

// The events of the units of one kind; each names the unit it concerns.
struct AdUnitEvents {
    Event<const std::string&> OnAdLoadedEvent;
    Event<const std::string&, const std::string&> OnAdLoadFailedEvent; // unit, error
    Event<const std::string&> OnAdDisplayedEvent;
    Event<const std::string&, const std::string&> OnAdDisplayFailedEvent; // unit, error
    Event<const std::string&> OnAdClickedEvent;
    Event<const std::string&> OnAdHiddenEvent;
    Event<const std::string&> OnAdReceivedRewardEvent; // rewarded units only
    Event<const std::string&, const AdImpression&> OnAdRevenuePaidEvent;
};

class AdMediation : public EngineService {
public:
    static constexpr TeardownStage kTeardownStage = TeardownStage::World;
    static constexpr const char* NETWORK_NAME = "StandIn Exchange";
    static constexpr const char* NO_FILL = "No Fill";
    static constexpr const char* SCRIPTED_FAILURE = "Scripted load failure";
    static constexpr const char* NOT_READY = "Ad not ready";
    static constexpr const char* NOT_INITIALIZED = "SDK not initialized";
    static constexpr const char* DISPLAY_FAILED = "Scripted display failure";
    // The revenue of one paid impression, in US dollars.
    static constexpr double REVENUE = 0.0125;

    // How a shown ad ends: the reward before the close, the close before the reward, a close without a
    // reward, or a display failure (no display, no reward, no revenue). Interstitials only close or fail.
    enum class ShowOrder { RewardThenClose, CloseThenReward, CloseOnly, DisplayFail };

    static AdMediation& Current();

    // ---- Set-up and consent ----
    void SetSdkKey(const std::string& key) { sdkKey_ = key; }
    const std::string& SdkKey() const { return sdkKey_; }
    // Raises OnSdkInitializedEvent on the next frame (once per call, like the service).
    void InitializeSdk();
    bool IsInitialized() const { return initialized_; }
    Event<> OnSdkInitializedEvent;
    void SetHasUserConsent(bool value) { hasUserConsent = value; }
    void SetIsAgeRestrictedUser(bool value) { isAgeRestrictedUser = value; }
    void SetDoNotSell(bool value) { doNotSell = value; }
    std::optional<bool> hasUserConsent;
    std::optional<bool> isAgeRestrictedUser;
    std::optional<bool> doNotSell;

    // ---- The units ----
    AdUnitEvents Interstitial;
    AdUnitEvents Rewarded;
    AdUnitEvents& Events(AdUnitKind kind) {
        return kind == AdUnitKind::Interstitial ? Interstitial : Rewarded;
    }
    // A load answers loaded or load failed on a later frame; a unit already loaded or loading is left as it
    // is.
    void Load(AdUnitKind kind, const std::string& unitId);
    bool IsReady(AdUnitKind kind, const std::string& unitId) const;
    // A unit that is not ready answers display failed; a ready one is used up and plays out as ordered.
    void Show(AdUnitKind kind, const std::string& unitId, const std::string& placement = "");

    // ---- Script ----
    // Whether loads of the kind fill (both kinds at once without a kind).
    void SetFill(bool on);
    void SetFill(AdUnitKind kind, bool on) { Script(kind).fill = on; }
    // The next `count` loads of the kind fail whatever the fill.
    void FailNextLoads(AdUnitKind kind, int count) { Script(kind).failuresLeft = count < 0 ? 0 : count; }
    ShowOrder showOrder = ShowOrder::RewardThenClose;
    // Real seconds the placeholder covers the screen while an ad plays; 0 (headless) shows none.
    double viewSeconds = 0;
    // "fill on|off" or "order reward-close|close-reward|close|fail"; the error says what is wrong.
    std::optional<std::string> Apply(const std::string& setting, const std::string& value);
    // Whether a setting reads, changing nothing.
    static std::optional<std::string> Check(const std::string& setting, const std::string& value);

    // ---- What happened (tests and tools) ----
    int LoadRequests(AdUnitKind kind) const { return ScriptOf(kind).loadRequests; }
    int Shows(AdUnitKind kind) const { return ScriptOf(kind).shows; }
    bool ShowingPlaceholder() const { return placeholder_.Get() != nullptr; }

    ~AdMediation() override;

private:
    struct KindScript {
        bool fill = true;
        int failuresLeft = 0;
        int loadRequests = 0;
        int shows = 0;
    };
    enum class UnitState { Empty, Loading, Ready };
    KindScript& Script(AdUnitKind kind) {
        return kind == AdUnitKind::Interstitial ? interstitial_ : rewarded_;
    }
    const KindScript& ScriptOf(AdUnitKind kind) const {
        return kind == AdUnitKind::Interstitial ? interstitial_ : rewarded_;
    }
    UnitState& State(AdUnitKind kind, const std::string& unitId);
    void PlayOut(AdUnitKind kind, std::string unitId, std::string placement, ShowOrder order);
    void OpenPlaceholder();
    void ClosePlaceholder();

    std::string sdkKey_;
    bool initialized_ = false;
    KindScript interstitial_;
    KindScript rewarded_;
    std::map<std::pair<AdUnitKind, std::string>, UnitState> units_;
    WeakRef<GameObject> placeholder_;
};

} // namespace engine
