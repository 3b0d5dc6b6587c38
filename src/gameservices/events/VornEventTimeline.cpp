// The timeline ranking events.
#include "gameservices/events/VornEventTimeline.h"

#include "engine/DotNetFormat.h"
#include "gameservices/core/DomainHelper.h"
#include "gameservices/events/RankingReply.h"
#include "gameservices/events/RankingRequests.h"
#include "gameservices/requests/ApiUrl.h"

#include <utility>

namespace Vorn::Events {

VornEventTimeline::EventData VornEventTimeline::EventData::From(const EventRawData& raw) {
    EventData event;
    event.id = raw.id;
    event.scoreType = raw.scoreType;
    event.eventType = raw.eventType;
    event.endTime = raw.endTime;
    event.endClaimTime = raw.endClaimTime;
    event.milestones = raw.milestones;
    event.rewards = RankingReply::ConvertEach<RewardTopData>(raw.rewards);
    return event;
}

std::string VornEventTimeline::GetEventDataUrl() {
    return RankingRequests::GameUrl(GET_EVENT_DATA_PATH);
}
std::string VornEventTimeline::SendScoreUrl() {
    return RankingRequests::GameUrl(SEND_SCORE_PATH);
}
std::string VornEventTimeline::GetLeaderboardUrl() {
    return RankingRequests::GameUrl(GET_LEADERBOARD_PATH);
}
std::string VornEventTimeline::ClaimRewardUrl() {
    return RankingRequests::GameUrl(CLAIM_REWARD_PATH);
}
std::string VornEventTimeline::GetFinishEventsUrl() {
    return RankingRequests::GameUrl(GET_FINISH_EVENTS_PATH);
}

std::string VornEventTimeline::RatingPointText(double ratingPoint) {
    return engine::DotNetFormat::Format("{0}", ratingPoint);
}

void VornEventTimeline::GetActiveEventsData(double ratingPoint,
                                            std::function<void(const std::vector<EventData>&)> onComplete,
                                            ErrorCallback onError) {
    RankingRequests::GetList<EventRawData, EventData>(
        ApiUrl::Make(DomainHelper::domainGame(), GET_EVENT_DATA_PATH,
                     ApiUrl::Query(RatingPointText(ratingPoint))),
        std::move(onComplete), std::move(onError));
}

void VornEventTimeline::UpdateScore(const std::string& eventId, std::int32_t score) {
    VornEventProgress::PostThrottledScore(SendScoreUrl(), eventId, score);
}

void VornEventTimeline::UpdateScoreAndGetLeaderBoard(
    const std::string& eventId, std::int32_t score,
    std::function<void(const std::vector<UserData>&)> onComplete, ErrorCallback onError) {
    RankingRequests::UpdateScoreAndGetLeaderBoard(GET_LEADERBOARD_PATH, eventId, score, std::move(onComplete),
                                                  std::move(onError));
}

void VornEventTimeline::ClaimReward(const std::string& eventId, std::function<void()> onSuccess,
                                    ErrorCallback onError) {
    RankingRequests::ClaimReward(CLAIM_REWARD_PATH, eventId, std::move(onSuccess), std::move(onError));
}

void VornEventTimeline::GetFinishEvents(std::function<void(const std::vector<EventFinishedData>&)> onComplete,
                                        ErrorCallback onError) {
    RankingRequests::GetList<EventFinishedRawData, EventFinishedData>(
        GetFinishEventsUrl(), std::move(onComplete), std::move(onError));
}

} // namespace Vorn::Events
