// The timed-reward buildings' shared steps: countdown panel, countdown task, collect, skip, end of the wait.
#include "objects/buildings/timed/TimedRewardBuilding.h"

#include "core/audio/AudioManager.h"
#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/MessageManager.h"
#include "core/pool/AnimatorSkeletonController.h"
#include "core/text/GameUtils.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/AchievementState.h"
#include "data/records/saved/BuildingState.h"
#include "data/records/sheets/BuildingData.h"
#include "data/save/DataController.h"
#include "engine/base/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/world2d/Camera.h"
#include "objects/buildings/TimedCollect.h"
#include "ui/framework/ItemProp.h"
#include "world/camera/CameraController.h"

namespace game {

namespace {
// May be null, so callers test it before playing anything.
AudioManager* Audio() {
    return ManagerContainer::FindManager<AudioManager>();
}

void Save() {
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}

void SendMined(const std::string& id) {
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<ZelMessageType::OnMiningResource>({id}));
}

// Only a counter that already exists is raised; without one the collect goes uncounted here.
void CountMined(const std::string& id) {
    if (AchievementState* counter = DataWrapperQuest::GetAchievement(AchievementType::MiningResource, id))
        counter->count += 1;
}
} // namespace

// ---- State ----------------------------------------------------------------------------------------

BuildingState* TimedRewardBuilding::State() const {
    // Looked up at each use: the island's building list may have grown since the last one.
    return DataWrapperBuilding::GetBuildingState(id);
}

int TimedRewardBuilding::Level() const {
    return DataWrapperBuilding::GetBuildingLevel(id);
}

// A building without a saved record is treated as having stamp 0, the same value that LevelUp
// overrides and ForceComplete write to end a wait.
int32_t TimedRewardBuilding::TimeLeft() const {
    const BuildingState* state = State();
    return TimedCollect::TimeLeft(state != nullptr ? state->timeStampCollect : 0, Duration());
}

// Reads the row of the current level, not RewardRow, which subclasses may pin to a fixed level. A
// missing row gives 0, which makes PeriodicRewardBuilding treat the building as not paying.
int TimedRewardBuilding::CurrentRewardCount() const {
    const BuildingData* row = DataWrapperBuilding::GetCurrentBuildingData(id);
    return row != nullptr ? row->reward.count : 0;
}

// The default follows the current level; EnergyTradeBuilding and GiftBuilding override it because
// a collect lowers their level.
const BuildingData* TimedRewardBuilding::RewardRow() const {
    return DataWrapperBuilding::GetCurrentBuildingData(id);
}

// ---- Panel and marker -----------------------------------------------------------------------------

void TimedRewardBuilding::SetMarker(bool shown) {
    if (engine::GameObject* marker = buttonCollectEnergy.Get()) marker->SetActive(shown);
}

void TimedRewardBuilding::HideCountDownPanel() {
    if (engine::GameObject* panel = energyCountDownPanel.Get()) panel->SetActive(false);
}

void TimedRewardBuilding::PlayOnSkin(const char* animation) {
    if (AnimatorSkeletonController* skin = CurrentSkeleton()) skin->PlayAnimation(animation);
}

void TimedRewardBuilding::ShowCountDownPanel() {
    // The clip is started before the test for an open panel, so a tap while the panel shows plays
    // it again but adds no second hide timer.
    if (waitingClip)
        if (AudioManager* audio = Audio()) audio->PlaySfx(waitingClip, true);
    engine::GameObject* panel = energyCountDownPanel.Get();
    if (panel == nullptr || panel->activeSelf()) return;
    // Its texts follow the countdown task, which refreshes them every second whether it shows or not.
    panel->SetActive(true);
    // The building may be gone when the delayed call runs, so the call holds a weak reference and
    // checks it instead of keeping a plain pointer.
    engine::WeakRef<TimedRewardBuilding> self(this);
    ManagerExtension::DelayInvoke(
        this,
        [self] {
            TimedRewardBuilding* building = self.Get();
            if (building == nullptr) return;
            building->HideCountDownPanel();
            if (building->waitingClip)
                if (AudioManager* audio = Audio()) audio->StopSfx(building->waitingClip);
        },
        COUNT_DOWN_PANEL_SECONDS);
}

// ---- Countdown ------------------------------------------------------------------------------------

void TimedRewardBuilding::CountDownCollectEnergy() {
    // One countdown per building: a restore after a level-up replaces the running one.
    countDown_.Stop();
    // The handle is kept so that the next start can stop this task.
    countDown_ = StartCoroutine(CountDown());
}

