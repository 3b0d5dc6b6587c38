// The crop cutter: opened with a ripe plot's bubble, it offers the cutter button; pulled off the button
// with the finger still down, the cutter follows the finger and harvests every ripe plot it passes over,
// until the finger lifts.
#pragma once

#include "engine/scene/WeakRef.h"
#include "ui/framework/BasePopup.h"

namespace engine {
class GameObject;
}

namespace game {

class Farm;

class HarvestCropUI : public BasePopup<HarvestCropUI> {
public:
    // Template data.
    engine::WeakRef<engine::GameObject> popupCutter; // the cutter button panel
    engine::WeakRef<engine::GameObject> propCutter;  // the cutter following the finger
    engine::WeakRef<engine::GameObject> guidePanel;
    engine::WeakRef<engine::GameObject> select;

    // While the cutter follows the finger (of the live instance; false without one).
    static bool IsHarvesting();

    void Show();
    void OnClickClose();
    // Bound to the cutter button's pointer-exit event.
    void OnPointerExitCutter();

    void Update() override;
    void OnDisable() override;

private:
    bool PointerOverCutterButton();
    void Hide();

    engine::WeakRef<Farm> lastPlotUnderFinger_;
};

} // namespace game
