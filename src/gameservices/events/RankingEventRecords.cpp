// The conversions of the ranking events' shared records.
#include "gameservices/events/RankingEventRecords.h"

#include "engine/base/DotNetFormat.h"
#include "gameservices/events/RankingReply.h"
#include "gameservices/events/RowText.h"

namespace Vorn::Events {

// Converts the raw records into typed ones by splitting their joined texts, with Require called
// before parts are indexed. Too few parts throws, while an unreadable number becomes 0, so "1|x"
// gives the band 1 to 0.
RankingEventRecords::RewardTopData RankingEventRecords::RewardTopData::From(const RewardTopRawData& raw) {
    const std::vector<std::string> parts = RowText::Split(raw.topRange);
    RowText::Require(parts, 2, "rank band", raw.topRange);
    RewardTopData band;
    band.fromTop = engine::DotNetFormat::ParseInt(parts[0]).value_or(0);
    band.toTop = engine::DotNetFormat::ParseInt(parts[1]).value_or(0);
    band.reward = raw.reward;
    return band;
}

RankingEventRecords::UserData RankingEventRecords::UserData::From(std::string_view row) {
    const std::vector<std::string> parts = RowText::Split(row);
    RowText::Require(parts, 4, "board row", row);
    UserData user;
    user.userId = parts[0];
    user.userName = parts[1];
    user.avatar = parts[2];
    user.score = engine::DotNetFormat::ParseInt(parts[3]).value_or(0);
    // Only the presence of a fifth part counts, not its content: "u|n|a|7|" splits into five
    // parts, the last one empty, and still marks the row as the player's own.
    user.isSelf = parts.size() > 4;
    return user;
}

RankingEventRecords::EventFinishedData
RankingEventRecords::EventFinishedData::From(const EventFinishedRawData& raw) {
    EventFinishedData finished;
    finished.id = raw.id;
    finished.top = raw.top;
    finished.reward = raw.reward;
    finished.milestones = raw.milestones;
    // One malformed row throws here and discards the whole finished event, not just that row.
    finished.topPlayerDatas = RankingReply::ConvertEach<UserData>(raw.topPlayerRawDatas);
    return finished;
}

} // namespace Vorn::Events
