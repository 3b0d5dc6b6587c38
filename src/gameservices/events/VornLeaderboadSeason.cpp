// Leaderboard seasons.
#include "gameservices/events/VornLeaderboadSeason.h"

#include "gameservices/core/DomainHelper.h"
#include "gameservices/events/RankingReply.h"
#include "gameservices/events/VornLeaderboard.h"
#include "gameservices/requests/ApiUrl.h"
#include "gameservices/requests/FeatureRequest.h"

#include <utility>

namespace Vorn::Events {

namespace {

std::string Game(std::string_view path) {
    return DomainHelper::domainGame() + std::string(path);
}

} // namespace

VornLeaderboadSeason::EventData VornLeaderboadSeason::EventData::From(const EventRawData& raw) {
    EventData event;
    event.id = raw.id;
    event.scoreType = raw.scoreType;
    event.eventType = raw.eventType;
    event.endTime = raw.endTime;
    event.endClaimTime = raw.endClaimTime;
    event.rewards.reserve(raw.rewards.size());
    for (const RewardTopRawData& band : raw.rewards)
        event.rewards.push_back(RewardTopData::From(band));
    return event;
}

VornLeaderboadSeason::EventFinishedData
VornLeaderboadSeason::EventFinishedData::From(const EventFinishedRawData& raw) {
    EventFinishedData finished;
    finished.id = raw.id;
    finished.rank = raw.rank;
    finished.reward = raw.reward;
    finished.topPlayerDatas.reserve(raw.topPlayerRawDatas.size());
    for (const std::string& row : raw.topPlayerRawDatas)
        finished.topPlayerDatas.push_back(Models::LeaderboardItem::From(row));
    return finished;
}

std::string VornLeaderboadSeason::GetEventDataUrl() {
    return Game(GET_EVENT_DATA_PATH);
}
std::string VornLeaderboadSeason::GetFinishEventsUrl() {
    return Game(GET_FINISH_EVENTS_PATH);
}
std::string VornLeaderboadSeason::GetLeaderboardUrl() {
    return Game(GET_LEADERBOARD_PATH);
}
std::string VornLeaderboadSeason::UpdateScoreUrl() {
    return Game(UPDATE_SCORE_PATH);
}
std::string VornLeaderboadSeason::ClaimRewardUrl() {
    return Game(CLAIM_REWARD_PATH);
}

void VornLeaderboadSeason::GetActiveEventsData(std::function<void(const std::vector<EventData>&)> onComplete,
                                               ErrorCallback onError) {
    FeatureRequest::Send<std::string>(
        RequestInfo(GetEventDataUrl(), "GET"),
        [onComplete](const std::optional<std::string>& reply) {
            const auto events = RankingReply::ConvertArray<EventRawData, EventData>(
                reply, [](const EventRawData& raw) { return EventData::From(raw); });
            if (onComplete) onComplete(events);
        },
        std::move(onError));
}

void VornLeaderboadSeason::GetFinishEvents(
    std::function<void(const std::vector<EventFinishedData>&)> onComplete, ErrorCallback onError) {
    FeatureRequest::Send<std::string>(
        RequestInfo(GetFinishEventsUrl(), "GET"),
        [onComplete](const std::optional<std::string>& reply) {
            const auto events = RankingReply::ConvertArray<EventFinishedRawData, EventFinishedData>(
                reply, [](const EventFinishedRawData& raw) { return EventFinishedData::From(raw); });
            if (onComplete) onComplete(events);
        },
        std::move(onError));
}

void VornLeaderboadSeason::GetLeaderBoard(const std::string& eventId,
                                          std::function<void(const Models::LeaderboardInfo&)> onComplete,
                                          ErrorCallback onError) {
    VornLeaderboard::RequestBoard(
        ApiUrl::Make(DomainHelper::domainGame(), GET_LEADERBOARD_PATH, ApiUrl::Query(eventId)),
        std::move(onComplete), std::move(onError));
}

void VornLeaderboadSeason::UpdateScore(const std::string& eventId, std::int64_t score,
                                       std::function<void()> onComplete, ErrorCallback onError) {
    LeaderboardSeasonUpdateScoreRequest body;
    body.eventId = eventId;
    body.score = score;
    RequestInfo request(UpdateScoreUrl(), "POST");
    FeatureRequest::SetBody(request, body);
    FeatureRequest::SendExactOne(std::move(request), std::move(onComplete), std::move(onError));
}

void VornLeaderboadSeason::ClaimReward(const std::string& eventId, std::function<void()> onSuccess,
                                       ErrorCallback onError) {
    FeatureRequest::SendExactOne(
        RequestInfo(ApiUrl::Make(DomainHelper::domainGame(), CLAIM_REWARD_PATH, ApiUrl::Segment(eventId)),
                    "GET"),
        std::move(onSuccess), std::move(onError));
}

} // namespace Vorn::Events
