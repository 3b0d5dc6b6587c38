// The addresses and calls that the progress and the timeline ranking events make alike, each on its own
// paths.
#pragma once

#include "gameservices/core/VornCoreBase.h"
#include "gameservices/events/RankingEventRecords.h"
#include "gameservices/events/RankingRequests.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Vorn::Events {

// Event is the event class itself and names the paths GET_EVENT_DATA_PATH, SEND_SCORE_PATH,
// GET_LEADERBOARD_PATH, CLAIM_REWARD_PATH and GET_FINISH_EVENTS_PATH. Every call goes to the game host
// with the bearer token required and does nothing at all while no client component exists. A reply the
// conversions cannot handle ends in onError(500, the reason).
template <class Event> class RankingEvent : public RankingEventRecords {
public:
    // The game host's current base URL followed by each path (placeholders unfilled).
    static std::string GetEventDataUrl() { return RankingRequests::GameUrl(Event::GET_EVENT_DATA_PATH); }
    static std::string SendScoreUrl() { return RankingRequests::GameUrl(Event::SEND_SCORE_PATH); }
    static std::string GetLeaderboardUrl() { return RankingRequests::GameUrl(Event::GET_LEADERBOARD_PATH); }
    static std::string ClaimRewardUrl() { return RankingRequests::GameUrl(Event::CLAIM_REWARD_PATH); }
    static std::string GetFinishEventsUrl() {
        return RankingRequests::GameUrl(Event::GET_FINISH_EVENTS_PATH);
    }

    // Posts the score only when the client's score throttle allows, then restarts the throttle whatever
    // the outcome; a dropped score is not queued (the next post carries the full score). Both event
    // kinds share the one throttle.
    static void UpdateScore(const std::string& eventId, std::int32_t score) {
        RankingRequests::PostThrottledScore(SendScoreUrl(), eventId, score);
    }

    // Never throttled and leaves the throttle alone.
    static void UpdateScoreAndGetLeaderBoard(const std::string& eventId, std::int32_t score,
                                             std::function<void(const std::vector<UserData>&)> onComplete,
                                             ErrorCallback onError) {
        RankingRequests::UpdateScoreAndGetLeaderBoard(Event::GET_LEADERBOARD_PATH, eventId, score,
                                                      std::move(onComplete), std::move(onError));
    }

    // Exactly "1" succeeds; any other reply is onError(200, "").
    static void ClaimReward(const std::string& eventId, std::function<void()> onSuccess,
                            ErrorCallback onError) {
        RankingRequests::ClaimReward(Event::CLAIM_REWARD_PATH, eventId, std::move(onSuccess),
                                     std::move(onError));
    }

    static void GetFinishEvents(std::function<void(const std::vector<EventFinishedData>&)> onComplete,
                                ErrorCallback onError) {
        RankingRequests::GetList<EventFinishedRawData, EventFinishedData>(
            GetFinishEventsUrl(), std::move(onComplete), std::move(onError));
    }
};

} // namespace Vorn::Events
