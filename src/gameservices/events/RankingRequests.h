// The requests that the ranking events and the leaderboard seasons make alike, each on its own path.
#pragma once

#include "gameservices/core/VornCoreBase.h"
#include "gameservices/events/RankingEventRecords.h"
#include "gameservices/events/RankingReply.h"
#include "gameservices/requests/FeatureRequest.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vorn::Events {

// Every request goes to the game host with the bearer token required and does nothing at all while no
// client component exists. A reply the conversions cannot handle ends in onError(500, the reason).
class RankingRequests {
public:
    // The game host's current base URL followed by the path (placeholders unfilled).
    static std::string GameUrl(std::string_view path);

    // The reply is a bare JSON array of Raw, each element read by Out::From in reply order.
    template <class Raw, class Out>
    static void SendForList(RequestInfo request, std::function<void(const std::vector<Out>&)> onComplete,
                            ErrorCallback onError) {
        FeatureRequest::Send<std::string>(
            std::move(request),
            [onComplete](const std::optional<std::string>& reply) {
                const std::vector<Out> items = RankingReply::ConvertArray<Raw, Out>(reply);
                if (onComplete) onComplete(items);
            },
            std::move(onError));
    }

    template <class Raw, class Out>
    static void GetList(std::string url, std::function<void(const std::vector<Out>&)> onComplete,
                        ErrorCallback onError) {
        SendForList<Raw, Out>(RequestInfo(std::move(url), "GET"), std::move(onComplete), std::move(onError));
    }

    // The path's {0} is the event id, sent as one path segment. Exactly "1" succeeds; any other reply is
    // onError(200, "").
    static void ClaimReward(std::string_view pathTemplate, const std::string& eventId,
                            std::function<void()> onSuccess, ErrorCallback onError);

    // A post to the path with {0} the event id (a path segment) and {1} the score, never throttled; the
    // reply is the board's rows.
    static void UpdateScoreAndGetLeaderBoard(
        std::string_view pathTemplate, const std::string& eventId, std::int32_t score,
        std::function<void(const std::vector<RankingEventRecords::UserData>&)> onComplete,
        ErrorCallback onError);

    // The score post of both event kinds, on their one throttle: nothing leaves while the throttle holds;
    // once a post has started the throttle restarts. The reply is not read.
    static void PostThrottledScore(const std::string& url, const std::string& eventId, std::int32_t score);
};

} // namespace Vorn::Events
