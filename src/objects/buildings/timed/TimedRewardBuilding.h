// What the four buildings whose whole function is a periodic reward share: the countdown panel with its
// price, the ready marker, the collect, the paid skip and the end of the wait, and the countdown task. The
// kinds decide when a tap collects, what the countdown shows at its ends and how a collect is counted.
#pragma once

#include "core/ids/Constants.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "objects/buildings/BuildingObject.h"

#include <cstdint>
#include <string>

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace game {

struct BuildingData;
struct BuildingState;

class TimedRewardBuilding : public BuildingObject {
public:
    // The island list reads these (building id + suffix) to tell a collectable building on another island.
    static constexpr const char* PREF_TIME_STAMP_COLLECT = "TimeStampCollect";
    static constexpr const char* PREF_UNLOCK = "Unlock";
    // A tap during the wait shows the countdown this long.
    static constexpr float COUNT_DOWN_PANEL_SECONDS = 3.0f;
    // The marker after a collect, and the panel after a skip, hide this much later.
    static constexpr float HIDE_DELAY = 0.1f;

    // Scene data.
    engine::WeakRef<engine::GameObject> energyCountDownPanel; // the countdown text and the gem button
    engine::WeakRef<engine::Text> textCountDown;
    engine::WeakRef<engine::Text> textGem;
    engine::WeakRef<engine::GameObject> buttonCollectEnergy; // the ready marker; the rewards fly from it
    engine::WeakRef<engine::GameObject> iconGem;
    engine::AudioClipPtr waitingClip;
    engine::AudioClipPtr collectClip;
    engine::AudioClipPtr finishGemClip;

    static std::string TimeStampCollectKey(const std::string& buildingId) {
        return buildingId + PREF_TIME_STAMP_COLLECT;
    }
    static std::string UnlockKey(const std::string& buildingId) { return buildingId + PREF_UNLOCK; }

    // The wait after a collect, in seconds.
    virtual int32_t Duration() const { return Constants::Value::ENERGY_BUILDING_COOLDOWN; }
    // L = the saved stamp + the wait - now; counting down while above 0.
    int32_t TimeLeft() const;
    bool IsCountingDown() const { return TimeLeft() > 0; }
    // Whether a collect may be taken now (the kind's rule; never during the wait).
    virtual bool CanCollect() const = 0;

    // The collect. The tap calls it and the scene may bind it to the ready marker; it does nothing while
    // the kind's rule refuses a collect, so a second press before the marker hides pays nothing.
    void OnClickHarvest();
    // The paid skip, bound to the gem button of the countdown panel.
    void OnClickComplete();
    // Ends the wait without payment.
    void ForceComplete();
    // Starts the countdown task (stopping one already running).
    void CountDownCollectEnergy();

protected:
    BuildingState* State() const;
    int Level() const;
    // The reward count of the building's current design row (0 without a row).
    int CurrentRewardCount() const;

    // A tap during the wait: the waiting sound loops again, the panel shows for COUNT_DOWN_PANEL_SECONDS.
    void ShowCountDownPanel();
    void SetMarker(bool shown);
    void HideCountDownPanel();
    void PlayOnSkin(const char* animation);

    // The kinds' parts of the shared steps.
    virtual void OnCountDownStarted() {}
    // The wait is over: by default only the panel hides.
    virtual void OnCountDownEnded() { HideCountDownPanel(); }
    // The design row whose reward a collect pays; a collect without one is refused (logged).
    virtual const BuildingData* RewardRow() const;
    // Around the read of the reward.
    virtual void BeforeRewardRead() {}
    virtual void AfterRewardRead() {}
    // The achievement counters and the harvest message, in the kind's order.
    virtual void CountCollect();
    // What the end of the wait shows at once.
    virtual void OnWaitEnded() {}

    // The counters of the trade and gift buildings: the message first, then the harvest counter, and the
    // building's build counter back to 0.
    void CountCollectAsUpgrade();

private:
    engine::Routine CountDown();
    engine::RoutineHandle countDown_;
};

} // namespace game
