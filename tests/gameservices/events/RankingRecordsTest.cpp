// The ranking records as the back end sends them: rank bands, board rows in both forms, events,
// finished events and boards, read from JSON and converted, with the malformed forms that must fail.
#include "gameservices/events/LeaderboardInfo.h"
#include "gameservices/events/VornEventProgress.h"
#include "gameservices/events/VornEventTimeline.h"
#include "gameservices/events/VornLeaderboadSeason.h"
#include "gameservices/events/VornLeaderboard.h"

#include "engine/serial/JsonRecord.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using Vorn::Events::VornEventProgress;
using Vorn::Events::VornEventTimeline;
using Vorn::Events::VornLeaderboadSeason;
using Vorn::Events::VornLeaderboard;
using Vorn::Models::LeaderboardInfo;
using Vorn::Models::LeaderboardItem;

TEST(RankingRecordsTest, BandsSplitIntoFirstAndLastRank) {
    struct Case {
        const char* range;
        int from;
        int to;
    };
    // A part that is no number, or too large for 32 bits, becomes 0 without an error, and spaces
    // around a number are allowed. Parts after the second are ignored, so "1|2|3" gives 1 and 2.
    const Case cases[] = {{"1|3", 1, 3}, {"a|3", 0, 3},   {"4|10", 4, 10},        {" 2 |x", 2, 0},
                          {"|", 0, 0},   {"1|2|3", 1, 2}, {"99999999999|5", 0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        const auto band = VornEventProgress::RewardTopData::From({c.range, "ss_001:5"});
        EXPECT_EQ(band.fromTop, c.from);
        EXPECT_EQ(band.toTop, c.to);
        EXPECT_EQ(band.reward, "ss_001:5");
    }
    // Without a separator there is no second part, and that throws, while an unreadable number
    // does not. "13" is therefore an error and not the band from 1 to 3.
    for (const char* malformed : {"1", "", "13"}) {
        SCOPED_TRACE(malformed);
        EXPECT_THROW(VornEventProgress::RewardTopData::From({malformed, ""}), std::out_of_range);
    }
}

TEST(RankingRecordsTest, EventRowsMarkTheAskingPlayerByAFifthPart) {
    struct Case {
        const char* row;
        const char* userId;
        const char* userName;
        const char* avatar;
        int score;
        bool isSelf;
    };
    // The fifth part counts by being there and not by its content: the row ending in a bare
    // separator splits into five parts, the last one empty, and is still the player's own.
    const Case cases[] = {{"u7|Ann|3|1200", "u7", "Ann", "3", 1200, false},
                          {"u7|Ann|3|1200|1", "u7", "Ann", "3", 1200, true},
                          {"u7|Ann|3|1200|", "u7", "Ann", "3", 1200, true},
                          {"u7|Ann|3|x", "u7", "Ann", "3", 0, false},
                          {"||0|-5", "", "", "0", -5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const auto user = VornEventProgress::UserData::From(c.row);
        EXPECT_EQ(user.userId, c.userId);
        EXPECT_EQ(user.userName, c.userName);
        EXPECT_EQ(user.avatar, c.avatar);
        EXPECT_EQ(user.score, c.score);
        EXPECT_EQ(user.isSelf, c.isSelf);
    }
    // The score is the fourth part, so rows with fewer parts throw. Only a score that is present
    // but unreadable falls back to 0.
    for (const char* malformed : {"u7|Ann|3", "", "u7"}) {
        SCOPED_TRACE(malformed);
        EXPECT_THROW(VornEventProgress::UserData::From(malformed), std::out_of_range);
    }
}

TEST(RankingRecordsTest, BoardRowsMarkTheAskingPlayerByASeventhPartOfZero) {
    struct Case {
        const char* row;
        std::int64_t score;
        bool isSelf;
    };
    // Here the content decides: only a seventh part of "0" marks the player, while "1", an empty
    // part or no part does not. This differs from event rows, so the two readers can't be swapped.
    const Case cases[] = {{"DE|Germany|u1|Ann|2|900|0", 900, true},
                          {"DE|Germany|u1|Ann|2|900", 900, false},
                          {"DE|Germany|u1|Ann|2|900|1", 900, false},
                          {"DE|Germany|u1|Ann|2|900|", 900, false},
                          {"DE|Germany|u1|Ann|2|8589934592|0", 8589934592, true},
                          {"DE|Germany|u1|Ann|2|many", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const auto item = LeaderboardItem::From(c.row);
        EXPECT_EQ(item.countryCode, "DE");
        EXPECT_EQ(item.country, "Germany");
        EXPECT_EQ(item.userId, "u1");
        EXPECT_EQ(item.userName, "Ann");
        EXPECT_EQ(item.avatar, "2");
        EXPECT_EQ(item.score, c.score);
        EXPECT_EQ(item.isSelf, c.isSelf);
    }
    // Five parts end before the score, which is the sixth.
    EXPECT_THROW(LeaderboardItem::From("DE|Germany|u1|Ann|2"), std::out_of_range);
}

TEST(RankingRecordsTest, AnEventReadsFromItsJsonAndConvertsItsBands) {
    // The field "extra" belongs to none of the records and must be ignored, so the server can add
    // fields without breaking the reader.
    const char* text = R"({"id":"e1","scoreType":"ss_001:1","triggerPoint":"level5","eventType":2,
        "endTime":639055008000000000,"endClaimTime":1,"milestones":"100:ss_001:5",
        "rewards":[{"topRange":"1|3","reward":"a"},{"topRange":"4|10","reward":"b"}],"extra":true})";
    const auto raw = engine::JsonRecord::FromJson<VornEventProgress::EventRawData>(text);
    // Fatal, because the next line dereferences the result.
    ASSERT_TRUE(raw);
    const auto event = VornEventProgress::EventData::From(*raw);
    EXPECT_EQ(event.id, "e1");
    EXPECT_EQ(event.triggerPoint, "level5");
    EXPECT_EQ(event.eventType, 2);
    EXPECT_EQ(event.endTime, 639055008000000000);
    EXPECT_EQ(event.milestones, "100:ss_001:5");
    ASSERT_EQ(event.rewards.size(), 2u);
    EXPECT_EQ(event.rewards[1].fromTop, 4);
    EXPECT_EQ(event.rewards[1].toTop, 10);
    EXPECT_EQ(event.rewards[1].reward, "b");

    // The same text feeds all three kinds of event, so the fields they share must keep the same
    // JSON names.
    const auto timeline = engine::JsonRecord::FromJson<VornEventTimeline::EventRawData>(text);
    ASSERT_TRUE(timeline);
    EXPECT_EQ(VornEventTimeline::EventData::From(*timeline).rewards.size(), 2u);
    const auto season = engine::JsonRecord::FromJson<VornLeaderboadSeason::EventRawData>(text);
    ASSERT_TRUE(season);
    EXPECT_EQ(VornLeaderboadSeason::EventData::From(*season).rewards[0].toTop, 3);
}

TEST(RankingRecordsTest, FinishedEventsConvertTheirRowsInOrder) {
    VornEventProgress::EventFinishedRawData raw;
    raw.id = "done";
    raw.top = 2;
    raw.reward = "ss_001:20";
    raw.milestones = "m";
    // The second row has a fifth part, so the check on index 1 proves both the marking and that
    // the order was kept.
    raw.topPlayerRawDatas = {"u1|A|1|300", "u2|B|0|200|1"};
    const auto finished = VornEventProgress::EventFinishedData::From(raw);
    EXPECT_EQ(finished.top, 2);
    ASSERT_EQ(finished.topPlayerDatas.size(), 2u);
    EXPECT_EQ(finished.topPlayerDatas[0].userName, "A");
    EXPECT_TRUE(finished.topPlayerDatas[1].isSelf);

    // Filled by position, so the order of the record's fields matters here. Its rows use the
    // seven-part board form with the country first, not the shorter form of the event rows above.
    VornLeaderboadSeason::EventFinishedRawData season{"s0", 7, "r", {"VN|Vietnam|g1|C|1|5|0"}};
    const auto seasonDone = VornLeaderboadSeason::EventFinishedData::From(season);
    EXPECT_EQ(seasonDone.rank, 7);
    ASSERT_EQ(seasonDone.topPlayerDatas.size(), 1u);
    EXPECT_TRUE(seasonDone.topPlayerDatas[0].isSelf);
}

TEST(RankingRecordsTest, BoardRepliesMustBeBoardObjects) {
    const auto info = LeaderboardInfo::FromReply(
        R"({"username":"Ann","avatar":"2","score":8589934592,"rank":3,"limit":50,
            "leaderboard":["DE|Germany|u1|Ann|2|900|0","VN|Vietnam|u2|Bo|1|800"]})");
    EXPECT_EQ(info.username, "Ann");
    EXPECT_EQ(info.score, 8589934592);
    EXPECT_EQ(info.rank, 3);
    EXPECT_EQ(info.limit, 50);
    ASSERT_EQ(info.leaderboard.size(), 2u);
    EXPECT_TRUE(info.leaderboard[0].isSelf);
    EXPECT_FALSE(info.leaderboard[1].isSelf);
    // An object without any fields is still a board, just an empty one. Missing fields are
    // accepted, while replies that are no object are refused.
    EXPECT_TRUE(LeaderboardInfo::FromReply("{}").leaderboard.empty());

    // Besides blank text and replies that are no object, the list holds a board with a row that is
    // too short, a rank of the wrong type and JSON that is cut off.
    for (const char* bad :
         {"", "  ", "null", "[]", "1", "{\"leaderboard\":[\"DE|x\"]}", "{\"rank\":\"high\"}", "{"}) {
        SCOPED_TRACE(bad);
        // The inputs fail at different stages, in the JSON or in a row, so the test asks only that
        // something is thrown and not which type.
        EXPECT_ANY_THROW(LeaderboardInfo::FromReply(bad));
    }
}

