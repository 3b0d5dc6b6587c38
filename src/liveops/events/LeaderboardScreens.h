// What the ranking-event manager asks of the screens that show its events, which stand above it: the HUD's
// event icons and the end-of-event reward popup. The icons' controller registers itself while it lives; the
// popup is made on first use, so the interface's content fills its lookups instead.
#pragma once

#include "core/utils/SeamSlot.h"
#include "data/records/saved/CountObject.h"
#include "engine/math/Vector3.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

class ILeaderboardIcons {
public:
    virtual ~ILeaderboardIcons() = default;

    // A new icon for an event that has just started.
    virtual void SpawnIcon(const std::string& triggerPoint) = 0;
    // Points scored: the event's icon refreshes its milestone dot and the points fly to it from the screen
    // point given (pixels, as the pointer reports them). False when no icon shows the event here.
    virtual bool ShowPoints(const std::string& triggerPoint, int points, engine::Vector3 screenPoint) = 0;
    // Hides every icon of the trigger point.
    virtual void CompleteEvent(const std::string& triggerPoint) = 0;

    static SeamSlot<ILeaderboardIcons>& Slot() { return slot_; }

private:
    // Constant-initialised, so it outlives every object that may withdraw from it at exit.
    static constinit inline SeamSlot<ILeaderboardIcons> slot_{};
};

// One page of the reward popup: the final rank and what the event paid for it and for its milestones.
struct LeaderboardRewardPage {
    int top = 0;
    std::vector<CountObject> topRewards;
    std::vector<CountObject> mileStoneRewards;
    std::string triggerPoint;
};

class ILeaderboardRewardPopup {
public:
    using Lookup = ILeaderboardRewardPopup* (*)();

    virtual ~ILeaderboardRewardPopup() = default;

    // Opens the page, or queues it behind the one shown; onClose runs once, at the popup's final close. The
    // rewards are already in the saved state: the popup only shows them.
    virtual void Show(const LeaderboardRewardPage& page, std::function<void()> onClose) = 0;
    virtual void Hide() = 0;

    // The live popup, made on first use; none while no lookup is filled or the scene has no popup layer.
    static ILeaderboardRewardPopup* Find() { return instance_ ? instance_() : nullptr; }
    // The live popup without making one.
    static ILeaderboardRewardPopup* FindExisting() { return existing_ ? existing_() : nullptr; }
    static void Fill(Lookup instance, Lookup existing) {
        instance_ = instance;
        existing_ = existing;
    }
    static void Clear() {
        instance_ = nullptr;
        existing_ = nullptr;
    }

private:
    static inline Lookup instance_ = nullptr;
    static inline Lookup existing_ = nullptr;
};

} // namespace game
