// A board as the client hands it out.
#include "gameservices/events/LeaderboardInfo.h"

#include "engine/serial/JsonRecord.h"
#include "gameservices/requests/IResponseFormatter.h"
#include "gameservices/requests/JsonFormatter.h"

namespace Vorn::Models {

// Turns a board reply into the client's record in two steps: FromReply parses the JSON into the
// raw form, then From copies the standing and splits each row text through LeaderboardItem.
// Failures leave as exceptions, so a caller gets a whole board or none.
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
    // Text of only spaces, tabs or line breaks counts as empty and is refused before the parser
    // runs.
    if (reply.find_first_not_of(" \t\r\n") == std::string_view::npos)
        throw DeserializeError("empty board reply");
    std::string error;
    const std::optional<LeaderboardInfoRaw> raw =
        engine::JsonRecord::FromJson<LeaderboardInfoRaw>(reply, &error, REPLY_JSON);
    // The parser's own reason is passed on when it gives one; the fixed text covers a failure
    // without a reason.
    if (!raw) throw DeserializeError(error.empty() ? std::string("unreadable board reply") : error);
    return From(*raw);
}

} // namespace Vorn::Models
