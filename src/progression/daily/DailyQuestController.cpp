// The daily-quest manager: start-up behind the clock and level 5, the draw and the listeners.
#include "progression/daily/DailyQuestController.h"

#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/MessageManager.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/DailyQuestState.h"
#include "data/tables/ConfigWrapperLevel.h"
#include "data/tables/ConfigWrapperQuest.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/PlayerPrefs.h"
#include "progression/daily/DailyQuestClock.h"

#include <array>
#include <vector>

namespace game {

namespace {
// Draws the day's quests and keeps the listeners of the unclaimed ones loaded. Initialize starts a
// routine that waits for the clock; the phase then becomes WaitingForLevel or Running, and
// level-ups, new days and replaced save data act according to it. A draw goes through
// ResetDailyQuest, which unloads the old listeners and fills activeQuests, and InitQuests must
// follow to load the new ones. Only ids and progress live in the saved state; the kinds themselves
// come from the catalogue through dailyQuestDict.
MessageManager* Bus() {
    return ManagerContainer::FindManager<MessageManager>();
}

// The list must not be empty, as there would be no element to return; append tests this before
// calling.
template <class List> auto& Draw(const List& list) {
    return list[static_cast<std::size_t>(
        engine::Random::Instance().Range(0, static_cast<int32_t>(list.size())))];
}
} // namespace

DailyQuestState& DailyQuestController::State() {
    return DataWrapperQuest::GetDailyQuestState();
}

void DailyQuestController::Initialize() {
    if (dailyQuestsSO.empty()) dailyQuestsSO = DailyQuestCatalogue::LoadShipped();
    if (MessageManager* bus = Bus(); bus != nullptr && !replaceSubscribed_) {
        bus->AddSubscriber(ZelMessageType::OnReplaceData, this);
        replaceSubscribed_ = true;
    }
    // Rebuilt from scratch so that a repeated Initialize leaves no old entries.
    dailyQuestDict.clear();
    for (const auto& kind : dailyQuestsSO)
        dailyQuestDict.emplace(kind->id, kind);
    // Needs the finished dictionary: against an empty one every saved quest would look stale and
    // be thrown away.
    DropStaleQuests();
    phase_ = Phase::WaitingForClock;
    ManagerExtension::StartCoroutine(this, WaitForClock(alive_, this), false);
}

// `alive` expires with the manager: the routine and the listener then end without touching it.
engine::Routine DailyQuestController::WaitForClock(std::weak_ptr<char> alive, DailyQuestController* self) {
    while (!TimeManager::HasInit())
        co_await engine::WaitSecondsRealtime{CLOCK_POLL_SECONDS};
    // The lifetime test comes first because self may be dangling once it fails. The phase test
    // lets one routine through if Initialize ran twice: the first one changes the phase and the
    // second ends here.
    if (alive.expired() || self->phase_ != Phase::WaitingForClock) co_return;
    if (DataWrapperInfo::Level() < UNLOCK_LEVEL) {
        self->WaitForLevel();
        co_return;
    }
    // A restart on the same UTC day keeps the saved quests and their progress, and only loads
    // their listeners.
    if (self->NeedsDraw()) self->ResetDailyQuest();
    self->InitQuests();
    self->EnterRunning();
}

void DailyQuestController::DropStaleQuests() {
    auto& active = State().activeQuests;
    for (const DailyQuestElementState& entry : active) {
        if (dailyQuestDict.contains(entry.id)) continue;
        engine::Log::Warning("daily quest " + entry.id +
                             " is no longer offered: today's quests are drawn again");
        // One stale quest discards the whole set, and the empty list is what makes NeedsDraw ask
        // for a new draw. The clear also invalidates the loop's reference, so the method has to
        // return at once.
        active.clear();
        return;
    }
}

bool DailyQuestController::NeedsDraw() const {
    const DailyQuestState& state = State();
    // Any other UTC day counts, not a span of 24 hours: quests drawn at 23:59 are replaced at
    // 00:01.
    return state.activeQuests.empty() ||
           !DailyQuestClock::SameUtcDay(TimeManager::UnixTimeNow(), state.timeStampInit);
}

void DailyQuestController::WaitForLevel() {
    phase_ = Phase::WaitingForLevel;
    SubscribeLevelUp();
}

void DailyQuestController::EnterRunning() {
    phase_ = Phase::Running;
    UnsubscribeLevelUp();
    // The method is entered again after replaced save data; a second new-day listener would draw
    // twice at one midnight.
    if (newDayListening_) return;
    newDayListening_ = true;
    std::weak_ptr<char> alive = alive_;
    TimeManager::SubscribeNewDayEvent(
        [alive, this] {
            if (!alive.expired()) OnNewDay();
        },
        alive);
}

void DailyQuestController::OnNewDay() {
    // Counted ahead of the phase test, so days that pass while waiting for the level are included.
    ++newDays_;
    // A cloud copy below level 5 took the game back to waiting: the level-up draws then.
    if (phase_ != Phase::Running) return;
    ResetDailyQuest();
    InitQuests();
}

void DailyQuestController::Handle(const Message& message) {
    if (message.type == ZelMessageType::OnLevelUp) {
        // The phase test keeps a level-up in normal play from replacing quests already drawn for
        // the day.
        if (phase_ != Phase::WaitingForLevel || DataWrapperInfo::Level() < UNLOCK_LEVEL) return;
        ResetDailyQuest();
        InitQuests();
        EnterRunning();
        return;
    }
    if (message.type != ZelMessageType::OnReplaceData) return;
    // The kinds listened for the replaced record; the copy's own quests are loaded below.
    UnloadAll();
    DropStaleQuests();
    // Before the clock is set the start-up goes on with the copy as it finds it.
    if (phase_ == Phase::WaitingForClock) return;
    if (DataWrapperInfo::Level() < UNLOCK_LEVEL) {
        WaitForLevel();
    } else {
        if (NeedsDraw()) ResetDailyQuest();
        EnterRunning();
    }
    // Runs for both branches, so unclaimed quests that came with the copy are loaded even while
    // the level is awaited.
    InitQuests();
}

DailyQuestSOBase* DailyQuestController::GetDailyQuestSO(const std::string& id) const {
    const auto found = dailyQuestDict.find(id);
    return found != dailyQuestDict.end() ? found->second.get() : nullptr;
}

const DailyQuestData* DailyQuestController::GetDailyQuestData(const std::string& id) {
    return ConfigWrapperQuest::GetDailyQuestData(id);
}

DailyQuestElementState* DailyQuestController::GetDailyQuestProgress(const std::string& id) {
    return DailyQuestSOBase::GetDailyQuestProgress(id);
}

void DailyQuestController::ResetDailyQuest() {
    DailyQuestState& state = State();
    state.hasReceiveReward = false;
    state.timeStampInit = TimeManager::UnixTimeNow();

    using engine::PlayerPrefs;
    // Today's count has to be carried over before it is set to zero. These values are written
    // ahead of the draw, so an unlock test that reads them sees the new day.
    PlayerPrefs::SetInt("ads_watched_yesterday", PlayerPrefs::GetInt("ads_watched_today", 0));
    PlayerPrefs::SetInt("ads_watched_today", 0);
    const LevelData* level = ConfigWrapperLevel::GetLevelData(DataWrapperInfo::Level());
    // A level without a row stores 0 rather than leaving yesterday's value in place.
    PlayerPrefs::SetInt("farm_start_day", level != nullptr ? level->maxFarm : 0);
    PlayerPrefs::SetInt("max_energy_start_day", DataWrapperInfo::MaxEnergy());
    PlayerPrefs::SetInt("level_start_day", DataWrapperInfo::Level());

    // Goes through the whole catalogue, not just the active ids, so no kind from the previous set
    // keeps listening.
    UnloadAll();
    state.activeQuests.clear();

    // Candidates by group, index 0 unused; catalogue order within a group.
    std::array<std::vector<DailyQuestSOBase*>, FIRST_GROUP + 1> groups;
    for (const auto& kind : dailyQuestsSO) {
        // The bounds keep the index inside the array, and a kind with any other group number is
        // left out of the draw.
        if (kind->groupId < 1 || kind->groupId > FIRST_GROUP) continue;
        if (!kind->IsUnlock()) continue;
        // A quest without its sheet row could be neither shown nor claimed, and would hold back the box.
        if (GetDailyQuestData(kind->id) == nullptr) {
            engine::Log::Error("daily quest " + kind->id + " has no row in \"ConfigDailyQuests\"; not drawn");
            continue;
        }
        groups[static_cast<std::size_t>(kind->groupId)].push_back(kind.get());
    }
    auto append = [&state](int group, const std::vector<DailyQuestSOBase*>& candidates) {
        if (candidates.empty()) {
            // The catalogue is authored so that this cannot happen from level 5 on.
            engine::Log::Error("daily quests: no unlocked kind in group " + std::to_string(group));
            return;
        }
        state.activeQuests.emplace_back(Draw(candidates)->id);
    };
    // This group may be empty without an error, since the extra pick below makes up for it; when
    // it has candidates, its quest stands first in the list.
    if (!groups[FIRST_GROUP].empty()) append(FIRST_GROUP, groups[FIRST_GROUP]);
    for (int group = 1; group <= DRAW_GROUPS; ++group)
        append(group, groups[static_cast<std::size_t>(group)]);
    // Without group 5's pick a fifth comes from a random group, the kind drawn there already included.
    if (static_cast<int>(state.activeQuests.size()) < QUESTS_PER_DAY) {
        // The end value is one past the last group because the range excludes it. There is a
        // single extra pick, so a day with several empty groups stays short.
        const int group = engine::Random::Instance().Range(1, DRAW_GROUPS + 1);
        append(group, groups[static_cast<std::size_t>(group)]);
    }
}

void DailyQuestController::InitQuests() {
    for (const DailyQuestElementState& entry : State().activeQuests) {
        // Claimed quests get no listeners, so they gather no more progress through their kind.
        if (entry.hasReceiveReward) continue;
        if (DailyQuestSOBase* kind = GetDailyQuestSO(entry.id)) kind->Load();
    }
}

void DailyQuestController::UnloadAll() {
    for (const auto& kind : dailyQuestsSO)
        kind->Unload();
}

void DailyQuestController::SubscribeLevelUp() {
    // The flag makes repeated calls harmless, and it is set only once a bus has taken the
    // subscription.
    if (levelUpSubscribed_) return;
    if (MessageManager* bus = Bus()) {
        bus->AddSubscriber(ZelMessageType::OnLevelUp, this);
        levelUpSubscribed_ = true;
    }
}

void DailyQuestController::UnsubscribeLevelUp() {
    if (!levelUpSubscribed_) return;
    levelUpSubscribed_ = false;
    if (MessageManager* bus = Bus()) bus->RemoveSubscriber(ZelMessageType::OnLevelUp, this);
}

} // namespace game
