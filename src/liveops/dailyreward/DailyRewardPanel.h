// The seven-day login reward's popup: seven day cells filled from the unlocked day and the claimed cells,
// the countdown to the event's end, a close that claims every claimable cell in order, the seventh day's
// animal put into placement, and a preview of that animal wandering on the island. Popup: one lazily made
// instance per scene, reached through Instance().
#pragma once

#include "data/records/sheets/DailyRewardConfig.h"
#include "engine/base/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Tween.h"
#include "engine/ui/canvas/Text.h"
#include "ui/framework/BasePopup.h"

#include <cstdint>
#include <vector>

namespace game {

class DailyRewardElement;

class DailyRewardPanel : public BasePopup<DailyRewardPanel> {
public:
    static constexpr int32_t CELLS = 7;
    static constexpr double SHOW_DELAY = 3;     // DelayShowPanel, real seconds
    static constexpr float ICON_SECONDS = 1.0f; // the animal's icon flight to the build button
    static constexpr int PLACE_RANGE = 15;      // cells around the screen's centre searched for room
    static constexpr int PREVIEW_RANGE = 10;    // cells around the preview point searched for room
    static constexpr float CAMERA_SECONDS = 1.0f;
    // The preview animal's search starts at the cell of this world point.
    static constexpr float PREVIEW_POINT_X = -17;
    static constexpr float PREVIEW_POINT_Y = -20;

    // Scene data, in order.
    std::vector<engine::WeakRef<DailyRewardElement>> elements;
    engine::WeakRef<engine::Text> countDownText;
    engine::WeakRef<engine::GameObject> popup; // the window that scales
    engine::WeakRef<engine::GameObject> background;
    engine::WeakRef<engine::GameObject> showInfo;
    int32_t countDog = 0;
    engine::WeakRef<engine::GameObject> dogSpawn;
    DailyRewardConfig data;

    void Initialize() override;
    void Awake() override;
    void OnDestroy() override;

    void Show();
    void OnClickClose();
    void AutoEarnReward();
    void DelayShowPanel();
    void OnClickInfo();
    void OnClickBack();
    // The seventh day's animal: its icon flies to the build button, the window closes, and the animal is
    // made and put into placement near the middle of the screen.
    void EarnAnimal();
    // Flying icons of a granted reward from its cell.
    void FlyReward(int32_t day, const std::string& id, int amount);

    // Cell i is unlocked and not claimed.
    static bool IsClaimable(int32_t day);
    static void DeleteKey();
    bool IsShown() const;
    bool IsCountingDown() const { return countDown_.IsRunning(); }

private:
    void InitPanel();
    engine::Routine CountDown();
    void SpawnForPlacement();
    void SpawnPreview();

    engine::RoutineHandle countDown_;
    engine::RoutineHandle delayShow_;
    engine::Event<bool>::Token pauseToken_ = 0;
    bool earningAnimal_ = false;
};

} // namespace game
