// The global and per-country boards.
#include "gameservices/events/VornLeaderboard.h"

#include "gameservices/core/DomainHelper.h"
#include "gameservices/requests/FeatureRequest.h"

#include <utility>

namespace Vorn::Events {

// Fetches the two ranking boards and posts scores to the game host. The board calls differ only in
// their URL and share RequestBoard, which takes the reply as text and converts it before handing
// it on. The score post fills a JSON body and leaves judging the reply to FeatureRequest. The host
// is read again for each URL, and nothing is kept between calls.
std::string VornLeaderboard::GetLeaderboardGlobalUrl() {
    return DomainHelper::domainGame() + GET_LEADERBOARD_GLOBAL_PATH;
}
std::string VornLeaderboard::GetLeaderboardInCountryUrl() {
    return DomainHelper::domainGame() + GET_LEADERBOARD_IN_COUNTRY_PATH;
}
std::string VornLeaderboard::UpdateScoreUrl() {
    return DomainHelper::domainGame() + UPDATE_SCORE_PATH;
}

void VornLeaderboard::RequestBoard(std::string url,
                                   std::function<void(const Models::LeaderboardInfo&)> onComplete,
                                   ErrorCallback onError) {
    FeatureRequest::Send<std::string>(
        RequestInfo(std::move(url), "GET"),
        [onComplete](const std::optional<std::string>& reply) {
            // A missing reply is passed on as empty text, leaving the decision to FromReply. The
            // conversion runs before onComplete is tested, so a malformed board is still reported
            // when the caller gave no success callback.
            const Models::LeaderboardInfo info =
                Models::LeaderboardInfo::FromReply(reply.value_or(std::string()));
            if (onComplete) onComplete(info);
        },
        std::move(onError));
}

void VornLeaderboard::GetLeaderBoardGlobal(std::function<void(const Models::LeaderboardInfo&)> onComplete,
                                           ErrorCallback onError) {
    RequestBoard(GetLeaderboardGlobalUrl(), std::move(onComplete), std::move(onError));
}

void VornLeaderboard::GetLeaderBoardInCountry(std::function<void(const Models::LeaderboardInfo&)> onComplete,
                                              ErrorCallback onError) {
    RequestBoard(GetLeaderboardInCountryUrl(), std::move(onComplete), std::move(onError));
}

void VornLeaderboard::UpdateScore(std::int64_t score, std::function<void()> onComplete,
                                  ErrorCallback onError) {
    LeaderboardUpdateScoreRequest body;
    body.score = score;
    RequestInfo request(UpdateScoreUrl(), "POST");
    // The body has to be filled before the request is moved away. Without a client this leaves the
    // body unset, but SendExactOne then sends nothing either.
    FeatureRequest::SetBody(request, body);
    FeatureRequest::SendExactOne(std::move(request), std::move(onComplete), std::move(onError));
}

} // namespace Vorn::Events
