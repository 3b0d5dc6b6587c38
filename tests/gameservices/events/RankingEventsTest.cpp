// The progress and timeline ranking events over real loopback HTTP: the running event of a trigger
// point, boards of 20 rows, claims, finished events, malformed replies, and the shared score throttle.
#include "FeatureFixture.h"

#include "engine/scene/Time.h"
#include "gameservices/core/ClientTunables.h"
#include "gameservices/events/VornEventProgress.h"
#include "gameservices/events/VornEventTimeline.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorntest {
namespace {

using testsupport::FakeFeatureServices;
using testsupport::LoopbackReply;
using Vorn::Events::VornEventProgress;
using Vorn::Events::VornEventTimeline;

// The tests call static event methods and step the engine themselves, so replies arrive only while
// a test is waiting or running frames. PostScore tells a sent score from a dropped one by the
// client's throttle timer, without waiting for the network.
class RankingEventsTest : public FeatureFixture {
protected:
    void SetUp() override { SetUpClient(); }

    // Calls UpdateScore and says whether a post left: each post restarts the throttle at once. (The
    // server's record, checked at the end of each test, says the same once the posts have arrived.)
    bool PostScore(std::int32_t score, bool timeline = false) {
        // Read before the call, because a post that leaves sets the timer back to 0 inside
        // UpdateScore.
        const float counted = client->timeSendScore;
        if (timeline) {
            VornEventTimeline::UpdateScore(FakeFeatureServices::TIMELINE_EVENT, score);
        } else {
            VornEventProgress::UpdateScore(FakeFeatureServices::RUNNING_EVENT, score);
        }
        // Both halves are needed. If the timer already stood at 0, a dropped post would look like
        // a restart, so a call made at 0 reports false.
        return counted > 0.0f && client->timeSendScore == 0.0f;
    }
};

TEST_F(RankingEventsTest, TheRunningEventOfATriggerPointArrivesConverted) {
    std::optional<VornEventProgress::EventData> event;
    CallOutcome failure;
    VornEventProgress::GetEventData(
        FakeFeatureServices::RUNNING_TRIGGER, [&](const auto& e) { event = e; }, failure.Error());
    ASSERT_TRUE(StepUntil([&] { return event.has_value(); }));
    EXPECT_EQ(event->id, FakeFeatureServices::RUNNING_EVENT);
    EXPECT_EQ(event->triggerPoint, FakeFeatureServices::RUNNING_TRIGGER);
    EXPECT_EQ(event->endTime, FakeFeatureServices::FEB_1_2026);
    ASSERT_EQ(event->rewards.size(), 2u);
    EXPECT_EQ(event->rewards[0].fromTop, 1);
    EXPECT_EQ(event->rewards[0].toTop, 3);
    EXPECT_EQ(failure.errors, 0);

    const auto requests = backend.RequestsTo("/game/api/sdk/ranking/events");
    ASSERT_EQ(requests.size(), 1u);
    // The whole query is compared, so the order of the parameters counts as well as their values.
    // Type 2 stands for the progress events.
    EXPECT_EQ(requests[0].query, "rankingType=2&triggerPoint=level5");
}

TEST_F(RankingEventsTest, NoEventAndUnreadableEventsCallNothing) {
    const char* replies[] = {"", "[]", "not json"};
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        features.Override("GET", "/game/api/sdk/ranking/events", LoopbackReply::Json(reply));
        CallOutcome outcome;
        const std::size_t before = backend.RequestCount();
        VornEventProgress::GetEventData(
            "level5", [&](const auto&) { ++outcome.successes; }, outcome.Error());
        // No callback is expected, so there is nothing else to wait for. Without waiting for the
        // request to finish, the zero calls below would prove nothing.
        ASSERT_TRUE(Settled(before + 1));
        // Text that can't be read as an event ends without the error callback too. An event that
        // reads but holds a bad rank band is different: it ends in 500, as the test of malformed
        // replies shows.
        EXPECT_EQ(outcome.Calls(), 0);
    }
    CallOutcome none;
    const std::size_t before = backend.RequestCount();
    VornEventProgress::GetEventData(
        "level2", [&](const auto&) { ++none.successes; }, none.Error());
    ASSERT_TRUE(Settled(before + 1));
    EXPECT_EQ(none.Calls(), 0) << "the fixture answers other trigger points with an empty reply";
}

