// The requests that the ranking events and the leaderboard seasons make alike.
#include "gameservices/events/RankingRequests.h"

#include "gameservices/core/DomainHelper.h"
#include "gameservices/requests/ApiUrl.h"

namespace Vorn::Events {

// Builds and sends the calls shared by the ranking events and seasons, taking the host from
// DomainHelper on each call. Event ids and scores are filled into path templates, except in the
// throttled post, which carries them in its body.
std::string RankingRequests::GameUrl(std::string_view path) {
    return DomainHelper::domainGame() + std::string(path);
}

void RankingRequests::ClaimReward(std::string_view pathTemplate, const std::string& eventId,
                                  std::function<void()> onSuccess, ErrorCallback onError) {
    FeatureRequest::SendExactOne(
        RequestInfo(ApiUrl::Make(DomainHelper::domainGame(), pathTemplate, ApiUrl::Segment(eventId)), "GET"),
        std::move(onSuccess), std::move(onError));
}

void RankingRequests::UpdateScoreAndGetLeaderBoard(
    std::string_view pathTemplate, const std::string& eventId, std::int32_t score,
    std::function<void(const std::vector<RankingEventRecords::UserData>&)> onComplete,
    ErrorCallback onError) {
    // The score travels in the address and no body is set. The reply's elements are plain strings,
    // each split by UserData::From.
    SendForList<std::string, RankingEventRecords::UserData>(
        RequestInfo(ApiUrl::Make(DomainHelper::domainGame(), pathTemplate, ApiUrl::Segment(eventId),
                                 std::to_string(score)),
                    "POST"),
        std::move(onComplete), std::move(onError));
}

void RankingRequests::PostThrottledScore(const std::string& url, const std::string& eventId,
                                         std::int32_t score) {
    VornCoreBase* client = VornCoreBase::GetInstance();
    // A missing client and a closed throttle end the same way, with no callback to tell the caller
    // that the score was dropped.
    if (!client || !client->IsAllowSendScore()) return;
    RankingEventRecords::EventScoreUpdateData body;
    body.eventId = eventId;
    body.score = score;
    RequestInfo request(url, "POST");
    FeatureRequest::SetBody(request, body);
    // Both callbacks are empty, so neither the reply nor an error reaches the caller.
    FeatureRequest::Send<std::string>(std::move(request), {}, {});
    // Restarted here and not in a callback, so a post that later fails still uses up its turn.
    client->ResetTimeSendScore();
}

} // namespace Vorn::Events
