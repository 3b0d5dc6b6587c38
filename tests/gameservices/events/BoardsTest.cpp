// Seasons and the global and country boards over real loopback HTTP: lists, boards with the player's
// own row, score posts that are never throttled, claims, and replies that are no board.
#include "FeatureFixture.h"

#include "gameservices/events/VornLeaderboadSeason.h"
#include "gameservices/events/VornLeaderboard.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorntest {
namespace {

using testsupport::FakeFeatureServices;
using testsupport::LoopbackReply;
using Vorn::Events::VornLeaderboadSeason;
using Vorn::Events::VornLeaderboard;
using Vorn::Models::LeaderboardInfo;

// The board calls are static and take no client, so one has to be in place before a test makes its
// first call; SetUp sees to that.
class BoardsTest : public FeatureFixture {
protected:
    void SetUp() override { SetUpClient(); }
};

TEST_F(BoardsTest, EveryBoardArrivesWithThePlayersOwnRowMarked) {
    enum class Board { Global, Country, Season };
    struct Case {
        Board board;
        const char* path;
    };
    // One set of checks serves all three boards because each call delivers the same
    // LeaderboardInfo. Only the path differs, and the season board also takes an event id.
    const Case cases[] = {{Board::Global, "/game/api/leaderboard/global"},
                          {Board::Country, "/game/api/leaderboard/country"},
                          {Board::Season, "/game/api/leaderboardseason/leaderboard"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::optional<LeaderboardInfo> info;
        CallOutcome failure;
        const auto done = [&](const LeaderboardInfo& i) { info = i; };
        switch (c.board) {
        case Board::Global:
            VornLeaderboard::GetLeaderBoardGlobal(done, failure.Error());
            break;
        case Board::Country:
            VornLeaderboard::GetLeaderBoardInCountry(done, failure.Error());
            break;
        case Board::Season:
            VornLeaderboadSeason::GetLeaderBoard("s 1&x", done, failure.Error());
            break;
        }
        ASSERT_TRUE(StepUntil([&] { return info.has_value(); }));
        EXPECT_EQ(info->username, "Player 7");
        EXPECT_EQ(info->rank, 7);
        EXPECT_EQ(info->limit, 20);
        // This one is fatal because the loop below indexes 20 rows. Index 6 is the seventh row,
        // which agrees with the rank of 7 checked above, and no other row may be marked.
        ASSERT_EQ(info->leaderboard.size(), 20u);
        for (std::size_t i = 0; i < 20; ++i)
            EXPECT_EQ(info->leaderboard[i].isSelf, i == 6);
        EXPECT_EQ(info->leaderboard[0].countryCode, "DE");
        EXPECT_EQ(info->leaderboard[1].country, "Vietnam");
        EXPECT_EQ(info->leaderboard[0].score, 49000);
        const auto requests = backend.RequestsTo(c.path);
        ASSERT_EQ(requests.size(), 1u);
        if (c.board == Board::Season) {
            // An ampersand sent as it stands would end the parameter and turn x into a second one.
            // The encoded query shows what was sent, and Param shows that it decodes back to the
            // same id.
            EXPECT_EQ(requests[0].query, "eventId=s%201%26x");
            EXPECT_EQ(requests[0].Param("eventId"), "s 1&x");
        }
    }
}

TEST_F(BoardsTest, RepliesThatAreNoBoardEndIn500) {
    // The last reply is an object, but its row has five parts and stops before the score, so one
    // bad row fails the whole board.
    const char* replies[] = {"", "[]", "null", "text", R"({"leaderboard":["DE|Germany|u1|Ann|2"]})"};
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        features.Override("GET", "/game/api/leaderboard/global", LoopbackReply::Json(reply));
        CallOutcome outcome;
        VornLeaderboard::GetLeaderBoardGlobal([&](const LeaderboardInfo&) { ++outcome.successes; },
                                              outcome.Error());
        ASSERT_TRUE(Done(outcome));
        EXPECT_EQ(outcome.successes, 0);
        EXPECT_EQ(outcome.status, 500);
        EXPECT_FALSE(outcome.error.empty());
    }
}

TEST_F(BoardsTest, SeasonListsConvertTheirBandsAndRows) {
    // The optional tells a list that has not arrived from one that arrived empty. No error
    // callback is given, so a failed call shows up as the wait running out.
    std::optional<std::vector<VornLeaderboadSeason::EventData>> seasons;
    VornLeaderboadSeason::GetActiveEventsData([&](const auto& s) { seasons = s; }, {});
    ASSERT_TRUE(StepUntil([&] { return seasons.has_value(); }));
    ASSERT_EQ(seasons->size(), 1u);
    EXPECT_EQ((*seasons)[0].id, FakeFeatureServices::SEASON);
    EXPECT_EQ((*seasons)[0].eventType, 3);
    ASSERT_EQ((*seasons)[0].rewards.size(), 2u);
    EXPECT_EQ((*seasons)[0].rewards[1].fromTop, 4);

    std::optional<std::vector<VornLeaderboadSeason::EventFinishedData>> finished;
    VornLeaderboadSeason::GetFinishEvents([&](const auto& f) { finished = f; }, {});
    ASSERT_TRUE(StepUntil([&] { return finished.has_value(); }));
    ASSERT_EQ(finished->size(), 1u);
    EXPECT_EQ((*finished)[0].rank, 7);
    ASSERT_EQ((*finished)[0].topPlayerDatas.size(), 20u);
    EXPECT_TRUE((*finished)[0].topPlayerDatas[6].isSelf);
}

TEST_F(BoardsTest, ScorePostsAreSentAtOnceHoweverOftenTheyAreCalled) {
    // Taken before the first post, so that the wait further down is for exactly six more requests,
    // whatever was sent earlier.
    const std::size_t before = backend.RequestCount();
    // Sized once, so the elements stay in place while the callbacks report into them. Slots 0 to 2
    // belong to the season posts and 3 to 5 to the global ones.
    std::vector<CallOutcome> outcomes(6);
    for (int i = 0; i < 3; ++i) {
        VornLeaderboadSeason::UpdateScore(FakeFeatureServices::SEASON, 1500 + i, outcomes[i].Success(),
                                          outcomes[i].Error());
        // These scores start at 2 to the power 33. Cut to 32 bits they would arrive as 0, 1 and 2,
        // so the bodies below also prove that the global score keeps 64 bits.
        VornLeaderboard::UpdateScore(8589934592LL + i, outcomes[3 + i].Success(), outcomes[3 + i].Error());
    }
    ASSERT_TRUE(StepUntil([&] {
        for (const auto& o : outcomes)
            if (o.Calls() == 0) return false;
        return true;
    }));
    for (const auto& o : outcomes)
        EXPECT_EQ(o.successes, 1);
    ASSERT_TRUE(Settled(before + 6));
    // The posts are in flight together, so they may arrive in any order.
    const auto bodies = [this](const char* path) {
        // A set drops the order but would also merge equal bodies. That hides nothing here,
        // because the three scores sent to each path differ.
        std::set<std::string> out;
        for (const auto& request : backend.RequestsTo(path)) {
            EXPECT_EQ(request.Header("Content-Type"), "application/json");
            out.insert(request.body);
        }
        return out;
    };
    EXPECT_EQ(bodies("/game/api/leaderboardseason/update"),
              (std::set<std::string>{R"({"eventId":"s1","score":1500})", R"({"eventId":"s1","score":1501})",
                                     R"({"eventId":"s1","score":1502})"}));
    EXPECT_EQ(bodies("/game/api/leaderboard/update"),
              (std::set<std::string>{R"({"score":8589934592})", R"({"score":8589934593})",
                                     R"({"score":8589934594})"}));
}

TEST_F(BoardsTest, ScorePostsAndClaimsSucceedOnlyOnExactlyOne) {
    features.Override("POST", "/game/api/leaderboard/update", LoopbackReply::Text("ok"));
    CallOutcome global;
    VornLeaderboard::UpdateScore(5, global.Success(), global.Error());
    ASSERT_TRUE(Done(global));
    EXPECT_EQ(global.errors, 1);
    // The request itself went well, so the error callback gets the status 200. Callers can't take
    // a 200 in the error path to mean success.
    EXPECT_EQ(global.status, 200);

    features.SetClaimReply("0");
    CallOutcome claim;
    VornLeaderboadSeason::ClaimReward(FakeFeatureServices::SEASON, claim.Success(), claim.Error());
    ASSERT_TRUE(Done(claim));
    EXPECT_EQ(claim.errors, 1);
    EXPECT_EQ(claim.error, "");
    // The same claim now succeeds with only the reply changed, so the refusal above came from the
    // reply text and not from the event or the call.
    features.SetClaimReply("1");
    CallOutcome claimed;
    VornLeaderboadSeason::ClaimReward(FakeFeatureServices::SEASON, claimed.Success(), claimed.Error());
    ASSERT_TRUE(Done(claimed));
    EXPECT_EQ(claimed.successes, 1);
}

} // namespace
} // namespace vorntest
