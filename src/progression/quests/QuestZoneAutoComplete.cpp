// The quest zone reached at start, and the report both quest zones make.
#include "progression/quests/QuestZoneAutoComplete.h"

#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/AchievementState.h"
#include "data/save/DataController.h"
#include "data/tables/ConfigWrapperQuest.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"

namespace game {

// Reports a reached quest zone in a fixed order: bus message, saved counter, the caller's extra
// step, then the save, so that what the step changes is there to be saved. Start makes this report
// for its own quest, with no extra step.
void QuestZoneAutoComplete::ReportZone(const QuestData& row, const std::function<void()>& between) {
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<ZelMessageType::OnReachQuestZone>({.id = row.id}));
    // Set rather than incremented, so a repeated report leaves the count at 1. With no requirement
    // or no counter, the message and the save still happen.
    if (!row.requirement.empty())
        if (AchievementState* counter =
                DataWrapperQuest::GetAchievement(AchievementType::ReachZone, row.requirement.front().id))
            counter->count = 1;
    if (between) between();
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}

void QuestZoneAutoComplete::Start() {
    // Checked before the sheet row, so a completed quest's zone switches off even when its row is
    // gone.
    if (DataWrapperQuest::IsQuestCompleted(questId)) {
        gameObject()->SetActive(false);
        return;
    }
    const QuestData* row = ConfigWrapperQuest::GetQuestData(questId);
    if (row == nullptr) {
        engine::Log::Error("QuestZoneAutoComplete on " + gameObject()->name() + ": quest '" + questId +
                           "' has no sheet row; the zone reports nothing");
        return;
    }
    ReportZone(*row, {});
}

} // namespace game
