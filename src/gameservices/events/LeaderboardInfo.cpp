// A board as the client hands it out.
#include "gameservices/events/LeaderboardInfo.h"

#include "engine/serial/JsonRecord.h"
#include "gameservices/requests/IResponseFormatter.h"

namespace Vorn::Models {

LeaderboardInfo LeaderboardInfo::From(const LeaderboardInfoRaw& raw) {
    LeaderboardInfo info;
    info.username = raw.username;
    info.avatar = raw.avatar;
    info.score = raw.score;
    info.rank = raw.rank;
    info.limit = raw.limit;
    info.leaderboard.reserve(raw.leaderboard.size());
    for (const std::string& row : raw.leaderboard)
        info.leaderboard.push_back(LeaderboardItem::From(row));
    return info;
}

LeaderboardInfo LeaderboardInfo::FromReply(std::string_view reply) {
    // The record reader takes a bare null as an empty record; a board reply must be an object.
    const std::size_t first = reply.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) throw DeserializeError("empty board reply");
    if (reply[first] != '{') throw DeserializeError("board reply is not a JSON object");
    std::string error;
    const std::optional<LeaderboardInfoRaw> raw =
        engine::JsonRecord::FromJson<LeaderboardInfoRaw>(reply, &error);
    if (!raw) throw DeserializeError(error.empty() ? std::string("unreadable board reply") : error);
    return From(*raw);
}

} // namespace Vorn::Models
