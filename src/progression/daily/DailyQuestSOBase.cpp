// The task kinds: counting their message, their unlock rules and today's requirement.
#include "progression/daily/DailyQuestSOBase.h"

#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "data/accessors/offers/DataWrapperIAP.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/DailyQuestState.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperItem.h"
#include "data/tables/ConfigWrapperLevel.h"
#include "data/tables/ConfigWrapperQuest.h"
#include "engine/io/PlayerPrefs.h"
#include "progression/daily/DailyQuestClock.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// Turns bus messages into progress on today's saved quests. Load subscribes a kind to its message
// type, its Handle filters what arrives and passes an amount to Progressing, which updates the
// entry and announces the step. Kinds hold no progress themselves: it is looked up by id in the
// saved list each time, so a kind whose quest is not on today's list changes nothing.
// GetRequirementCount supplies the target separately, and Unload must run before a kind goes away
// because the bus is given its raw pointer.
MessageManager* Bus() {
    return ManagerContainer::FindManager<MessageManager>();
}

int MaxFarmOfLevel() {
    const LevelData* row = ConfigWrapperLevel::GetLevelData(DataWrapperInfo::Level());
    return row != nullptr ? row->maxFarm : 0;
}

// An item handed back (a cancelled order's refund) is not earned.
bool IsRefund(const Message& message) {
    // The type is tested first, since the payload may only be read as the one belonging to that
    // message type.
    return message.type == ZelMessageType::OnReceiveItem &&
           message.Payload<ZelMessageType::OnReceiveItem>().isRemove;
}
} // namespace

DailyQuestSOBase::~DailyQuestSOBase() {
    Unload();
}

void DailyQuestSOBase::Load() {
    if (loaded_) return;
    MessageManager* bus = Bus();
    // Without a bus the kind stays marked as not loaded, so a later Load can still subscribe it.
    if (bus == nullptr) return;
    bus->AddSubscriber(messageType, this);
    loaded_ = true;
}

void DailyQuestSOBase::Unload() {
    if (!loaded_) return;
    loaded_ = false;
    // Removal uses the current messageType, so that field must not change while the kind is
    // loaded.
    if (MessageManager* bus = Bus()) bus->RemoveSubscriber(messageType, this);
}

// The pointer leads into the saved list itself. Use it at once and do not keep it, since a new
// draw replaces the entries.
DailyQuestElementState* DailyQuestSOBase::GetDailyQuestProgress(const std::string& questId) {
    for (DailyQuestElementState& entry : DataWrapperQuest::GetActiveDailyQuests())
        if (entry.id == questId) return &entry;
    return nullptr;
}

int DailyQuestSOBase::AmountOf(const Message& message) {
    return message.Amount().value_or(1);
}

void DailyQuestSOBase::Progressing(int progressing) {
    DailyQuestElementState* entry = GetDailyQuestProgress(id);
    if (entry == nullptr) return;
    // Progress is not capped at the requirement here; the row clamps it for its text. The entry is
    // updated before the message goes out, so listeners read the new total, while the message
    // carries only the step.
    entry->progress += progressing;
    if (MessageManager* bus = Bus())
        bus->SendMessage(Message::Of<ZelMessageType::OnProgressDailyQuest>({id, progressing}));
}

int DailyQuestSOBase::GetRequirementCount() const {
    // The value frozen at the draw keeps the target steady when the player levels up during the
    // day; the current value serves only when none is stored.
    if (id == FARM_QUEST) return engine::PlayerPrefs::GetInt("farm_start_day", MaxFarmOfLevel());
    if (id == LEVEL_QUEST) {
        const int level = engine::PlayerPrefs::GetInt("level_start_day", DataWrapperInfo::Level());
        // Grows slowly with the level and rounds up: level 1 needs 150, level 5 needs 264 (from
        // about 263.5) and level 10 needs 336.
        return static_cast<int>(std::ceil(150.0f * std::pow(static_cast<float>(level), 0.35f)));
    }
    if (id == ENERGY_QUEST)
        return 2 * engine::PlayerPrefs::GetInt("max_energy_start_day", DataWrapperInfo::MaxEnergy());
    const DailyQuestData* row = ConfigWrapperQuest::GetDailyQuestData(id);
    const int requirement = row != nullptr ? row->requirement : 0;
    // A first purchase made today does not count yet, so the target does not jump in the middle of
    // the day: a requirement of 3 stays 3 until the next UTC day and is then 6.
    if (groupId == PAYER_GROUP && DataWrapperIAP::HasBoughtIAP() &&
        !DailyQuestClock::SameUtcDay(PlayerPrefController::FirstIAPTimestamp(), TimeManager::UnixTimeNow()))
        return 2 * requirement;
    return requirement;
}

// ---- The kinds ----

void DailyQuestSOClassic::Handle(const Message& message) {
    if (message.type != messageType || IsRefund(message)) return;
    const std::string* named = message.LeadingId();
    // A message that names no id is ignored, not counted as a match.
    if (named != nullptr && *named == requirementId) Progressing(AmountOf(message));
}

bool DailyQuestSOClassic::IsUnlock() const {
    // The player must reach both the item's own unlock level and the kind's, and have completed
    // the unlock quest: with levels 8 and 6, level 7 is not enough.
    const int level = DataWrapperInfo::Level();
    return level >= ConfigWrapperItem::GetItemUnlockLevel(requirementId) && level >= unlockLevel &&
           DataWrapperQuest::IsQuestCompleted(unlockQuest);
}

void DailyQuestSOArrayID::Handle(const Message& message) {
    if (message.type != messageType || IsRefund(message)) return;
    const std::string* named = message.LeadingId();
    if (named != nullptr &&
        std::find(requirementIds.begin(), requirementIds.end(), *named) != requirementIds.end())
        Progressing(AmountOf(message));
}

bool DailyQuestSOArrayID::IsUnlock() const {
    return DataWrapperInfo::Level() >= unlockLevel;
}

void DailyQuestSONoID::Handle(const Message& message) {
    if (message.type != messageType || IsRefund(message)) return;
    // The amount is the message's leading number here, not the second value that AmountOf reads
    // for messages starting with an id.
    Progressing(message.LeadingNumber().value_or(1));
}

bool DailyQuestSONoID::IsUnlock() const {
    // For this quest the completion count alone decides; unlockLevel is not consulted.
    if (id == ONCE_QUEST) return DataWrapperQuest::GetDailyQuestCompleteCount(id) == 0;
    return DataWrapperInfo::Level() >= unlockLevel;
}

void DailyQuestSOPrefix::Handle(const Message& message) {
    if (message.type != messageType || IsRefund(message)) return;
    const std::string* named = message.LeadingId();
    // The match is at the start only: a prefix ab_ counts ab_1 but not cab_1.
    if (named != nullptr && named->starts_with(requirementPrefixId)) Progressing(AmountOf(message));
}

bool DailyQuestSOPrefix::IsUnlock() const {
    return DataWrapperInfo::Level() >= unlockLevel;
}

// The message is not inspected, so the subscription to messageType is the only filter.
void DailyQuestSOAds::Handle(const Message&) {
    Progressing(1);
}

bool DailyQuestSOAds::IsUnlock() const {
    const int yesterday = engine::PlayerPrefs::GetInt("ads_watched_yesterday", 0);
    // Both bounds are inclusive: 1 to 3 accepts 1 and 3 but refuses 0 and 4. A missing count reads
    // as 0, which only a minimum of 0 or less lets through.
    return !DataWrapperIAP::HasBoughtIAP() && minAdsYesterday <= yesterday && yesterday <= maxAdsYesterday;
}

} // namespace game
