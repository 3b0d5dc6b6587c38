// Ranking events in saved state: the running ones by trigger point, the finished trigger points, claimed
// milestones.
#pragma once

#include "data/accessors/BaseDataWrapper.h"

#include <string>
#include <vector>

namespace game {

struct EventState;

class DataWrapperEvent : public DataWrapperInstance<DataWrapperEvent> {
public:
    std::string Name() const override { return "DataWrapperEvent"; }

    // The first running event of the trigger point; none when none runs. Valid until the list changes.
    static EventState* GetEventState(const std::string& triggerPoint);
    // No check for an event of the trigger point already running.
    static void StartEvent(const EventState& eventState);
    static std::vector<EventState>& GetActiveEvents();
    // Every running event of the trigger point ends; the trigger point is finished.
    static void CompleteEvent(const std::string& triggerPoint);
    static bool IsEventCompleted(const std::string& triggerPoint);
    // Records milestone `index` on the first running event of the trigger point whose score reaches
    // `mileStoneScore` and that has not claimed it yet.
    static void ClaimEventMileStone(const std::string& triggerPoint, int mileStoneScore, int index);

private:
    static GameData& Data();
};

} // namespace game
