// The seven-day login reward's HUD button and its days: the event starts when the configured quest is
// completed, one more day cell unlocks per new UTC date seen, claims are granted here, and the event ends
// after seven claims or when its window has passed. The button and the start-up day count run on island 1
// only. Component of the HUD's top bar.
#pragma once

#include "core/container/IMessageHandle.h"
#include "data/records/sheets/DailyRewardConfig.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Text.h"

#include <cstdint>
#include <optional>

namespace game {

class DailyRewardController : public engine::Component, public IMessageHandle {
public:
    static constexpr const char* START_PREF = "start_daily_reward";
    static constexpr const char* STAMP_PREF = "timeStamp_daily_reward";
    static constexpr const char* DAY_PREF = "day_can_get";
    static constexpr const char* COMPLETE_PREF = "complete_daily_reward";
    static constexpr const char* SOURCE = "daily_reward";
    static constexpr const char* SUB_SOURCE = "Ingame";
    static constexpr const char* ANIMAL = "a_04";
    static constexpr int32_t HOME_ISLAND = 1;
    static constexpr int32_t DAYS = 7;
    static constexpr double POPUP_DELAY = 1; // real seconds before the start-up popup looks for its holder
    static constexpr double HIDE_DELAY = 3;  // real seconds from the window's end to the event's end
    static constexpr double UNSUBSCRIBE_DELAY = 1; // real seconds the quest watch outlives the start

    // Scene data.
    engine::WeakRef<engine::GameObject> btnDailyReward;
    engine::WeakRef<engine::GameObject> iconStatus; // the red dot
    engine::WeakRef<engine::Text> countDownText;

    // The setting, read when the first controller is made.
    static inline DailyRewardConfig Data;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Handle(const Message& message) override;

    void CheckShowBtn();
    void ShowButton();
    void HideButton();
    void OnClickBtnDailyReward();
    void RefreshDot();

    // The new-day handler.
    void OnNewDay();
    // Whether the setting can run the event: a window and a reward for every cell (logged when not).
    static bool HasUsableData();
    // A stored stamp counted from 2000-01-01 moved to 1970.
    static int32_t Rebased(int32_t stamp);
    static bool IsRunning();
    bool IsCountingDown() const { return countDown_.IsRunning(); }

private:
    void Subscribe();
    void Unsubscribe(bool completions, bool claims);
    void StartEvent(bool popupNow);
    void StartCountDown();
    engine::Routine CountDown();
    engine::Routine DelayShowPopup();
    void Grant(int32_t day);

    engine::RoutineHandle countDown_;
    engine::RoutineHandle popupDelay_;
    engine::RoutineHandle hideDelay_;
    bool watchesCompletions_ = false;
    bool watchesClaims_ = false;
    bool newDayHooked_ = false;
};

} // namespace game
