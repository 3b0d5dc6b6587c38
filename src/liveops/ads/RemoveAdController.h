// When an interstitial may be shown, when the remove-ads offer takes its place, and the HUD's remove-ads
// button. Scene service: one live instance, reached through Instance(); the rules are static and read
// the player's segment, purchases, level, the ad counters and the preferences below.
#pragma once

#include "core/container/SceneService.h"
#include "engine/scene/WeakRef.h"

namespace engine {
class GameObject;
}

namespace game {

class RemoveAdController : public SceneService<RemoveAdController> {
public:
    static constexpr const char* START_REMOVE_AD = "start_remove_ad";
    static constexpr const char* ADS_FULL_TIMESTAMP = "adsFullTimestamp";
    static constexpr const char* REMOVE_SHOW_FIRST = "remove_show_first";
    static constexpr const char* FIRST_SHOW_PANEL = "first_show_panel";
    static constexpr const char* INTERSTITIAL_PLACEMENT = "ad_interstitial";
    // Segments above this never see interstitials nor the offer.
    static constexpr int MAX_SEGMENT = 2;

    // Scene data: the HUD's button and its status dot; either may be absent.
    engine::WeakRef<engine::GameObject> btnRemoveAd;
    engine::WeakRef<engine::GameObject> statusDot;

    static bool IsAdFullActive();
    static bool IsPopupFirst();
    static void ShowBtn();
};

} // namespace game
