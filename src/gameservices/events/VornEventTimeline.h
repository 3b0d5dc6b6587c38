// The timeline ranking events (ranking type 1), looked up by a rating point: records and the five calls.
#pragma once

#include "gameservices/events/VornEventProgress.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Vorn::Events {

// Every call follows the progress events' rules, and the score post shares their throttle.
class VornEventTimeline {
public:
    using RewardTopRawData = VornEventProgress::RewardTopRawData;
    using RewardTopData = VornEventProgress::RewardTopData;
    using EventScoreUpdateData = VornEventProgress::EventScoreUpdateData;
    using EventFinishedRawData = VornEventProgress::EventFinishedRawData;
    using EventFinishedData = VornEventProgress::EventFinishedData;
    using UserData = VornEventProgress::UserData;

    // The progress event's record without the trigger point.
    struct EventRawData {
        std::string id;
        std::string scoreType;
        std::int32_t eventType = 0;
        std::int64_t endTime = 0; // ticks: 100 ns since 0001-01-01
        std::int64_t endClaimTime = 0;
        std::string milestones;
        std::vector<RewardTopRawData> rewards;
        ENGINE_FIELDS(EventRawData, id, scoreType, eventType, endTime, endClaimTime, milestones, rewards)
    };

    struct EventData {
        std::string id;
        std::string scoreType;
        std::int32_t eventType = 0;
        std::int64_t endTime = 0;
        std::int64_t endClaimTime = 0;
        std::string milestones;
        std::vector<RewardTopData> rewards;

        static EventData From(const EventRawData& raw);
    };

    static constexpr const char* GET_EVENT_DATA_PATH =
        "/api/sdk/ranking/events?rankingType=1&ratingPoint={0}";
    static constexpr const char* SEND_SCORE_PATH = "/api/sdk/ranking/updatescore?rankingType=1";
    static constexpr const char* GET_LEADERBOARD_PATH =
        "/api/sdk/ranking/leaderboard/{0}?score={1}&rankingType=1";
    static constexpr const char* CLAIM_REWARD_PATH = "/api/sdk/ranking/claim/{0}?rankingType=1";
    static constexpr const char* GET_FINISH_EVENTS_PATH = "/api/sdk/ranking/finishes?rankingType=1";

    static std::string GetEventDataUrl();
    static std::string SendScoreUrl();
    static std::string GetLeaderboardUrl();
    static std::string ClaimRewardUrl();
    static std::string GetFinishEventsUrl();

    // The rating point is written in the invariant format (shortest text that reads back the same,
    // "." as the decimal point) whatever the device's number format.
    static std::string RatingPointText(double ratingPoint);

    static void GetActiveEventsData(double ratingPoint,
                                    std::function<void(const std::vector<EventData>&)> onComplete,
                                    ErrorCallback onError);
    // Throttled and reset exactly like the progress events' score post, on the same counter.
    static void UpdateScore(const std::string& eventId, std::int32_t score);
    static void UpdateScoreAndGetLeaderBoard(const std::string& eventId, std::int32_t score,
                                             std::function<void(const std::vector<UserData>&)> onComplete,
                                             ErrorCallback onError);
    static void ClaimReward(const std::string& eventId, std::function<void()> onSuccess,
                            ErrorCallback onError);
    static void GetFinishEvents(std::function<void(const std::vector<EventFinishedData>&)> onComplete,
                                ErrorCallback onError);
};

} // namespace Vorn::Events