TEST_F(RankingEventsTest, TriggerPointsAndEventIdsAreEncoded) {
    const std::size_t before = backend.RequestCount();
    // Both callbacks are empty here, so only the request that leaves is checked. Sent unencoded,
    // the ampersand would make x a third parameter, which the count of two below rules out.
    VornEventProgress::GetEventData("level 5&x=1", {}, {});
    // The fake is told about this odd id first, so that the claim can succeed and the test is
    // about the encoding alone.
    features.AddRankingEvent("e/1?x");
    CallOutcome claim;
    VornEventProgress::ClaimReward("e/1?x", claim.Success(), claim.Error());
    ASSERT_TRUE(Done(claim));
    EXPECT_EQ(claim.successes, 1);
    ASSERT_TRUE(Settled(before + 2));
    const auto events = backend.RequestsTo("/game/api/sdk/ranking/events");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Param("triggerPoint"), "level 5&x=1");
    EXPECT_EQ(events[0].params.size(), 2u);
    const auto claims = backend.RequestsTo("/game/api/sdk/ranking/claim/e/1?x");
    ASSERT_EQ(claims.size(), 1u);
    // The lookup above uses the decoded path, while target holds what was really sent. A raw slash
    // would add a path segment and a raw question mark would start the query too early.
    EXPECT_EQ(claims[0].target, "/game/api/sdk/ranking/claim/e%2F1%3Fx?rankingType=2");
}

TEST_F(RankingEventsTest, ABoardOfTwentyRowsMarksThePlayersOwnRow) {
    struct Case {
        bool timeline;
        const char* query;
    };
    // The two kinds send the same parameters in opposite order, and the exact comparison below
    // holds each to its own.
    const Case cases[] = {{false, "rankingType=2&score=1500"}, {true, "score=1500&rankingType=1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        std::optional<std::vector<VornEventProgress::UserData>> rows;
        CallOutcome failure;
        // One generic callback serves both kinds. It stores into a list of progress rows, so the
        // timeline's rows must stay assignable to that type.
        const auto done = [&](const auto& r) { rows = r; };
        if (c.timeline) {
            VornEventTimeline::UpdateScoreAndGetLeaderBoard(FakeFeatureServices::TIMELINE_EVENT, 1500, done,
                                                            failure.Error());
        } else {
            VornEventProgress::UpdateScoreAndGetLeaderBoard(FakeFeatureServices::RUNNING_EVENT, 1500, done,
                                                            failure.Error());
        }
        ASSERT_TRUE(StepUntil([&] { return rows.has_value(); }));
        ASSERT_EQ(rows->size(), 20u);
        for (std::size_t i = 0; i < rows->size(); ++i) {
            EXPECT_EQ((*rows)[i].userId, "u" + std::to_string(i + 1));
            // Index 3 is the fourth row. The comparison runs for every row, so a second marked row
            // would fail as well.
            EXPECT_EQ((*rows)[i].isSelf, i == 3) << "only the row with a fifth part is the player's";
        }
        EXPECT_EQ((*rows)[0].score, 2000);
        EXPECT_EQ((*rows)[19].score, 100);
        const auto requests = backend.RequestsTo(
            std::string("/game/api/sdk/ranking/leaderboard/") +
            (c.timeline ? FakeFeatureServices::TIMELINE_EVENT : FakeFeatureServices::RUNNING_EVENT));
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back().method, "POST");
        EXPECT_EQ(requests.back().query, c.query);
        // The score travels in the query and the body stays empty, unlike the plain score posts,
        // which send JSON.
        EXPECT_EQ(requests.back().body, "");
    }
}

