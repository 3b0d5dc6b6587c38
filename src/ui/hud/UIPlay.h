// The map scene's heads-up display: level, experience, energy, gems and storage with their bars and
// count-ups, the energy countdown, the free-energy ad offer, and the shortfall and menu paths that the rest
// of the game opens through it. Scene service: one live instance, reached through Instance().
#pragma once

#include "core/container/IMessageHandle.h"
#include "core/container/SceneService.h"
#include "core/pool/ObjectPool.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Tween.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Slider.h"
#include "ui/framework/seams/IHudCounters.h"
#include "ui/framework/seams/IHudVisibility.h"
#include "ui/framework/seams/IShortfallPaths.h"

#include <string>

namespace game {

// It fills the seams of its three offers while it lives: the shortfall paths for the map objects, the
// counters for the flying icons and its visibility for the popups that cover it.
class UIPlay : public SceneService<UIPlay>,
               public IMessageHandle,
               public IShortfallPaths,
               public IHudCounters,
               public IHudVisibility {
public:
    static constexpr double BOTTOM_FADE_SECONDS = 0.25;
    // The building foods fly to on the home island.
    static constexpr const char* DINING_TABLE = "b_10";
    static constexpr const char* NOTI_ENERGY_PREF = "noti_energy";
    // The free-energy offer: shown at or below this energy, for ADS_SECONDS, on this placement.
    static constexpr int ADS_ENERGY_THRESHOLD = 20;
    static constexpr double ADS_SECONDS = 30;
    static constexpr const char* ADS_PLACEMENT = "energy";
    // Count-ups: a delay, then 0.1 s per unit, never longer than COUNT_MAX_SECONDS.
    static constexpr double COUNT_DELAY = 1;
    static constexpr double COUNT_SECONDS_PER_UNIT = 0.1;
    static constexpr double COUNT_MAX_SECONDS = 3;
    // The storage text turns red, and its bar shows, from this share of the capacity.
    static constexpr int STORAGE_WARNING_PERCENT = 80;
    // The build-menu hint: pointer id 1 while quest "q3_01" runs.
    static constexpr int BUILD_HINT_ID = 1;
    static constexpr const char* BUILD_HINT_QUEST = "q3_01";
    // The island list's button shows once this quest can unlock.
    static constexpr const char* MAP_QUEST = "qs_daophu1";

    // Scene data. Targets of flying icons.
    engine::WeakRef<engine::GameObject> bag; // the default target
    engine::WeakRef<engine::GameObject> gemIcon;
    engine::WeakRef<engine::GameObject> energyIcon;
    engine::WeakRef<engine::GameObject> expIcon;
    engine::WeakRef<engine::GameObject> btnMap;
    engine::WeakRef<engine::GameObject> buildIcon; // decorations, bombs and coins; anchor of the build hint
    // Texts.
    engine::WeakRef<engine::Text> textCurrency; // gems
    engine::WeakRef<engine::Text> textLevel;
    engine::WeakRef<engine::Text> textExp;
    engine::WeakRef<engine::Text> textEnergy;
    engine::WeakRef<engine::Text> textEnergyCountdown;
    engine::WeakRef<engine::Text> textQuantity; // storage
    // Bars.
    engine::WeakRef<engine::Slider> sliderQuantity;
    engine::WeakRef<engine::Slider> sliderExp;
    engine::WeakRef<engine::Slider> sliderEnergy;
    engine::WeakRef<engine::GameObject> panelEnergyCountDown;
    // Group alphas: the whole HUD, its top bar, its bottom bar.
    engine::WeakRef<engine::CanvasGroup> canvasGroup;
    engine::WeakRef<engine::CanvasGroup> panelTop;
    engine::WeakRef<engine::CanvasGroup> panelBot;
    // The free-energy ad button, its radial fill, and the red dot on the add-energy button.
    engine::WeakRef<engine::GameObject> btnAds;
    engine::WeakRef<engine::GameObject> notiEnergy;
    engine::WeakRef<engine::Image> adsCooldown;
    // The build-menu hint pointer's template and the live pointer.
    ObjectTemplate passiveTutTemplate;
    engine::WeakRef<engine::GameObject> passiveTutObject;

    // Run time: the running count-up of each counter and the ad-button timer.
    engine::Tween addEnergyTween;
    engine::Tween addGemTween;
    engine::Tween addExpTween;
    engine::Tween addStorageTween;
    engine::RoutineHandle showAdsRoutine;

    void Handle(const Message& message) override;

    // Every counter and bar at once from the saved state, stopping the count-ups.
    void UpdateText();
    // The whole HUD at once, without a fade and without changing whether its controls take taps.
    void Show() override;
    void Hide() override;
    // Fades the bottom bar in (then checks the build hint) or out over BOTTOM_FADE_SECONDS.
    void ShowBottomUI();
    void HideBottomUI();

    // Every gem shortfall of the game goes through here: a gem sale once a run, else the gem shop.
    void OnClickAddGem() override;
    // Every energy shortfall: the energy sale once a run, else the build menu's energy tab.
    void OnClickAddEnergy() override;
    // The build menu on its first tab.
    void OnClickBuildingIcon();
    // The storage popup.
    void OnClickStorageIcon();
    // The island list; the first time ever, also the full set of game-services user properties.
    void OnClickMapIcon();
    // The settings, behind the remove-ads offer or an interstitial when one is due.
    void OnClickSetting();
    // The sale collection on whatever sale runs.
    void OnClickSaleIcon();
    // The free-energy ad.
    void OnClickWatchAdsBtn();

    void CheckSpawnPassiveTut();
    void CheckNotiEnergyActive();
    // Whether the free-energy offer is showing.
    bool IsAdsOffered() const;

    engine::GameObject* CounterIcon(HudCounter counter) const override;
    engine::GameObject* DiningTable() const override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    void OnRegistration() override;

private:
    template <class I> static I* LiveAs() { return Instance(); }

    // Count-ups toward the saved values (energy, gems, experience; then the storage).
    void UpdateTextsContinously();
    void UpdateStorageContinously();
    void UpdateQuantity();
    void ChangeColorText(int current, int max);
    void CountUp(engine::Tween& tween, engine::Text* text, int saved, void (UIPlay::*write)(int));
    void WriteEnergy(int energy);
    void WriteGem(int gems);
    void WriteStorage(int count);
    void WriteExp(int exp, int need);
    void RefreshMapButton();
    void StopCounters();
    void StartAdsTimer();
    void StopAdsTimer();
    engine::Routine ShowAdsTimer();
    engine::Routine EnergyCountdown();
    void OnEarnEnergyReward();

    bool subscribed_ = false;
    bool newDayListening_ = false;
};

} // namespace game
