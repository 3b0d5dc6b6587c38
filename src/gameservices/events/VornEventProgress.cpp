// The level-triggered ranking events.
#include "gameservices/events/VornEventProgress.h"

#include "engine/DotNetFormat.h"
#include "gameservices/core/DomainHelper.h"
#include "gameservices/events/RankingReply.h"
#include "gameservices/events/RankingRequests.h"
#include "gameservices/events/RowText.h"
#include "gameservices/requests/ApiUrl.h"
#include "gameservices/requests/FeatureRequest.h"

#include <utility>

namespace Vorn::Events {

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
    event.rewards = RankingReply::ConvertEach<RewardTopData>(raw.rewards);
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
    finished.topPlayerDatas = RankingReply::ConvertEach<UserData>(raw.topPlayerRawDatas);
    return finished;
}

std::string VornEventProgress::GetEventDataUrl() {
    return RankingRequests::GameUrl(GET_EVENT_DATA_PATH);
}
std::string VornEventProgress::SendScoreUrl() {
    return RankingRequests::GameUrl(SEND_SCORE_PATH);
}
std::string VornEventProgress::GetLeaderboardUrl() {
    return RankingRequests::GameUrl(GET_LEADERBOARD_PATH);
}
std::string VornEventProgress::ClaimRewardUrl() {
    return RankingRequests::GameUrl(CLAIM_REWARD_PATH);
}
std::string VornEventProgress::GetFinishEventsUrl() {
    return RankingRequests::GameUrl(GET_FINISH_EVENTS_PATH);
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
    RankingRequests::UpdateScoreAndGetLeaderBoard(GET_LEADERBOARD_PATH, eventId, score, std::move(onComplete),
                                                  std::move(onError));
}

void VornEventProgress::ClaimReward(const std::string& eventId, std::function<void()> onSuccess,
                                    ErrorCallback onError) {
    RankingRequests::ClaimReward(CLAIM_REWARD_PATH, eventId, std::move(onSuccess), std::move(onError));
}

void VornEventProgress::GetFinishEvents(std::function<void(const std::vector<EventFinishedData>&)> onComplete,
                                        ErrorCallback onError) {
    RankingRequests::GetList<EventFinishedRawData, EventFinishedData>(
        GetFinishEventsUrl(), std::move(onComplete), std::move(onError));
}

} // namespace Vorn::Events