TEST(RankingRecordsTest, BodiesAreCompactJsonInDeclaredOrder) {
    VornEventProgress::EventScoreUpdateData score;
    score.eventId = "e1";
    score.score = 40;
    // The text is compared exactly, so changing the order in which the record declares its fields
    // changes the body and fails here.
    EXPECT_EQ(score.ToJsonBody(), R"({"eventId":"e1","score":40})");
    VornLeaderboadSeason::LeaderboardSeasonUpdateScoreRequest season;
    season.eventId = "s1";
    season.score = 1500;
    EXPECT_EQ(season.ToJsonBody(), R"({"eventId":"s1","score":1500})");
    VornLeaderboard::LeaderboardUpdateScoreRequest global;
    global.score = 1500;
    EXPECT_EQ(global.ToJsonBody(), R"({"score":1500})");
}

TEST(RankingRecordsTest, RatingPointsAreWrittenInTheInvariantForm) {
    struct Case {
        double value;
        const char* text;
    };
    // 2 gets no decimal point, 0.1 keeps its short form instead of the digits of its binary value,
    // and 1e20 takes an exponent with a capital E and a plus sign.
    const Case cases[] = {{1.5, "1.5"}, {2, "2"}, {-0.25, "-0.25"}, {0.1, "0.1"}, {1e20, "1E+20"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(VornEventTimeline::RatingPointText(c.value), c.text);
    }
}

} // namespace
