// The daily quests from player level 5 on: five quests drawn per UTC day from the catalogue of task kinds,
// drawn again at each UTC midnight, with the kinds of unclaimed quests listening on the bus. One of the
// persistent managers of the container, reached with ManagerContainer::FindManager.
#pragma once

#include "core/container/GameManager.h"
#include "core/container/IMessageHandle.h"
#include "data/records/sheets/DailyQuestData.h"
#include "engine/scene/Routine.h"
#include "progression/daily/DailyQuestCatalogue.h"

#include <map>
#include <memory>
#include <string>

namespace game {

struct DailyQuestElementState;
struct DailyQuestState;

class DailyQuestController : public GameManager, public IMessageHandle {
public:
    static constexpr int UNLOCK_LEVEL = 5;
    static constexpr int QUESTS_PER_DAY = 5;
    static constexpr int DRAW_GROUPS = 4; // groups 1 to 4 give one quest each; group 5 the first
    static constexpr int FIRST_GROUP = 5;
    static constexpr double CLOCK_POLL_SECONDS = 0.1;

    enum class Phase { WaitingForClock, WaitingForLevel, Running };

    // The catalogue, in its order; the shipped one when nothing was set before Initialize.
    DailyQuestKinds dailyQuestsSO;
    std::map<std::string, std::shared_ptr<DailyQuestSOBase>> dailyQuestDict;

    // Returns at once; the rest waits for the clock on the container's surviving holder.
    void Initialize() override;
    std::type_index GetManagerType() const override { return typeid(DailyQuestController); }
    void Handle(const Message& message) override;

    DailyQuestSOBase* GetDailyQuestSO(const std::string& id) const;
    static const DailyQuestData* GetDailyQuestData(const std::string& id);
    static DailyQuestElementState* GetDailyQuestProgress(const std::string& id);

    // The draw: five new quests for today, the day's frozen values in the preferences, every kind unloaded.
    // Not saved by itself; the next save carries it.
    void ResetDailyQuest();
    // Loads the kind of every unclaimed quest of today.
    void InitQuests();

    Phase phase() const { return phase_; }
    // The clock has been set (the start-up wait is over).
    bool hasClock() const { return phase_ != Phase::WaitingForClock; }
    // New days heard this run.
    int newDays() const { return newDays_; }

private:
    static engine::Routine WaitForClock(std::weak_ptr<char> alive, DailyQuestController* self);
    static DailyQuestState& State();
    // Empties today's list when one of its ids names no kind (a kind removed from the catalogue).
    void DropStaleQuests();
    bool NeedsDraw() const;
    void WaitForLevel();
    // Running from now on: no more level-up listening, and the new-day listener, added once per run.
    void EnterRunning();
    void OnNewDay();
    void SubscribeLevelUp();
    void UnsubscribeLevelUp();
    void UnloadAll();

    Phase phase_ = Phase::WaitingForClock;
    bool levelUpSubscribed_ = false;
    bool replaceSubscribed_ = false;
    bool newDayListening_ = false;
    int newDays_ = 0;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

} // namespace game
