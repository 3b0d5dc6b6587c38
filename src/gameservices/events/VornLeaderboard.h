// The global and per-country boards and the global score post.
#pragma once

#include "gameservices/core/VornCoreBase.h"
#include "gameservices/events/LeaderboardInfo.h"
#include "gameservices/requests/ISerializableObject.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Vorn::Events {

// Every call goes to the game host with the bearer token required and does nothing at all while no
// client component exists. A board reply that is no board object, or a malformed row, ends in
// onError(500, the reason).
class VornLeaderboard {
public:
    struct LeaderboardUpdateScoreRequest : SerializableObject<LeaderboardUpdateScoreRequest> {
        std::int64_t score = 0;
        ENGINE_FIELDS(LeaderboardUpdateScoreRequest, score)
    };

    static constexpr const char* GET_LEADERBOARD_GLOBAL_PATH = "/api/leaderboard/global";
    static constexpr const char* GET_LEADERBOARD_IN_COUNTRY_PATH = "/api/leaderboard/country";
    static constexpr const char* UPDATE_SCORE_PATH = "/api/leaderboard/update";

    static std::string GetLeaderboardGlobalUrl();
    static std::string GetLeaderboardInCountryUrl();
    static std::string UpdateScoreUrl();

    static void GetLeaderBoardGlobal(std::function<void(const Models::LeaderboardInfo&)> onComplete,
                                     ErrorCallback onError);
    static void GetLeaderBoardInCountry(std::function<void(const Models::LeaderboardInfo&)> onComplete,
                                        ErrorCallback onError);
    // Not throttled. Exactly "1" succeeds; any other reply is onError(200, "").
    static void UpdateScore(std::int64_t score, std::function<void()> onComplete, ErrorCallback onError);

    // Requests a board and converts the reply; shared with the season board.
    static void RequestBoard(std::string url, std::function<void(const Models::LeaderboardInfo&)> onComplete,
                             ErrorCallback onError);
};

} // namespace Vorn::Events
