// Event queues over loopback: full batches, the send-now drain, re-queueing, relogin, the pause flush, the
// bound.
#include "ClientFixture.h"
#include "JsonModeClient.h"

#include "engine/net/Network.h"
#include "engine/scene/WallClock.h"
#include "gameservices/analytics/VornAnalytics.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorntest {
namespace {

using Vorn::Parameter;
using Vorn::VornAnalytics;

// The route for MessagePack batches. The JSON client has a different one, and its test checks that
// this one stays unused.
constexpr const char* BATCH_ROUTE = "/analytics/api/analytic/log/event/batch";

// Each event carries a number, so lists of numbers show which events left, in what order and in
// which post, while the queue sizes show what stayed behind. Tests that expect no post first wait
// for outstanding posts to finish, since an empty list seen too early would prove nothing.
class EventQueueTest : public ClientFixture {
protected:
    // Batch events "ad_viewed" with "i" = first .. first + count - 1.
    static void LogBatchEvents(int first, int count) {
        for (int i = first; i < first + count; ++i)
            VornAnalytics::LogEvent("ad_viewed", {Parameter("i", std::int64_t{i})});
    }
    // The event name picks the queue: "funnel_log" goes to the send-now queue, which does not wait
    // for a full batch, while "ad_viewed" collects in the batch queue.
    static void LogSendNow(int first, int count) {
        for (int i = first; i < first + count; ++i)
            VornAnalytics::LogEvent("funnel_log", {Parameter("i", std::int64_t{i})});
    }

