// The level-triggered ranking events (ranking type 2): records, their conversions and the five calls.
#pragma once

#include "engine/serial/RecordFields.h"
#include "gameservices/core/VornCoreBase.h"
#include "gameservices/events/RankingEvent.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Vorn::Events {

// The score post, the board, the claim, the finished events and the addresses come from RankingEvent.
class VornEventProgress : public RankingEvent<VornEventProgress> {
public:
    struct EventRawData {
        std::string id;
        std::string scoreType;
        std::string triggerPoint;
        std::int32_t eventType = 0;
        std::int64_t endTime = 0; // ticks: 100 ns since 0001-01-01
        std::int64_t endClaimTime = 0;
        std::string milestones;
        std::vector<RewardTopRawData> rewards;
        ENGINE_FIELDS(EventRawData, id, scoreType, triggerPoint, eventType, endTime, endClaimTime, milestones,
                      rewards)
    };

    struct EventData {
        std::string id;
        std::string scoreType;
        std::string triggerPoint;
        std::int32_t eventType = 0;
        std::int64_t endTime = 0;
        std::int64_t endClaimTime = 0;
        std::string milestones;
        std::vector<RewardTopData> rewards;

        static EventData From(const EventRawData& raw);
    };

    static constexpr const char* GET_EVENT_DATA_PATH =
        "/api/sdk/ranking/events?rankingType=2&triggerPoint={0}";
    static constexpr const char* SEND_SCORE_PATH = "/api/sdk/ranking/updatescore?rankingType=2";
    static constexpr const char* GET_LEADERBOARD_PATH =
        "/api/sdk/ranking/leaderboard/{0}?rankingType=2&score={1}";
    static constexpr const char* CLAIM_REWARD_PATH = "/api/sdk/ranking/claim/{0}?rankingType=2";
    static constexpr const char* GET_FINISH_EVENTS_PATH = "/api/sdk/ranking/finishes?rankingType=2";

    // The running event of a trigger point. An empty reply, or one that is no event object, calls
    // neither callback: that is how the back end says there is no event.
    static void GetEventData(const std::string& triggerPoint,
                             std::function<void(const EventData&)> onEventExist, ErrorCallback onError);
};

} // namespace Vorn::Events
