// When an interstitial may be shown, when the remove-ads offer takes its place, and the HUD's remove-ads
// button. Scene service: one live instance, reached through Instance(); the rules are static and read
// the player's segment, purchases, level, the ad counters and the preferences below.
#pragma once

#include "core/container/IMessageHandle.h"
#include "core/container/SceneService.h"
#include "engine/scene/WeakRef.h"

#include <cstdint>
#include <functional>

namespace engine {
class GameObject;
}

namespace game {

class RemoveAdController : public SceneService<RemoveAdController>, public IMessageHandle {
public:
    static constexpr const char* START_REMOVE_AD = "start_remove_ad";
    static constexpr const char* ADS_FULL_TIMESTAMP = "adsFullTimestamp";
    static constexpr const char* REMOVE_SHOW_FIRST = "remove_show_first";
    static constexpr const char* FIRST_SHOW_PANEL = "first_show_panel";
    static constexpr const char* INTERSTITIAL_PLACEMENT = "ad_interstitial";
    // Segments above this never see interstitials nor the offer.
    static constexpr int MAX_SEGMENT = 2;

    // Opens the remove-ads offer (the popup lives above this unit; the island's interface fills it).
    using OfferOpener = std::function<void(std::function<void()> onClose, bool isAdsFullActive)>;

    // Scene data: the HUD's button and its badge (shown while no ad-free period runs); either may be absent.
    engine::WeakRef<engine::GameObject> btnRemoveAd;
    engine::WeakRef<engine::GameObject> btnStatus;
    // The interstitials' level, taken from the segment current when the controller was enabled.
    int32_t levelRequired = 0;

    // The interstitial gate, false at the first rule that holds: a segment above MAX_SEGMENT or any
    // purchase; a level below the required one; an ad-free period running; no more than the segment's
    // cooldown since the last ad; the placement's quota or cooldown. Else whether an interstitial is ready.
    static bool IsAdFullActive();
    // Whether the offer takes the place of this interstitial: until it was first settled, then on the first
    // interstitial of each UTC day.
    static bool IsPopupFirst();
    // Shows the HUD's button to a player who may be offered ads and has reached the level, with its badge
    // while no ad-free period runs.
    static void ShowBtn();
    // The HUD button: the offer, in whatever state the gate puts it.
    void OnClickBtn();
    void Handle(const Message& message) override;

    static void SetOfferOpener(OfferOpener opener) { offerOpener_ = std::move(opener); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The level the gate and the button ask for: this controller's, else the current segment's.
    static int32_t RequiredLevel();
    static inline OfferOpener offerOpener_;
    bool subscribed_ = false;
};

} // namespace game