    // The order within a batch is kept, so comparing with Range also checks the sequence. A
    // parameter that is not a number makes stoi throw, which fails the test.
    static std::vector<int> Indices(const std::vector<testsupport::DecodedEvent>& events) {
        std::vector<int> out;
        for (const auto& event : events)
            out.push_back(std::stoi(event.Param("i")));
        return out;
    }
    static std::vector<int> Range(int first, int count) {
        std::vector<int> out;
        for (int i = first; i < first + count; ++i)
            out.push_back(i);
        return out;
    }
    // The batches as lists of indices, sorted by their first index (posts may arrive in any order).
    std::vector<std::vector<int>> AcceptedLists() const {
        // Sorting moves whole batches only; the events inside each keep the order in which they
        // were posted.
        std::vector<std::vector<int>> lists;
        for (const auto& batch : batches.Accepted())
            lists.push_back(Indices(batch.events));
        std::sort(lists.begin(), lists.end());
        return lists;
    }
};

TEST_F(EventQueueTest, FullBatchesGoAtLoginInOrderAndTheRestWaitsForThePauseFlush) {
    AllowTracking(10);
    Vorn::VornCore* client = Client();
    // 25 events with a batch size of 10 make two full batches and a remainder of 5, numbered 20 to
    // 24.
    LogBatchEvents(0, 25);
    EXPECT_EQ(client->Queues().requestQueue.Size(), 25u) << "nothing leaves before the login";

    ASSERT_TRUE(LogIn(client));
    ASSERT_TRUE(batches.WaitForAccepted(2, 5000ms));
    ASSERT_TRUE(PostsDone(client));
    EXPECT_EQ(AcceptedLists(), (std::vector<std::vector<int>>{Range(0, 10), Range(10, 10)}));
    EXPECT_EQ(client->Queues().requestQueue.Size(), 5u);
    for (const auto& batch : batches.Accepted())
        EXPECT_EQ(batch.contentType, "application/x-msgpack");
    EXPECT_TRUE(batches.Faults().empty()) << "the back end checks each batch's PackageName too";
    for (const auto& request : backend.RequestsTo(BATCH_ROUTE))
        EXPECT_EQ(request.Header("PackageName"), "com.island.adventure") << "posted on a background thread";

    // The pause is what lets a batch below the size limit go out.
    engine.SetPaused(true);
    ASSERT_TRUE(batches.WaitForAccepted(3, 5000ms));
    ASSERT_TRUE(PostsDone(client));
    EXPECT_EQ(Indices(batches.Accepted().back().events), Range(20, 5));
    EXPECT_EQ(client->Queues().requestQueue.Size(), 0u);
}

TEST_F(EventQueueTest, NineEventsWaitAndTheTenthSendsAllTen) {
    AllowTracking(10);
    Vorn::VornCore* client = Client();
    ASSERT_TRUE(LogIn(client));
    LogBatchEvents(0, 9);
    // Waiting for posts first makes the emptiness check meaningful: a post started too early at
    // nine events would have arrived by now.
    ASSERT_TRUE(PostsDone(client));
    EXPECT_TRUE(batches.All().empty());
    LogBatchEvents(9, 1);
    ASSERT_TRUE(batches.WaitForAccepted(1, 5000ms));
    EXPECT_EQ(AcceptedLists(), (std::vector<std::vector<int>>{Range(0, 10)}));
}

TEST_F(EventQueueTest, ALoginReplyRaisesTheBatchSizeForLaterBatches) {
    // A size of 25 shows that the limit comes from the login reply: 24 events stay queued and the
    // 25th releases them all as a single batch.
    AllowTracking(25);
    Vorn::VornCore* client = Client();
    ASSERT_TRUE(LogIn(client));
    LogBatchEvents(0, 24);
    ASSERT_TRUE(PostsDone(client));
    EXPECT_TRUE(batches.All().empty());
    LogBatchEvents(24, 1);
    ASSERT_TRUE(batches.WaitForAccepted(1, 5000ms));
    EXPECT_EQ(AcceptedLists(), (std::vector<std::vector<int>>{Range(0, 25)}));
}

TEST_F(EventQueueTest, OfflineEventsWaitForTheNextEventAndSendNowGoesWhole) {
    AllowTracking(10);
    Vorn::VornCore* client = Client();
    ASSERT_TRUE(LogIn(client));
    engine::Network::SetReachable(false);
    LogSendNow(0, 2);
    // Twelve is above the batch size of 10, so these events are held back by the missing network
    // and not by the limit.
    LogBatchEvents(100, 12);
    engine::Network::SetReachable(true);
    Frames(3);
    ASSERT_TRUE(PostsDone(client));
    EXPECT_TRUE(batches.All().empty()) << "coming back online sends nothing by itself";

    // One new send-now event drains its own queue, the two offline events included. It does not
    // release the batch queue, although 12 events there already exceed the limit.
    LogSendNow(2, 1);
    ASSERT_TRUE(batches.WaitForAccepted(1, 5000ms));
    ASSERT_TRUE(PostsDone(client));
    ASSERT_EQ(batches.Accepted().size(), 1u);
    EXPECT_EQ(Indices(batches.Accepted()[0].events), Range(0, 3))
        << "one post with every waiting send-now event";
    EXPECT_EQ(client->Queues().requestQueue.Size(), 12u);
}

TEST_F(EventQueueTest, WithoutTrackingOnlyThePauseFlushSendsBothQueuesWholeSendNowFirst) {
    testsupport::LoginReplySettings reply;
    reply.allowTracking = false;
    backend.SetLoginReply(reply);
    Vorn::VornCore* client = Client();
    // Three events before the login and nine after it show that neither the login nor later
    // logging sends anything while tracking is off.
    LogBatchEvents(0, 3);
    ASSERT_TRUE(LogIn(client));
    LogBatchEvents(3, 9);
    LogSendNow(50, 2);
    ASSERT_TRUE(PostsDone(client));
    EXPECT_TRUE(batches.All().empty());

    engine.SetPaused(true);
    ASSERT_TRUE(batches.WaitForAccepted(2, 5000ms));
    ASSERT_TRUE(PostsDone(client));
    // The order of acceptance matters here, so the batches are read directly and not through the
    // sorted helper.
    const auto accepted = batches.Accepted();
    ASSERT_EQ(accepted.size(), 2u);
    EXPECT_EQ(Indices(accepted[0].events), Range(50, 2)) << "send-now first";
    EXPECT_EQ(Indices(accepted[1].events), Range(0, 12)) << "the whole batch queue, no size limit";
}

TEST_F(EventQueueTest, PausingLoggedOutOrOfflineFlushesNothing) {
    AllowTracking(10);
    Vorn::VornCore* client = Client();
    LogBatchEvents(0, 4);
    engine.SetPaused(true);
    // The app has to be resumed so that the second pause is a fresh one. The first pause meets a
    // logged-out client, the second a logged-in client without a network.
    engine.SetPaused(false);
    // Four events are below the batch size, so the login releases nothing and the second pause
    // still has something to hold back.
    ASSERT_TRUE(LogIn(client));
    engine::Network::SetReachable(false);
    engine.SetPaused(true);
    ASSERT_TRUE(PostsDone(client));
    EXPECT_TRUE(batches.All().empty());
    EXPECT_EQ(client->Queues().requestQueue.Size(), 4u);
}

TEST_F(EventQueueTest, AFailedBatchComesBackBehindLaterEventsAndGoesAtTheNextTrigger) {
    AllowTracking(10);
    Vorn::VornCore* client = Client();
    ASSERT_TRUE(LogIn(client));
    batches.FailNext(1, 500);
    // The delay keeps the failing post out long enough for events 10 to 14 to enter the queue
    // before its batch returns.
    backend.Delay("POST", BATCH_ROUTE, 300ms);
    LogBatchEvents(0, 10);
    // Logged while the failing post is still out: they queue ahead of the batch that comes back.
    LogBatchEvents(10, 5);
    ASSERT_TRUE(PostsDone(client));
    ASSERT_EQ(batches.All().size(), 1u);
    EXPECT_EQ(batches.All()[0].answered, 500);
    // Fifteen waiting events are more than a full batch, yet the return of a failed batch does not
    // start a send; that takes a new event.
    EXPECT_EQ(client->Queues().requestQueue.Size(), 15u);
    EXPECT_TRUE(batches.Accepted().empty());

    backend.Delay("POST", BATCH_ROUTE, 0ms);
    // The queue holds 10 to 14, then 0 to 9. Event 15 makes 16 waiting, so the front ten leave: 10
    // to 14 and 0 to 4. Six remain, and event 19 brings them back to ten, which sends 5 to 9 and
    // 15 to 19.
    LogBatchEvents(15, 5);
    ASSERT_TRUE(batches.WaitForAccepted(2, 5000ms));
    ASSERT_TRUE(PostsDone(client));
    std::vector<int> first = {10, 11, 12, 13, 14, 0, 1, 2, 3, 4};
    std::vector<int> second = {5, 6, 7, 8, 9, 15, 16, 17, 18, 19};
    auto lists = AcceptedLists();
    ASSERT_EQ(lists.size(), 2u);
    // The helper sorts by first index, so the batch that starts with 5 comes before the one that
    // starts with 10.
    EXPECT_EQ(lists, (std::vector<std::vector<int>>{second, first}));
}

TEST_F(EventQueueTest, RefusedTokensRaiseTheReloginFlagOncePerFiveSecondsAndTheBatchesComeBack) {
    AllowTracking(10);
    Vorn::VornCore* client = Client();
    ASSERT_TRUE(LogIn(client));
    const double now = engine::WallClock::NowUtc();
    const double initialStamp = client->SharedState()->LoginTimestamp();
    backend.RevokeTokens();
    // Logins must fail too, otherwise the relogin could succeed and release the batches before the
    // flag and queues are checked.
    backend.FailLogins(500);

    LogBatchEvents(0, 10);
    ASSERT_TRUE(PostsDone(client));
    EXPECT_TRUE(client->SharedState()->ShouldRelogin());
    EXPECT_DOUBLE_EQ(client->SharedState()->LoginTimestamp(), now);
    EXPECT_NE(initialStamp, now);

    // A second refusal within 5 s leaves the flag and its time as they are.
    client->SharedState()->SetShouldRelogin(false);
    LogBatchEvents(10, 10);
    ASSERT_TRUE(PostsDone(client));
    EXPECT_FALSE(client->SharedState()->ShouldRelogin());
    EXPECT_DOUBLE_EQ(client->SharedState()->LoginTimestamp(), now);
    EXPECT_EQ(client->Queues().requestQueue.Size(), 20u) << "both batches came back";
    EXPECT_EQ(batches.All().size(), 0u) << "refused at the door, never decoded";

    // More than 5 s later three refused batches at once raise it once more.
    engine::WallClock::UseFixed(now + 6);
    // Twenty events are already waiting; these ten make thirty, which leave as three batches and
    // are all refused.
    LogBatchEvents(20, 10);
    ASSERT_TRUE(PostsDone(client));
    EXPECT_TRUE(client->SharedState()->ShouldRelogin());
    EXPECT_DOUBLE_EQ(client->SharedState()->LoginTimestamp(), now + 6);
    EXPECT_EQ(client->Queues().requestQueue.Size(), 30u);

    // The relogin poll answers the flag; the new login releases every waiting batch.
    backend.FailLogins(0);
    // The wait is longer than elsewhere because it has to cover the relogin poll and the new login
    // as well as the posts.
    ASSERT_TRUE(StepUntil([&] { return batches.AcceptedEvents().size() == 30; }, 8000ms));
    ASSERT_TRUE(PostsDone(client));
    std::vector<int> all = Indices(batches.AcceptedEvents());
    // Re-queued batches may arrive in any order, so only the set is compared: each number from 0
    // to 29 exactly once, nothing lost or sent twice.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, Range(0, 30));
}

TEST_F(EventQueueTest, ABackgroundPostWithoutATokenIsNotLoggedAndKeepsItsEvents) {
    AllowTracking(10);
    Vorn::VornCore* client = Client();
    std::vector<std::pair<std::int64_t, std::string>> errors;
    std::mutex errorsMutex;
    Vorn::VornCoreBase::OnApiError.Subscribe(
        [&](const std::string&, std::int64_t status, const std::string& text) {
            // Posts run on background threads and the error event may be raised there, so the list
            // is guarded for writing here and for reading below.
            std::lock_guard lock(errorsMutex);
            errors.emplace_back(status, text);
        });
    LogBatchEvents(0, 3);
    LogSendNow(0, 1);
    // Nobody has logged in, so the send is called directly. Each queue makes one attempt, which
    // gives the two errors, and both put their events back without a request reaching the back
    // end.
    client->Queues().SendAllEventQueueNowAndBatch();
    ASSERT_TRUE(PostsDone(client));
    std::lock_guard lock(errorsMutex);
    EXPECT_EQ(errors,
              (std::vector<std::pair<std::int64_t, std::string>>{{401, "Not Logged"}, {401, "Not Logged"}}));
    EXPECT_EQ(client->Queues().requestQueue.Size(), 3u);
    EXPECT_EQ(client->Queues().requestQueueSendNowBackgroundThread.Size(), 1u);
    EXPECT_EQ(backend.RequestCount(), 0u);
}

TEST_F(EventQueueTest, EventsCarryTheServerClockFromTheLogin) {
    testsupport::LoginReplySettings reply;
    const double device = engine::WallClock::NowUtc();
    // The server clock is set 90 seconds ahead of the device so that the two sources can be told
    // apart.
    reply.utcTime = engine::TimeUtil::UnixSecondsToTicks(device + 90);
    backend.SetLoginReply(reply);
    Vorn::VornCore* client = Client();
    VornAnalytics::LogEvent("ad_viewed", {});
    ASSERT_TRUE(LogIn(client));
    VornAnalytics::LogEvent("ad_viewed", {});
    // The time is stamped when an event is logged, not when it is sent: the event logged before
    // the login keeps device time even though it is still queued afterwards.
    const auto queued = client->Queues().requestQueue.PopAll();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ((*queued[0].parameters)[0], Parameter("utcTime", engine::TimeUtil::UnixSecondsToTicks(device)));
    EXPECT_EQ((*queued[1].parameters)[0],
              Parameter("utcTime", engine::TimeUtil::UnixSecondsToTicks(device + 90)));
    EXPECT_EQ((*queued[1].parameters)[1], Parameter("sdkVersion", Vorn::VornCoreBase::GetSDKVersion()));
}

TEST_F(EventQueueTest, BeyondTenThousandWaitingEventsTheOldestAreDroppedWithOneWarning) {
    Vorn::VornCore* client = Client();
    const int extra = 7;
    // There is no login, so nothing drains the queue. With 7 events over the bound, numbers 0 to 6
    // are dropped and 7 becomes the front; the seven drops share one warning.
    LogBatchEvents(0, static_cast<int>(Vorn::EventQueues::MAX_QUEUED_EVENTS) + extra);
    auto& queue = client->Queues().requestQueue;
    EXPECT_EQ(queue.Size(), Vorn::EventQueues::MAX_QUEUED_EVENTS);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Vorn event queue is full"), 1);
    const auto first = queue.TryPop();
    ASSERT_TRUE(first);
    // Index 2 is the event's own parameter, since utcTime and sdkVersion are placed ahead of it.
    EXPECT_EQ((*first->parameters)[2], Parameter("i", std::int64_t{extra})) << "the oldest went first";
}

TEST_F(EventQueueTest, WebBuildsPostOnTheMainThreadAndRequeueThere) {
    AllowTracking(10);
    Vorn::VornCore* client = Client();
    client->Queues().mainThreadSends = true;
    ASSERT_TRUE(LogIn(client));
    batches.FailNext(1, 500);
    LogBatchEvents(0, 10);
    // The ten events leave the main-thread queue as soon as the batch fills; a size of zero here
    // means they are in the post, not that they were accepted.
    EXPECT_EQ(client->Queues().requestQueueMainThread.Size(), 0u);
    // The reply is handled on the main thread, so the engine must be stepped until the failed
    // batch is back in its queue.
    ASSERT_TRUE(StepUntil([&] { return client->Queues().requestQueueMainThread.Size() == 10; }));
    EXPECT_EQ(client->Queues().InFlight(), 0u) << "no background thread";
    LogSendNow(0, 1);
    LogBatchEvents(10, 10);
    // 21 is the ten returned events, the ten new ones and the one send-now event.
    ASSERT_TRUE(StepUntil([&] { return batches.AcceptedEvents().size() == 21; }));
    EXPECT_EQ(client->Queues().requestQueue.Size(), 0u);
}

TEST_F(EventQueueTest, AJsonModeClientPostsItsBatchesAsJsonToTheJsonRoute) {
    AllowTracking(10);
    // The JSON client is created here directly in place of the fixture's usual one, and the frame
    // lets it start before the login.
    auto* client = engine::GameObject::Create("Vorn")->AddComponent<JsonClient>(ClientSettings());
    Frames(1);
    ASSERT_TRUE(LogIn(client));
    LogBatchEvents(0, 10);
    ASSERT_TRUE(batches.WaitForAccepted(1, 5000ms));
    ASSERT_TRUE(PostsDone(client));
    // gtest evaluates the streamed message only when the check fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(batches.Faults().empty()) << batches.Faults().front();
    const auto accepted = batches.Accepted();
    ASSERT_EQ(accepted.size(), 1u);
    EXPECT_FALSE(accepted[0].messagePack);
    EXPECT_EQ(accepted[0].contentType, "application/json");
    EXPECT_EQ(Indices(accepted[0].events), Range(0, 10));
    const auto posts = backend.RequestsTo("/analytics/api/analytic/log/eventbatch");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].Header("PackageName"), "com.island.adventure");
    EXPECT_TRUE(backend.RequestsTo(BATCH_ROUTE).empty());
}

} // namespace
} // namespace vorntest
