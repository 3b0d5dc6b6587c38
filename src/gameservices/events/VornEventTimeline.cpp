// The timeline ranking events.
#include "gameservices/events/VornEventTimeline.h"

#include "engine/DotNetFormat.h"
#include "gameservices/core/DomainHelper.h"
#include "gameservices/events/RankingReply.h"
#include "gameservices/requests/ApiUrl.h"
#include "gameservices/requests/FeatureRequest.h"

#include <utility>

namespace Vorn::Events {

namespace {

std::string Game(std::string_view path) {
    return DomainHelper::domainGame() + std::string(path);
}

} // namespace

VornEventTimeline::EventData VornEventTimeline::EventData::From(const EventRawData& raw) {
    EventData event;
    event.id = raw.id;
    event.scoreType = raw.scoreType;
    event.eventType = raw.eventType;
    event.endTime = raw.endTime;
    event.endClaimTime = raw.endClaimTime;
    event.milestones = raw.milestones;
    event.rewards.reserve(raw.rewards.size());
    for (const RewardTopRawData& band : raw.rewards)
        event.rewards.push_back(RewardTopData::From(band));
    return event;
}

std::string VornEventTimeline::GetEventDataUrl() {
    return Game(GET_EVENT_DATA_PATH);
}
std::string VornEventTimeline::SendScoreUrl() {
    return Game(SEND_SCORE_PATH);
}
std::string VornEventTimeline::GetLeaderboardUrl() {
    return Game(GET_LEADERBOARD_PATH);
}
std::string VornEventTimeline::ClaimRewardUrl() {
    return Game(CLAIM_REWARD_PATH);
}
std::string VornEventTimeline::GetFinishEventsUrl() {
    return Game(GET_FINISH_EVENTS_PATH);
}

std::string VornEventTimeline::RatingPointText(double ratingPoint) {
    return engine::DotNetFormat::Format("{0}", ratingPoint);
}

void VornEventTimeline::GetActiveEventsData(double ratingPoint,
                                            std::function<void(const std::vector<EventData>&)> onComplete,
                                            ErrorCallback onError) {
    FeatureRequest::Send<std::string>(
        RequestInfo(ApiUrl::Make(DomainHelper::domainGame(), GET_EVENT_DATA_PATH,
                                 ApiUrl::Query(RatingPointText(ratingPoint))),
                    "GET"),
        [onComplete](const std::optional<std::string>& reply) {
            const auto events = RankingReply::ConvertArray<EventRawData, EventData>(
                reply, [](const EventRawData& raw) { return EventData::From(raw); });
            if (onComplete) onComplete(events);
        },
        std::move(onError));
}

void VornEventTimeline::UpdateScore(const std::string& eventId, std::int32_t score) {
    VornEventProgress::PostThrottledScore(SendScoreUrl(), eventId, score);
}

void VornEventTimeline::UpdateScoreAndGetLeaderBoard(
    const std::string& eventId, std::int32_t score,
    std::function<void(const std::vector<UserData>&)> onComplete, ErrorCallback onError) {
    FeatureRequest::Send<std::string>(
        RequestInfo(ApiUrl::Make(DomainHelper::domainGame(), GET_LEADERBOARD_PATH, ApiUrl::Segment(eventId),
                                 std::to_string(score)),
                    "POST"),
        [onComplete](const std::optional<std::string>& reply) {
            const auto rows = RankingReply::ConvertArray<std::string, UserData>(
                reply, [](const std::string& row) { return UserData::From(row); });
            if (onComplete) onComplete(rows);
        },
        std::move(onError));
}

void VornEventTimeline::ClaimReward(const std::string& eventId, std::function<void()> onSuccess,
                                    ErrorCallback onError) {
    FeatureRequest::SendExactOne(
        RequestInfo(ApiUrl::Make(DomainHelper::domainGame(), CLAIM_REWARD_PATH, ApiUrl::Segment(eventId)),
                    "GET"),
        std::move(onSuccess), std::move(onError));
}

void VornEventTimeline::GetFinishEvents(std::function<void(const std::vector<EventFinishedData>&)> onComplete,
                                        ErrorCallback onError) {
    FeatureRequest::Send<std::string>(
        RequestInfo(GetFinishEventsUrl(), "GET"),
        [onComplete](const std::optional<std::string>& reply) {
            const auto events = RankingReply::ConvertArray<EventFinishedRawData, EventFinishedData>(
                reply, [](const EventFinishedRawData& raw) { return EventFinishedData::From(raw); });
            if (onComplete) onComplete(events);
        },
        std::move(onError));
}

} // namespace Vorn::Events
