// The map scene's heads-up display: the counters that flying reward icons land on, its group alphas, and
// the shortfall and menu paths that the rest of the game opens through it.
#pragma once

#include "core/container/SceneService.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "ui/framework/seams/IHudCounters.h"
#include "ui/framework/seams/IShortfallPaths.h"

namespace game {

// It fills the seams of its two offers while it lives: the shortfall paths for the map objects and the
// counters for the flying icons.
class UIPlay : public SceneService<UIPlay>, public IShortfallPaths, public IHudCounters {
public:
    static constexpr double BOTTOM_FADE_SECONDS = 0.25;
    // The building foods fly to on the home island.
    static constexpr const char* DINING_TABLE = "b_10";
    static constexpr const char* NOTI_ENERGY_PREF = "noti_energy";

    // Scene data. Targets of flying icons.
    engine::WeakRef<engine::GameObject> bag; // the default target
    engine::WeakRef<engine::GameObject> gemIcon;
    engine::WeakRef<engine::GameObject> energyIcon;
    engine::WeakRef<engine::GameObject> expIcon;
    engine::WeakRef<engine::GameObject> btnMap;
    engine::WeakRef<engine::GameObject> buildIcon; // decorations, bombs and coins
    // Group alphas: the whole HUD, its top bar, its bottom bar.
    engine::WeakRef<engine::CanvasGroup> canvasGroup;
    engine::WeakRef<engine::CanvasGroup> panelTop;
    engine::WeakRef<engine::CanvasGroup> panelBot;
    // The red dot on the add-energy button.
    engine::WeakRef<engine::GameObject> notiEnergy;

    // The whole HUD at once, without a fade and without changing whether its controls take taps.
    void Show();
    void Hide();
    // Fades the bottom bar in or out over BOTTOM_FADE_SECONDS, stopping a fade already running.
    void ShowBottomUI();
    void HideBottomUI();

    // Every gem shortfall of the game goes through here.
    void OnClickAddGem() override;
    // Every energy shortfall: the build menu's energy tab.
    void OnClickAddEnergy() override;
    // The build menu on its first tab.
    void OnClickBuildingIcon();
    // The storage popup.
    void OnClickStorageIcon();

    engine::GameObject* CounterIcon(HudCounter counter) const override;
    engine::GameObject* DiningTable() const override;

    void OnDestroy() override;

protected:
    void OnRegistration() override;

private:
    template <class I> static I* LiveAs() { return Instance(); }
};

} // namespace game
