// The ranking board of one running event: the ranked players with their band rewards, the player's pinned
// row when the list does not show it, the score bar with its milestone markers and their claims, and the
// countdown to the event's end. Popup: one lazily made instance per scene, reached through Instance().
#pragma once

#include "core/pool/ObjectPool.h"
#include "data/records/saved/CountObject.h"
#include "data/records/saved/EventState.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Text.h"
#include "liveops/events/EventController.h"
#include "liveops/events/LeaderboardController.h"
#include "ui/framework/BasePopup.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class ScrollRect;
class Slider;
} // namespace engine

namespace game {

class LeaderboardElement;
class LeaderboardRewardMilestone;

class LeaderboardPanel : public BasePopup<LeaderboardPanel> {
public:
    using EventData = Pelk::Event::EventController::EventData;
    using UserData = Pelk::Event::EventController::UserData;

    // The list's frame: taller when the player's own row is among the first three, shorter with the pinned
    // row under it.
    static constexpr float LIST_HEIGHT_TOP = 672;
    static constexpr float LIST_HEIGHT_PINNED = 553;
    static constexpr const char* PROGRESS_KEY = "leaderboard_progress";
    static constexpr const char* MAX_KEY = "Max";

    // Template data.
    engine::WeakRef<LeaderboardElement> playerElement; // the pinned row
    engine::WeakRef<engine::GameObject> popup;         // the frame that scales
    engine::WeakRef<engine::GameObject> mileStoneHolder;
    engine::WeakRef<engine::Slider> sliderProgress;
    engine::WeakRef<engine::Text> textProgress;
    engine::WeakRef<engine::Text> textCountDown;
    engine::WeakRef<engine::GameObject> elementHolder;
    ObjectTemplate elementTemplate;
    ObjectTemplate milestoneElementTemplate;
    engine::WeakRef<engine::GameObject> rankScrollView;
    engine::WeakRef<engine::ScrollRect> rankScroll;
    engine::WeakRef<engine::GameObject> loadingIcon;

    std::vector<engine::WeakRef<LeaderboardElement>> elements;
    std::vector<engine::WeakRef<LeaderboardRewardMilestone>> milestoneElements;
    std::vector<LeaderboardController::RewardInfo> rewardInfos;
    std::vector<MilestoneInfo> milestones;
    EventData eventData;
    std::string triggerPoint;
    std::vector<std::function<void()>> onClosePopup;

    // The event's bands and milestones, and the markers with the saved claims.
    void SetupData(const EventData& data, const EventState& state);
    void Show(std::function<void()> onClickClose);
    // The bar and its text from the saved score.
    void UpdateScore();
    // The rows of a board reply, in rank order.
    void UpdateBoard(const std::vector<UserData>& rows);
    // The first band holding the rank, else the last band; none without bands.
    std::vector<CountObject> GetRewards(int top) const;
    void OnClickMileStone(LeaderboardRewardMilestone& marker);
    void OnClickClose();
    // The loading icon goes, whether or not the board came.
    void TimeOut();

private:
    // The saved state of the board's trigger point; none once it is gone.
    const EventState* State() const;
    bool Claimed(int index) const;
    engine::Routine CountDown();
    engine::RoutineHandle countDown_;
};

} // namespace game