TEST_F(RankingEventsTest, MalformedRepliesFailThroughTheSuccessPathWith500) {
    enum class Call { Board, Finished, Event };
    struct Case {
        Call call;
        const char* reply;
    };
    // In order: a second row with three parts, an object where a list belongs, no text at all, a
    // finished event whose row has no separators, and an event whose band has no separator.
    const Case cases[] = {
        {Call::Board, R"(["u1|A|1|100","u2|B|2"])"},
        {Call::Board, R"({"rows":[]})"},
        {Call::Board, ""},
        {Call::Finished, R"([{"id":"d","topPlayerRawDatas":["bad row"]}])"},
        {Call::Event, R"({"id":"e","rewards":[{"topRange":"1","reward":"x"}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        CallOutcome outcome;
        // Generic, because the three calls deliver different types. Any call of it is a failure,
        // since one bad row or band must spoil the whole reply and not leave a shorter list.
        const auto success = [&](const auto&) { ++outcome.successes; };
        switch (c.call) {
        case Call::Board:
            features.Override("POST", "/game/api/sdk/ranking/leaderboard/ev-run",
                              LoopbackReply::Json(c.reply));
            VornEventProgress::UpdateScoreAndGetLeaderBoard("ev-run", 1, success, outcome.Error());
            break;
        case Call::Finished:
            features.Override("GET", "/game/api/sdk/ranking/finishes", LoopbackReply::Json(c.reply));
            VornEventProgress::GetFinishEvents(success, outcome.Error());
            break;
        case Call::Event:
            features.Override("GET", "/game/api/sdk/ranking/events", LoopbackReply::Json(c.reply));
            VornEventProgress::GetEventData("level5", success, outcome.Error());
            break;
        }
        ASSERT_TRUE(Done(outcome));
        EXPECT_EQ(outcome.successes, 0);
        EXPECT_EQ(outcome.errors, 1);
        // The fake did answer, so this status does not come from the connection: it reports that
        // the reply could not be converted.
        EXPECT_EQ(outcome.status, 500);
        EXPECT_FALSE(outcome.error.empty());
    }
}

TEST_F(RankingEventsTest, AnEmptyBoardIsAnEmptyList) {
    // A list without rows is a valid board and must reach the success callback, whereas a reply
    // without any text counts as malformed in the test above.
    features.Override("POST", "/game/api/sdk/ranking/leaderboard/ev-run", LoopbackReply::Json("[]"));
    std::optional<std::size_t> size;
    VornEventProgress::UpdateScoreAndGetLeaderBoard("ev-run", 5,
                                                    [&](const auto& rows) { size = rows.size(); }, {});
    ASSERT_TRUE(StepUntil([&] { return size.has_value(); }));
    EXPECT_EQ(*size, 0u);
}

TEST_F(RankingEventsTest, ClaimsSucceedOnlyOnExactlyOne) {
    struct Case {
        const char* reply;
        bool success;
    };
    // The reply is compared as text and not read as a number: a space in front or a leading zero
    // would still parse as 1, yet both are refused.
    const Case cases[] = {{"1", true}, {" 1", false}, {"true", false}, {"", false}, {"01", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        features.SetClaimReply(c.reply);
        for (bool timeline : {false, true}) {
            CallOutcome outcome;
            if (timeline) {
                VornEventTimeline::ClaimReward(FakeFeatureServices::TIMELINE_EVENT, outcome.Success(),
                                               outcome.Error());
            } else {
                VornEventProgress::ClaimReward(FakeFeatureServices::FINISHED_EVENT, outcome.Success(),
                                               outcome.Error());
            }
            ASSERT_TRUE(Done(outcome));
            EXPECT_EQ(outcome.successes, c.success ? 1 : 0);
            if (!c.success) {
                EXPECT_EQ(outcome.status, 200);
                // The error text is empty even for the reply "true", so a refused claim does not
                // hand on what the server wrote.
                EXPECT_EQ(outcome.error, "");
            }
        }
    }
    // Each kind claims with its own ranking type: 1 for the timeline, 2 for the progress events.
    const auto timelineClaims =
        backend.RequestsTo(std::string("/game/api/sdk/ranking/claim/") + FakeFeatureServices::TIMELINE_EVENT);
    // One timeline claim per reply, so five in all. Refused claims count too, since they reached
    // the server before the reply was judged.
    ASSERT_EQ(timelineClaims.size(), std::size(cases));
    for (const auto& claim : timelineClaims)
        EXPECT_EQ(claim.query, "rankingType=1");
    for (const auto& claim : backend.RequestsTo(std::string("/game/api/sdk/ranking/claim/") +
                                                FakeFeatureServices::FINISHED_EVENT))
        EXPECT_EQ(claim.query, "rankingType=2");
}

TEST_F(RankingEventsTest, FinishedEventsCarryTheirBoards) {
    std::optional<std::vector<VornEventProgress::EventFinishedData>> finished;
    VornEventProgress::GetFinishEvents([&](const auto& f) { finished = f; }, {});
    ASSERT_TRUE(StepUntil([&] { return finished.has_value(); }));
    ASSERT_EQ(finished->size(), 1u);
    const auto& done = (*finished)[0];
    EXPECT_EQ(done.id, FakeFeatureServices::FINISHED_EVENT);
    EXPECT_EQ(done.top, 4);
    EXPECT_EQ(done.reward, "ss_001:20");
    ASSERT_EQ(done.topPlayerDatas.size(), 20u);
    // The marked row at index 3 is the fourth, which agrees with the top of 4 checked above.
    EXPECT_TRUE(done.topPlayerDatas[3].isSelf);

    std::optional<std::vector<VornEventTimeline::EventFinishedData>> timeline;
    VornEventTimeline::GetFinishEvents([&](const auto& f) { timeline = f; }, {});
    ASSERT_TRUE(StepUntil([&] { return timeline.has_value(); }));
    ASSERT_EQ(timeline->size(), 1u);
    EXPECT_EQ((*timeline)[0].id, "tl-0") << "the fake lists the timeline's own finished events";
    const auto requests = backend.RequestsTo("/game/api/sdk/ranking/finishes");
    // The order of these two is fixed, because the second call was made only after the first had
    // been answered.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].query, "rankingType=2");
    EXPECT_EQ(requests[1].query, "rankingType=1");
}

TEST_F(RankingEventsTest, TimelineEventsAreLookedUpByAnInvariantRatingPoint) {
    std::optional<std::vector<VornEventTimeline::EventData>> events;
    // The fraction must be written with a point whatever the locale. A comma would change the
    // number the server reads.
    VornEventTimeline::GetActiveEventsData(1234.5, [&](const auto& e) { events = e; }, {});
    ASSERT_TRUE(StepUntil([&] { return events.has_value(); }));
    ASSERT_EQ(events->size(), 1u);
    EXPECT_EQ((*events)[0].id, FakeFeatureServices::TIMELINE_EVENT);
    EXPECT_EQ((*events)[0].rewards[1].toTop, 10);
    const auto requests = backend.RequestsTo("/game/api/sdk/ranking/events");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].query, "rankingType=1&ratingPoint=1234.5");

    const std::size_t before = backend.RequestCount();
    VornEventTimeline::GetActiveEventsData(1e21, {}, {});
    ASSERT_TRUE(Settled(before + 1));
    const auto all = backend.RequestsTo("/game/api/sdk/ranking/events");
    // Both lookups share one path, so the first, with 1234.5, is still in the list and the new one
    // is at index 1.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].Param("ratingPoint"), "1E+21") << "the exponent's sign is encoded, not read as a space";
}

