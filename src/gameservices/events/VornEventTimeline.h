// The timeline ranking events (ranking type 1), looked up by a rating point: records and the five calls.
#pragma once

#include "engine/serial/RecordFields.h"
#include "gameservices/core/VornCoreBase.h"
#include "gameservices/events/RankingEvent.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Vorn::Events {

// Shares the progress events' records and rules, and the score post shares their throttle.
class VornEventTimeline : public RankingEvent<VornEventTimeline> {
public:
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

    // The rating point is written in the invariant format (shortest text that reads back the same,
    // "." as the decimal point) whatever the device's number format.
    static std::string RatingPointText(double ratingPoint);

    static void GetActiveEventsData(double ratingPoint,
                                    std::function<void(const std::vector<EventData>&)> onComplete,
                                    ErrorCallback onError);
};

} // namespace Vorn::Events
