// Leaderboard seasons.
#include "gameservices/events/VornLeaderboadSeason.h"

#include "gameservices/core/DomainHelper.h"
#include "gameservices/events/RankingReply.h"
#include "gameservices/events/RankingRequests.h"
#include "gameservices/events/VornLeaderboard.h"
#include "gameservices/requests/ApiUrl.h"
#include "gameservices/requests/FeatureRequest.h"

#include <utility>

namespace Vorn::Events {

// Runs the season calls on their own paths while borrowing the shared request helpers. Lists of
// active and finished seasons go through RankingRequests::GetList, which converts each raw record
// with From; the board goes through VornLeaderboard, and the score post builds its own body. A
// malformed band or row throws during conversion and fails the whole reply.
VornLeaderboadSeason::EventData VornLeaderboadSeason::EventData::From(const EventRawData& raw) {
    EventData event;
    event.id = raw.id;
    event.scoreType = raw.scoreType;
    event.eventType = raw.eventType;
    event.endTime = raw.endTime;
    event.endClaimTime = raw.endClaimTime;
    event.rewards = RankingReply::ConvertEach<RewardTopData>(raw.rewards);
    return event;
}

VornLeaderboadSeason::EventFinishedData
VornLeaderboadSeason::EventFinishedData::From(const EventFinishedRawData& raw) {
    EventFinishedData finished;
    finished.id = raw.id;
    finished.rank = raw.rank;
    finished.reward = raw.reward;
    // Rows here use the LeaderboardItem form with at least six parts, not the four-part UserData
    // form of the other ranking events.
    finished.topPlayerDatas = RankingReply::ConvertEach<Models::LeaderboardItem>(raw.topPlayerRawDatas);
    return finished;
}

std::string VornLeaderboadSeason::GetEventDataUrl() {
    return RankingRequests::GameUrl(GET_EVENT_DATA_PATH);
}
std::string VornLeaderboadSeason::GetFinishEventsUrl() {
    return RankingRequests::GameUrl(GET_FINISH_EVENTS_PATH);
}
// Returns the path as it stands, with no event id filled in; GetLeaderBoard builds its address
// separately from the same path.
std::string VornLeaderboadSeason::GetLeaderboardUrl() {
    return RankingRequests::GameUrl(GET_LEADERBOARD_PATH);
}
std::string VornLeaderboadSeason::UpdateScoreUrl() {
    return RankingRequests::GameUrl(UPDATE_SCORE_PATH);
}
std::string VornLeaderboadSeason::ClaimRewardUrl() {
    return RankingRequests::GameUrl(CLAIM_REWARD_PATH);
}

void VornLeaderboadSeason::GetActiveEventsData(std::function<void(const std::vector<EventData>&)> onComplete,
                                               ErrorCallback onError) {
    // This path takes no arguments, so the plain address can be sent without ApiUrl::Make.
    RankingRequests::GetList<EventRawData, EventData>(GetEventDataUrl(), std::move(onComplete),
                                                      std::move(onError));
}

void VornLeaderboadSeason::GetFinishEvents(
    std::function<void(const std::vector<EventFinishedData>&)> onComplete, ErrorCallback onError) {
    RankingRequests::GetList<EventFinishedRawData, EventFinishedData>(
        GetFinishEventsUrl(), std::move(onComplete), std::move(onError));
}

void VornLeaderboadSeason::GetLeaderBoard(const std::string& eventId,
                                          std::function<void(const Models::LeaderboardInfo&)> onComplete,
                                          ErrorCallback onError) {
    // The event id goes in as a query value here, whereas the claim sends it as a path segment.
    // The result is one board record with the player's standing and rows, not a bare list of rows.
    VornLeaderboard::RequestBoard(
        ApiUrl::Make(DomainHelper::domainGame(), GET_LEADERBOARD_PATH, ApiUrl::Query(eventId)),
        std::move(onComplete), std::move(onError));
}

// Sends the score in the body as a 64-bit value, where the other ranking events use 32 bits. It
// neither checks nor restarts the client's score throttle, so each call sends a post, and the
// outcome is reported through the callbacks.
void VornLeaderboadSeason::UpdateScore(const std::string& eventId, std::int64_t score,
                                       std::function<void()> onComplete, ErrorCallback onError) {
    LeaderboardSeasonUpdateScoreRequest body;
    body.eventId = eventId;
    body.score = score;
    RequestInfo request(UpdateScoreUrl(), "POST");
    FeatureRequest::SetBody(request, body);
    // SendExactOne applies the same success rule as a reward claim: a reply other than "1" does
    // not reach onComplete.
    FeatureRequest::SendExactOne(std::move(request), std::move(onComplete), std::move(onError));
}

void VornLeaderboadSeason::ClaimReward(const std::string& eventId, std::function<void()> onSuccess,
                                       ErrorCallback onError) {
    // Only the path differs from the other events' claim, so a change to the shared helper also
    // changes season claims.
    RankingRequests::ClaimReward(CLAIM_REWARD_PATH, eventId, std::move(onSuccess), std::move(onError));
}

} // namespace Vorn::Events