TEST_F(RankingEventsTest, UpdateScoreEverySecondPostsAtMostOncePerTwentySecondsOfFixedSteps) {
    const std::size_t before = backend.RequestCount();
    std::vector<int> postedAt;
    bool first = true;
    for (int second = 1; second <= 65; ++second) {
        // Time advances before each call, so the call in round n comes n seconds into the loop,
        // and its score of n * 10 names the round.
        engine.RunSeconds(1);
        if (PostScore(second * 10)) postedAt.push_back(second);
        if (first) {
            EXPECT_TRUE(postedAt.empty()) << "dropped within 20 s of the client's creation";
            first = false;
        }
    }
    // With gaps of 20 or 21 seconds the posts fall near 20, 40 and 60, or at the latest 21, 42 and
    // 63. A fourth would need about 80, beyond the 65 rounds.
    ASSERT_EQ(postedAt.size(), 3u);
    for (std::size_t i = 1; i < postedAt.size(); ++i) {
        EXPECT_GE(postedAt[i] - postedAt[i - 1], 20);
        // A gap of 21 is allowed because the timer is a float built up from fixed steps. Its sum
        // may fall just short of 20 at the twentieth call, and then the next one posts.
        EXPECT_LE(postedAt[i] - postedAt[i - 1], 21);
    }
    ASSERT_TRUE(Settled(before + 3));
    const auto posts = features.ScorePosts(2);
    ASSERT_EQ(posts.size(), 3u) << "dropped scores are not queued";
    // Each post carries the score of its own call; they may overtake one another on the way.
    std::set<std::string> expected;
    for (int second : postedAt)
        expected.insert(R"({"eventId":"ev-run","score":)" + std::to_string(second * 10) + "}");
    // A post in round 21 must carry 210. Had a dropped score been kept and sent later, a body
    // would hold the score of an earlier round.
    EXPECT_EQ(std::set<std::string>(posts.begin(), posts.end()), expected);
    for (const auto& request : backend.RequestsTo("/game/api/sdk/ranking/updatescore")) {
        EXPECT_EQ(request.Header("Content-Type"), "application/json");
        EXPECT_EQ(request.Header("Authorization"), "Bearer " + client->vornToken());
    }
}

