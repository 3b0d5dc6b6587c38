// The build menu's energy page: energy packs and bombs for gems, a rewarded ad for energy with the views
// left today, and the energy tutorial's one-off gift of a full bar.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace game {

class TabEnergy : public engine::Component {
public:
    static constexpr const char* ADS_PLACEMENT = "free_buy_energy";
    static constexpr const char* ENERGY_DIALOG = "d_energy";
    static constexpr const char* ENERGY_TUTORIAL = "tt_energy";

    // Scene data.
    engine::WeakRef<engine::GameObject> freeEnergyBtn;
    engine::WeakRef<engine::Text> textFreeEnergy;
    engine::WeakRef<engine::GameObject> adsBuyEnergyBtn;
    engine::WeakRef<engine::Text> textAdsBuyEnergy;
    engine::WeakRef<engine::Text> textAdsRemain;

    // The energy one ad view gives, read each time the page shows.
    int count = 0;

    // The tutorial's gift: a full bar of energy, once.
    void OnClickFreeEnergy();
    void OnClickWatchAds();
    void OnEarnReward();
    void OnUserCloseAds();

    void OnEnable() override;

private:
    void RefreshRemaining();
    void RefreshAdsButton();
    bool firstShown_ = false;
};

} // namespace game
