// The level-triggered ranking events.
#include "gameservices/events/VornEventProgress.h"

#include "engine/DotNetFormat.h"
#include "gameservices/core/DomainHelper.h"
#include "gameservices/events/RankingReply.h"
#include "gameservices/events/RowText.h"
#include "gameservices/requests/ApiUrl.h"
#include "gameservices/requests/FeatureRequest.h"

#include <utility>

namespace Vorn::Events {

namespace {

std::string Game(std::string_view path) {
    return DomainHelper::domainGame() + std::string(path);
}

} // namespace

VornEventProgress::RewardTopData VornEventProgress::RewardTopData::From(const RewardTopRawData& raw) {
    const std::vector<std::string> parts = RowText::Split(raw.topRange);
    RowText::Require(parts, 2, "rank band", raw.topRange);
    RewardTopData band;
    band.fromTop = engine::DotNetFormat::ParseInt(parts[0]).value_or(0);
    band.toTop = engine::DotNetFormat::ParseInt(parts[1]).value_or(0);
    band.reward = raw.reward;
    return band;
}

VornEventProgress::EventData VornEventProgress::EventData::From(const EventRawData& raw) {
    EventData event;
    event.id = raw.id;
    event.scoreType = raw.scoreType;
    event.triggerPoint = raw.triggerPoint;
    event.eventType = raw.eventType;
    event.endTime = raw.endTime;
    event.endClaimTime = raw.endClaimTime;
    event.milestones = raw.milestones;
    event.rewards.reserve(raw.rewards.size());
    for (const RewardTopRawData& band : raw.rewards)
        event.rewards.push_back(RewardTopData::From(band));
    return event;
}

VornEventProgress::UserData VornEventProgress::UserData::From(std::string_view row) {
    const std::vector<std::string> parts = RowText::Split(row);
    RowText::Require(parts, 4, "board row", row);
    UserData user;
    user.userId = parts[0];
    user.userName = parts[1];
    user.avatar = parts[2];
    user.score = engine::DotNetFormat::ParseInt(parts[3]).value_or(0);
    user.isSelf = parts.size() > 4;
    return user;
}

VornEventProgress::EventFinishedData
VornEventProgress::EventFinishedData::From(const EventFinishedRawData& raw) {
    EventFinishedData finished;
    finished.id = raw.id;
    finished.top = raw.top;
    finished.reward = raw.reward;
    finished.milestones = raw.milestones;
    finished.topPlayerDatas.reserve(raw.topPlayerRawDatas.size());
    for (const std::string& row : raw.topPlayerRawDatas)
        finished.topPlayerDatas.push_back(UserData::From(row));
    return finished;
}

std::string VornEventProgress::GetEventDataUrl() {
    return Game(GET_EVENT_DATA_PATH);
}
std::string VornEventProgress::SendScoreUrl() {
    return Game(SEND_SCORE_PATH);
}
std::string VornEventProgress::GetLeaderboardUrl() {
    return Game(GET_LEADERBOARD_PATH);
}
std::string VornEventProgress::ClaimRewardUrl() {
    return Game(CLAIM_REWARD_PATH);
}
std::string VornEventProgress::GetFinishEventsUrl() {
    return Game(GET_FINISH_EVENTS_PATH);
}

void VornEventProgress::GetEventData(const std::string& triggerPoint,
                                     std::function<void(const EventData&)> onEventExist,
                                     ErrorCallback onError) {
    FeatureRequest::Send<EventRawData>(
        RequestInfo(
            ApiUrl::Make(DomainHelper::domainGame(), GET_EVENT_DATA_PATH, ApiUrl::Query(triggerPoint)),
            "GET"),
        [onEventExist](const std::optional<EventRawData>& raw) {
            if (!raw) return;
            const EventData event = EventData::From(*raw);
            if (onEventExist) onEventExist(event);
        },
        std::move(onError));
}

void VornEventProgress::UpdateScore(const std::string& eventId, std::int32_t score) {
    PostThrottledScore(SendScoreUrl(), eventId, score);
}

void VornEventProgress::PostThrottledScore(const std::string& url, const std::string& eventId,
                                           std::int32_t score) {
    VornCoreBase* client = VornCoreBase::GetInstance();
    if (!client || !client->IsAllowSendScore()) return;
    EventScoreUpdateData body;
    body.eventId = eventId;
    body.score = score;
    RequestInfo request(url, "POST");
    FeatureRequest::SetBody(request, body);
    FeatureRequest::Send<std::string>(std::move(request), {}, {});
    client->ResetTimeSendScore();
}

void VornEventProgress::UpdateScoreAndGetLeaderBoard(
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

void VornEventProgress::ClaimReward(const std::string& eventId, std::function<void()> onSuccess,
                                    ErrorCallback onError) {
    FeatureRequest::SendExactOne(
        RequestInfo(ApiUrl::Make(DomainHelper::domainGame(), CLAIM_REWARD_PATH, ApiUrl::Segment(eventId)),
                    "GET"),
        std::move(onSuccess), std::move(onError));
}

void VornEventProgress::GetFinishEvents(std::function<void(const std::vector<EventFinishedData>&)> onComplete,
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
