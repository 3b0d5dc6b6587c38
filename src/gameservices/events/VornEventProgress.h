// The level-triggered ranking events (ranking type 2): records, their conversions and the five calls.
#pragma once

#include "engine/RecordFields.h"
#include "gameservices/core/VornCoreBase.h"
#include "gameservices/requests/ISerializableObject.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Vorn::Events {

// Every call goes to the game host with the bearer token required and does nothing at all while no
// client component exists. A reply the conversions cannot handle ends in onError(500, the reason).
class VornEventProgress {
public:
    // One rank band as sent: "4|10" for ranks 4 to 10.
    struct RewardTopRawData {
        std::string topRange;
        std::string reward;
        ENGINE_FIELDS(RewardTopRawData, topRange, reward)
    };

    struct RewardTopData {
        std::int32_t fromTop = 0;
        std::int32_t toTop = 0;
        std::string reward;

        // A rank that is not a whole number gives 0; a band without its last rank throws.
        static RewardTopData From(const RewardTopRawData& raw);
    };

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

    // The body of a score post.
    struct EventScoreUpdateData : SerializableObject<EventScoreUpdateData> {
        std::string eventId;
        std::int32_t score = 0;
        ENGINE_FIELDS(EventScoreUpdateData, eventId, score)
    };

    // One board row: "userId|userName|avatar|score", with a fifth part only on the asking player's row.
    struct UserData {
        std::string userId;
        std::string userName;
        std::string avatar;
        std::int32_t score = 0;
        bool isSelf = false;

        // A score that is not a whole number gives 0; fewer than four parts throws.
        static UserData From(std::string_view row);
    };

    struct EventFinishedRawData {
        std::string id;
        std::int32_t top = 0;
        std::string reward;
        std::string milestones;
        std::vector<std::string> topPlayerRawDatas;
        ENGINE_FIELDS(EventFinishedRawData, id, top, reward, milestones, topPlayerRawDatas)
    };

    struct EventFinishedData {
        std::string id;
        std::int32_t top = 0;
        std::string reward;
        std::string milestones;
        std::vector<UserData> topPlayerDatas;

        static EventFinishedData From(const EventFinishedRawData& raw);
    };

    static constexpr const char* GET_EVENT_DATA_PATH =
        "/api/sdk/ranking/events?rankingType=2&triggerPoint={0}";
    static constexpr const char* SEND_SCORE_PATH = "/api/sdk/ranking/updatescore?rankingType=2";
    static constexpr const char* GET_LEADERBOARD_PATH =
        "/api/sdk/ranking/leaderboard/{0}?rankingType=2&score={1}";
    static constexpr const char* CLAIM_REWARD_PATH = "/api/sdk/ranking/claim/{0}?rankingType=2";
    static constexpr const char* GET_FINISH_EVENTS_PATH = "/api/sdk/ranking/finishes?rankingType=2";

    // The game host's current base URL followed by each path (placeholders unfilled).
    static std::string GetEventDataUrl();
    static std::string SendScoreUrl();
    static std::string GetLeaderboardUrl();
    static std::string ClaimRewardUrl();
    static std::string GetFinishEventsUrl();

    // The running event of a trigger point. An empty reply, or one that is no event object, calls
    // neither callback: that is how the back end says there is no event.
    static void GetEventData(const std::string& triggerPoint,
                             std::function<void(const EventData&)> onEventExist, ErrorCallback onError);
    // Posts the score only when the client's score throttle allows, then restarts the throttle whatever
    // the outcome; a dropped score is not queued (the next post carries the full score).
    static void UpdateScore(const std::string& eventId, std::int32_t score);
    // Never throttled and leaves the throttle alone.
    static void UpdateScoreAndGetLeaderBoard(const std::string& eventId, std::int32_t score,
                                             std::function<void(const std::vector<UserData>&)> onComplete,
                                             ErrorCallback onError);
    // Exactly "1" succeeds; any other reply is onError(200, "").
    static void ClaimReward(const std::string& eventId, std::function<void()> onSuccess,
                            ErrorCallback onError);
    static void GetFinishEvents(std::function<void(const std::vector<EventFinishedData>&)> onComplete,
                                ErrorCallback onError);

    // The one throttled score post, shared by the progress and the timeline events: nothing leaves
    // while the throttle holds; once a post has started the throttle restarts.
    static void PostThrottledScore(const std::string& url, const std::string& eventId, std::int32_t score);
};

} // namespace Vorn::Events
