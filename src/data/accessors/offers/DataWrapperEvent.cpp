// The ranking-event accessor.
#include "data/accessors/offers/DataWrapperEvent.h"

#include "data/records/saved/GameData.h"

#include <algorithm>

namespace game {

// Keeps the running ranking events and the trigger points of finished ones in the game record. An
// event enters through StartEvent, has milestones claimed while active, and moves to the finished
// list in CompleteEvent.
GameData& DataWrapperEvent::Data() {
    return RecordOf(Instance(), "DataWrapperEvent");
}

EventState* DataWrapperEvent::GetEventState(const std::string& triggerPoint) {
    auto& list = Data().activeEvents;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const EventState& e) { return e.triggerPoint == triggerPoint; });
    return it != list.end() ? &*it : nullptr;
}

// Duplicates are not filtered: a second start adds a second entry, and GetEventState finds the
// first.
void DataWrapperEvent::StartEvent(const EventState& eventState) {
    Data().activeEvents.push_back(eventState);
}

std::vector<EventState>& DataWrapperEvent::GetActiveEvents() {
    return Data().activeEvents;
}

void DataWrapperEvent::CompleteEvent(const std::string& triggerPoint) {
    GameData& data = Data();
    std::erase_if(data.activeEvents, [&](const EventState& e) { return e.triggerPoint == triggerPoint; });
    // Recorded even when no active event matched.
    data.finishedEventTriggerPoints.push_back(triggerPoint);
}

bool DataWrapperEvent::IsEventCompleted(const std::string& triggerPoint) {
    const auto& list = Data().finishedEventTriggerPoints;
    return std::find(list.begin(), list.end(), triggerPoint) != list.end();
}

// A score equal to the milestone is enough. An entry that already holds the index is passed over
// for the next with the same trigger point, and one call claims at most once.
void DataWrapperEvent::ClaimEventMileStone(const std::string& triggerPoint, int mileStoneScore, int index) {
    for (EventState& event : Data().activeEvents) {
        if (event.triggerPoint != triggerPoint || event.score < mileStoneScore) continue;
        auto& claimed = event.rewardsClaimed;
        if (std::find(claimed.begin(), claimed.end(), index) != claimed.end()) continue;
        claimed.push_back(index);
        return;
    }
}

} // namespace game