// The time left is worked out anew from the saved stamp on each pass rather than counted down, so
// late wake-ups do not add up. With nothing left at the start, the loop is skipped and the started
// and ended hooks run one after the other.
engine::Routine TimedRewardBuilding::CountDown() {
    int32_t left = TimeLeft();
    OnCountDownStarted();
    while (left > 0) {
        TimedCollect::Refresh(left, iconGem.Get(), textGem.Get(), textCountDown.Get());
        left = TimeLeft();
        // Real time: the countdown follows the clock, not a slowed or paused game.
        co_await engine::WaitSecondsRealtime{1.0};
    }
    OnCountDownEnded();
}

// ---- Collect --------------------------------------------------------------------------------------

void TimedRewardBuilding::OnClickHarvest() {
    // The marker stays up for HIDE_DELAY after a collect, so a second tap can still arrive; the
    // stamp written by the first one makes CanCollect refuse it.
    if (!CanCollect()) return;
    const BuildingData* row = RewardRow();
    // Tested before anything is written, so a missing row neither starts a wait nor changes the
    // level.
    if (row == nullptr) {
        engine::Log::Error("timed reward \"" + id +
                           "\": no design row to read its reward from; nothing collected");
        return;
    }
    // One clock reading serves both the saved record and the preference, so the two stamps cannot
    // differ by a second.
    const int32_t now = TimeManager::UnixTimeNow();
    if (BuildingState* state = State()) state->timeStampCollect = now;
    engine::PlayerPrefs::SetInt(TimeStampCollectKey(id), now);
    engine::PlayerPrefs::SetInt(UnlockKey(id), 1);

    // Hook for changes due before the reward is read: EnergyTradeBuilding drops to level 0 and
    // HarvestBuilding puts on its waiting skin. The row was fetched above, so the level change
    // does not swap it for another.
    BeforeRewardRead();
    // A copy, so the steps below use the same id and count whatever the hooks do to the building's
    // level.
    const CountObject reward = row->reward;
    AfterRewardRead();

    GameUtils::LogCurrencyEarn(reward.id, id, reward.count, "Ingame");
    // Keeps its default value when there is no marker or no camera; the reward is still granted.
    engine::Vector2 from;
    if (engine::GameObject* marker = buttonCollectEnergy.Get())
        if (CameraController* camera = CameraController::Instance())
            from = camera->WorldToOverlay(marker->transform().position()).XY();
    ItemProp::Spawn(reward.id, reward.count, from, true);
    DataWrapperItem::AddItem(reward.id, reward.count);
    CountCollect();
    // Saved only after the stamp, level, item and counters have changed, so that one save covers
    // the whole collect.
    Save();

    engine::WeakRef<TimedRewardBuilding> self(this);
    ManagerExtension::DelayInvoke(
        this,
        [self] {
            if (TimedRewardBuilding* building = self.Get()) building->SetMarker(false);
        },
        HIDE_DELAY);
    if (collectClip)
        if (AudioManager* audio = Audio()) audio->PlayOneShot(collectClip);
    // Comes after the stamp was written, so the task starts from the full wait and replaces any
    // countdown still running.
    CountDownCollectEnergy();
}

void TimedRewardBuilding::CountCollect() {
    CountMined(id);
    SendMined(id);
}

// For buildings that must be raised again after each collect: besides counting the collect, it
// sets the building's BuildHouse counter back to 0.
void TimedRewardBuilding::CountCollectAsUpgrade() {
    SendMined(id);
    CountMined(id);
    if (AchievementState* built = DataWrapperQuest::GetAchievement(AchievementType::BuildHouse, id))
        built->count = 0;
}

// ---- Skip and end of the wait ---------------------------------------------------------------------

void TimedRewardBuilding::OnClickComplete() {
    // Only a lack of gems stops the skip; every other payment result goes on to end the wait.
    if (TimedCollect::PaySkip(TimeLeft(), "reduce_time_" + id) == TimedCollect::SkipPayment::NotEnoughGems)
        return;
    ForceComplete();
}

// Ends the wait without asking for payment or checking the time left, so a caller that charges for
// it must do so first, as OnClickComplete does.
void TimedRewardBuilding::ForceComplete() {
    engine::WeakRef<TimedRewardBuilding> self(this);
    ManagerExtension::DelayInvoke(
        this,
        [self] {
            if (TimedRewardBuilding* building = self.Get()) building->HideCountDownPanel();
        },
        HIDE_DELAY);
    // The countdown task is stopped on the next line and never reaches OnCountDownEnded, so this
    // hook has to show the ready state in its place.
    OnWaitEnded();
    StopAllCoroutines();
    if (finishGemClip)
        if (AudioManager* audio = Audio()) audio->PlayOneShot(finishGemClip);
    // The record and the preference are both reset before the save; a stamp left in place would
    // let the next restore resume the skipped wait.
    if (BuildingState* state = State()) state->timeStampCollect = 0;
    engine::PlayerPrefs::SetInt(TimeStampCollectKey(id), 0);
    Save();
}

} // namespace game