TEST_F(RankingEventsTest, TheTimelineSharesTheThrottleAndBoardsNeverTouchIt) {
    const std::size_t before = backend.RequestCount();
    // One second more than the delay, so that rounding in the summed steps can't hold the post
    // back.
    engine.RunSeconds(21);
    ASSERT_TRUE(PostScore(10));
    EXPECT_FALSE(PostScore(20, true)) << "a timeline post right after a progress post is dropped";
    engine.RunSeconds(5);
    const float counted = client->timeSendScore;
    VornEventProgress::UpdateScoreAndGetLeaderBoard(FakeFeatureServices::RUNNING_EVENT, 30, {}, {});
    // Exact comparison of floats is right here, because no step runs between the two reads.
    EXPECT_EQ(client->timeSendScore, counted) << "a board request is not throttled and leaves the throttle";
    engine.RunSeconds(16);
    // Since the progress post 5 + 16 = 21 seconds have passed. Had the board request restarted the
    // timer, only 16 would have, and this post would be dropped.
    EXPECT_TRUE(PostScore(40, true));
    // Three requests: the progress post, the board and the second timeline post. The dropped one
    // must not show up here.
    ASSERT_TRUE(Settled(before + 3));
    EXPECT_EQ(features.ScorePosts(2).size(), 1u);
    ASSERT_EQ(features.ScorePosts(1).size(), 1u);
    EXPECT_EQ(features.ScorePosts(1)[0], R"({"eventId":"tl-1","score":40})");
    EXPECT_EQ(backend.RequestsTo("/game/api/sdk/ranking/leaderboard/ev-run").size(), 1u);
}

TEST_F(RankingEventsTest, ALoginReplyWithALongerDelaySetsTheThrottle) {
    // Set directly in place of a login, as UpdateScore takes its delay from this value.
    Vorn::Utilities::Constants::DelayTimeSendScore = 60;
    engine.RunSeconds(30);
    EXPECT_FALSE(PostScore(1));
    engine.RunSeconds(31);
    // 30 + 31 = 61 seconds have passed, just over the delay. This also shows that the dropped call
    // at 30 did not restart the timer, or only 31 would count.
    EXPECT_TRUE(PostScore(2));
}

// Leaves out the client set-up of the other fixture, so each test decides for itself: one makes a
// client without logging in, the other has no client at all.
class RankingWithoutLoginTest : public FeatureFixture {};

TEST_F(RankingWithoutLoginTest, ALoggedOutScorePostIsLostAndStillRestartsTheThrottle) {
    client = MakeClient();
    engine.RunSeconds(21);
    VornEventProgress::UpdateScore("ev-run", 5);
    // The timer goes back to 0 although no request leaves, so a score sent soon after a login can
    // still be dropped because of this lost one.
    EXPECT_EQ(client->timeSendScore, 0.0f);
    CallOutcome claim;
    VornEventProgress::ClaimReward("ev-done", claim.Success(), claim.Error());
    // The status is there before any frame has run, so a claim without a login fails inside the
    // call itself.
    EXPECT_EQ(claim.status, 403);
    // Gives a request that was merely waiting the chance to leave; otherwise the count of 0 would
    // prove little.
    Frames(3);
    EXPECT_EQ(backend.RequestCount(), 0u);
}

TEST_F(RankingWithoutLoginTest, WithoutAClientNothingHappens) {
    CallOutcome outcome;
    VornEventProgress::GetEventData(
        "level5", [&](const auto&) { ++outcome.successes; }, outcome.Error());
    VornEventProgress::UpdateScore("ev-run", 5);
    VornEventTimeline::GetActiveEventsData(
        1, [&](const auto&) { ++outcome.successes; }, outcome.Error());
    Frames(5);
    // Neither callback runs, not even the error one, so a caller waiting for an answer gets none
    // when there is no client.
    EXPECT_EQ(outcome.Calls(), 0);
    EXPECT_EQ(backend.RequestCount(), 0u);
}

} // namespace
} // namespace vorntest
