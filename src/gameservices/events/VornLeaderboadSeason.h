// Leaderboard seasons: their records and the five calls (the class name is the back end's spelling).
#pragma once

#include "gameservices/core/VornCoreBase.h"
#include "gameservices/events/LeaderboardInfo.h"
#include "gameservices/events/RankingEventRecords.h"
#include "gameservices/requests/ISerializableObject.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Vorn::Events {

// Every call goes to the game host with the bearer token required and does nothing at all while no
// client component exists. A reply the conversions cannot handle ends in onError(500, the reason).
class VornLeaderboadSeason {
public:
    using RewardTopRawData = RankingEventRecords::RewardTopRawData;
    using RewardTopData = RankingEventRecords::RewardTopData;

    // The wire form of a running season, filled by field name through ENGINE_FIELDS, so renaming a
    // member here changes what is read from the reply. Callers are handed EventData instead, which
    // From builds out of this.
    struct EventRawData {
        std::string id;
        std::string scoreType;
        std::int32_t eventType = 0;
        std::int64_t endTime = 0; // ticks: 100 ns since 0001-01-01
        std::int64_t endClaimTime = 0;
        std::vector<RewardTopRawData> rewards;
        ENGINE_FIELDS(EventRawData, id, scoreType, eventType, endTime, endClaimTime, rewards)
    };

    // Matches EventRawData member for member except that rewards holds the converted
    // RewardTopData. It has no ENGINE_FIELDS because it is made only by conversion, so a field
    // added to the raw record must also be added here and in From to reach callers.
    struct EventData {
        std::string id;
        std::string scoreType;
        std::int32_t eventType = 0;
        std::int64_t endTime = 0;
        std::int64_t endClaimTime = 0;
        std::vector<RewardTopData> rewards;

        static EventData From(const EventRawData& raw);
    };

    // The wire form of a season that has ended. Its player rows arrive as plain strings, so
    // reading this record succeeds even when a row's content is bad; that shows up only in the
    // conversion to EventFinishedData.
    struct EventFinishedRawData {
        std::string id;
        std::int32_t rank = 0;
        std::string reward;
        std::vector<std::string> topPlayerRawDatas;
        ENGINE_FIELDS(EventFinishedRawData, id, rank, reward, topPlayerRawDatas)
    };

    // What GetFinishEvents delivers: the same id, rank and reward, with the player strings turned
    // into LeaderboardItem rows.
    struct EventFinishedData {
        std::string id;
        std::int32_t rank = 0;
        std::string reward;
        std::vector<Models::LeaderboardItem> topPlayerDatas;

        static EventFinishedData From(const EventFinishedRawData& raw);
    };

    // SerializableObject supplies ToJsonBody, which writes the fields in declared order: event
    // "e1" with score 500 becomes {"eventId":"e1","score":500}.
    struct LeaderboardSeasonUpdateScoreRequest : SerializableObject<LeaderboardSeasonUpdateScoreRequest> {
        std::string eventId;
        std::int64_t score = 0;
        ENGINE_FIELDS(LeaderboardSeasonUpdateScoreRequest, eventId, score)
    };

    static constexpr const char* GET_EVENT_DATA_PATH = "/api/leaderboardseason/events";
    static constexpr const char* GET_FINISH_EVENTS_PATH = "/api/leaderboardseason/finishes";
    // The id stands in a query value here, so it needs ApiUrl::Query: "a&b" must go in as "a%26b"
    // or it would start a second parameter.
    static constexpr const char* GET_LEADERBOARD_PATH = "/api/leaderboardseason/leaderboard?eventId={0}";
    static constexpr const char* UPDATE_SCORE_PATH = "/api/leaderboardseason/update";
    // Here the id is a path segment and needs ApiUrl::Segment: "a/b" must go in as "a%2Fb" or it
    // would name another route.
    static constexpr const char* CLAIM_REWARD_PATH = "/api/leaderboardseason/claim/{0}";

    static std::string GetEventDataUrl();
    static std::string GetFinishEventsUrl();
    static std::string GetLeaderboardUrl();
    static std::string UpdateScoreUrl();
    static std::string ClaimRewardUrl();

    static void GetActiveEventsData(std::function<void(const std::vector<EventData>&)> onComplete,
                                    ErrorCallback onError);
    static void GetFinishEvents(std::function<void(const std::vector<EventFinishedData>&)> onComplete,
                                ErrorCallback onError);
    static void GetLeaderBoard(const std::string& eventId,
                               std::function<void(const Models::LeaderboardInfo&)> onComplete,
                               ErrorCallback onError);
    // Not throttled: every call posts. Exactly "1" succeeds; any other reply is onError(200, "").
    static void UpdateScore(const std::string& eventId, std::int64_t score, std::function<void()> onComplete,
                            ErrorCallback onError);
    static void ClaimReward(const std::string& eventId, std::function<void()> onSuccess,
                            ErrorCallback onError);
};

} // namespace Vorn::Events
