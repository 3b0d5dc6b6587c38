// The ranking-event manager: it asks the back end for an event when the player reaches a new level, keeps one
// running instance per event that scores the consumed items the event lists, and completes ended events
// with their rank and milestone rewards. It starts at start-up and again after a cloud copy replaced the
// saved state.
#pragma once

#include "core/container/GameManager.h"
#include "core/container/IMessageHandle.h"
#include "data/records/saved/CountObject.h"
#include "data/save/ReplacedRecordListener.h"
#include "engine/scene/Routine.h"
#include "liveops/events/EventController.h"
#include "liveops/events/EventTexts.h"
#include "liveops/events/LeaderboardScreens.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {

struct EventState;

// While its container lives it is the saved data's listener for a replaced record.
class LeaderboardController : public GameManager, public IMessageHandle, public ReplacedRecordListener {
public:
    using EventData = Pelk::Event::EventController::EventData;
    using EventFinishedData = Pelk::Event::EventController::EventFinishedData;
    using MilestoneInfo = game::MilestoneInfo;
    using LeaderBoardRewardPanelData = LeaderboardRewardPage;

    // The progress events' ranking type, passed to the facade.
    static constexpr const char* RANKING_TYPE = "2";
    static constexpr const char* TRIGGER_PREFIX = "level";
    // The first level that asks for an event.
    static constexpr int FIRST_EVENT_LEVEL = 7;
    // Real seconds between two looks for a lone island scene before an ended event completes.
    static constexpr double COMPLETE_CHECK_SECONDS = 0.5;
    // The item whose icons fly to the event's icon for scored points, and how long they fly.
    static constexpr const char* POINTS_ITEM = "leaderboard_reward";
    static constexpr float POINTS_FLIGHT_SECONDS = 1.0f;
    static constexpr const char* TASK_PREFIX = "event_progress_";
    // Earnings of a completed event are logged from "ranking_event_" + trigger point.
    static constexpr const char* EARN_SOURCE_PREFIX = "ranking_event_";
    static constexpr const char* EARN_SOURCE_SUB = "Ingame";

    // One rank band as the board shows it: ranks upperTop to underTop inclusive.
    struct RewardInfo {
        int upperTop = 0;
        int underTop = 0;
        std::vector<CountObject> rewards;
    };

    // One running event: it scores the consumed items its score type lists.
    class LeaderBoardInstance : public IMessageHandle {
    public:
        ~LeaderBoardInstance() override;

        // Takes up the saved state of the event's trigger point, or starts a new one (saved at once).
        // Callers check CanRun first: an event that cannot score or has no milestone must not start.
        LeaderBoardInstance* Init(const EventData& data);
        // OnConsumeItem: points per unit x amount join the score.
        void Handle(const Message& message) override;
        // Stops scoring.
        void Complete();

        // Whether the event's score type lists some item and its milestones text holds some milestone.
        static bool CanRun(const EventData& data);

        std::string TriggerPoint;
        EventData Data;
        // The saved state, looked up again at every use: the saved list may have moved it.
        EventState* State() const;

        std::map<std::string, int> progressInfo;
        std::vector<MilestoneInfo> mileStones;

    private:
        bool listening_ = false;
    };

    ~LeaderboardController() override;

    // A second call first lets go of what the first one set up: its level-up subscription, its instances
    // and its tasks. With the remote switch off and no running event saved, the manager stays idle.
    void Initialize() override;
    std::type_index GetManagerType() const override { return typeid(LeaderboardController); }
    // OnLevelUp: from level 7 on and while logged in, asks for the new level's event.
    void Handle(const Message& message) override;
    // Starts over on the new record.
    void OnRecordReplaced() override { Initialize(); }

    // Starts the completion task for the trigger point on the holder that survives scene changes.
    void CompleteEvent(const std::string& triggerPoint);
    // The fetch task of a saved event: once logged in, asks for its server record and runs it.
    engine::Routine GetDataFromServer(std::string triggerPoint);
    // The completion task: once an island scene is alone, fetches the finished events; when the saved event
    // is among them, pays what it earned, marks it finished, shows the reward page and claims it.
    engine::Routine IECompleteEvent(std::string triggerPoint);

    // The first running instance of the trigger point; none when none runs.
    LeaderBoardInstance* GetLeaderBoardInstance(const std::string& triggerPoint) const;
    const std::vector<std::unique_ptr<LeaderBoardInstance>>& listLeaderBoardInstance() const {
        return instances_;
    }

    static std::vector<CountObject> FormatRewards(const std::string& text);
    static std::vector<MilestoneInfo> FormatMileStone(const std::string& text);

    // Whether the manager listens to level-ups now.
    bool IsListening() const { return listening_; }
    // The trigger points of the saved running events taken up at the last start, in saved order.
    const std::vector<std::string>& RunningTriggerPoints() const { return runningTriggerPoints_; }
    // The reward popup while the manager holds it (from a completion until the popup's final close).
    ILeaderboardRewardPopup* rewardPanel() const;

private:
    void StopListening();
    // Runs the event unless it cannot score, was finished meanwhile or already runs. `asked` is the trigger
    // point asked for: an answer for another one is logged and dropped.
    LeaderBoardInstance* RunEvent(const EventData& data, const std::string& asked);
    // Pays the finished event (its unclaimed reached milestones and its rank reward) and marks it finished,
    // in one save; the page to show.
    LeaderBoardRewardPanelData PayAndFinish(const EventState& state, const EventFinishedData& finished);
    void ShowRewardPage(const LeaderBoardRewardPanelData& page);
    // Whether exactly one scene is loaded and it is an island ("map" in its lower-cased name).
    static bool IsLoneMapScene();

    bool listening_ = false;
    // Every start counts one up; replies and tasks of an earlier start find it changed and do nothing.
    int generation_ = 0;
    std::vector<std::unique_ptr<LeaderBoardInstance>> instances_;
    std::vector<engine::RoutineHandle> tasks_;
    std::vector<std::string> runningTriggerPoints_;
    ILeaderboardRewardPopup* rewardPanel_ = nullptr;
};

} // namespace game
