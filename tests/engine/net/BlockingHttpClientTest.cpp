// The blocking client from background threads, over real loopback HTTP.
#include "engine/net/BlockingHttpClient.h"
#include "engine/base/BackgroundThreads.h"
#include "engine/net/Network.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using namespace engine;
using namespace std::chrono_literals;
using testsupport::LoopbackReply;
using testsupport::RouteFault;

namespace {

// One request object goes out twice on the calling thread, first to a route answering 204 and then
// to one answering 401. What the server recorded is compared with what was set.
TEST(BlockingHttpClient, PostsBytesWithTheirMediaTypeAndReportsStatusReasonAndBody) {
    testsupport::LoopbackServer server;
    server.On("POST", "/api/analytic/log/event/batch", LoopbackReply::Text("", 204));
    server.On("POST", "/refused", LoopbackReply::Text("{\"Message\":\"no\"}", 401));

    const std::string batch("\x92\xa5level\x01", 8);
    HttpRequest request = HttpRequest::Post(server.Url("/api/analytic/log/event/batch"), ToBytes(batch),
                                            "application/x-msgpack");
    request.headers.Set("Authorization", "Bearer t0k3n");
    request.headers.Set("PackageName", "com.island.adventure");
    request.timeoutSeconds = 10;
    const auto ok = BlockingHttpClient().Send(request);
    EXPECT_EQ(ok.result, HttpResult::Success);
    EXPECT_EQ(ok.status, 204);
    EXPECT_EQ(ok.reasonPhrase, "No Content");

    // Only the URL changes, so the method, body and headers go out again as they were.
    request.url = server.Url("/refused");
    const auto refused = BlockingHttpClient().Send(request);
    // An error status is a finished exchange, so the status, reason and body must all come back
    // beside the error result, not just a failure.
    EXPECT_EQ(refused.result, HttpResult::ProtocolError);
    EXPECT_EQ(refused.status, 401);
    EXPECT_EQ(refused.reasonPhrase, "Unauthorized");
    EXPECT_EQ(refused.BodyText(), "{\"Message\":\"no\"}");

    const auto got = server.Requests();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].body, batch);
    EXPECT_EQ(got[0].Header("Content-Type"), "application/x-msgpack");
    EXPECT_EQ(got[0].Header("Authorization"), "Bearer t0k3n");
    EXPECT_EQ(got[0].Header("PackageName"), "com.island.adventure");
}

TEST(BlockingHttpClient, ManyBackgroundThreadsSendAtOnce) {
    testsupport::LoopbackServer server;
    server.On("POST", "/echo",
              [](const testsupport::RecordedRequest& r) { return LoopbackReply::Text(r.body); });
    BackgroundThreads threads;
    std::mutex mutex;
    std::vector<std::string> mismatches;
    std::atomic<int> done{0};
    constexpr int senders = 12;
    constexpr int perSender = 4;
    for (int t = 0; t < senders; ++t) {
        // The loop variable is copied because it moves on while the thread is still running;
        // everything else is shared by reference.
        ASSERT_TRUE(threads.Start("batch", [&, t](std::stop_token stop) {
            for (int i = 0; i < perSender; ++i) {
                // Each body is unique, such as "3:1" for the second request of sender 3, so a
                // reply handed to the wrong sender shows up as a mismatch.
                const std::string body = std::to_string(t) + ":" + std::to_string(i);
                HttpRequest request = HttpRequest::Post(server.Url("/echo"), ToBytes(body), "text/plain");
                request.timeoutSeconds = 10;
                const auto reply = BlockingHttpClient().Send(request, stop);
                if (!reply.ok() || reply.BodyText() != body) {
                    std::lock_guard lock(mutex);
                    mismatches.push_back(body + " -> " + reply.error + " " + reply.BodyText());
                }
                // Counted for mismatches too, so the total of 12 * 4 = 48 says that each send
                // returned, not that each was right.
                ++done;
            }
        }));
    }
    // The list of mismatches is read below without the lock, which is sound only once the senders
    // have finished.
    ASSERT_TRUE(threads.WaitUntilIdle(10000ms));
    EXPECT_EQ(done.load(), senders * perSender);
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(mismatches.empty()) << mismatches.front();
}

TEST(BlockingHttpClient, TimeOutStopAndReachabilityEndTheWait) {
    testsupport::LoopbackServer server;
    server.Fail("POST", "/hang", RouteFault::NeverAnswer, 4000ms);
    HttpRequest request = HttpRequest::Post(server.Url("/hang"), ToBytes("x"), "text/plain");

    // A time-out of one second ends the exchange as a connection error.
    request.timeoutSeconds = 1;
    const auto started = std::chrono::steady_clock::now();
    const auto timedOut = BlockingHttpClient().Send(request);
    // The lower bound sits a little under the second, so timer rounding cannot fail the test,
    // while an immediate error still would.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 900ms);
    EXPECT_EQ(timedOut.result, HttpResult::ConnectionError);
    EXPECT_EQ(timedOut.error, "Request timeout");

    // Without a time-out, a stop request (shutdown) ends it at once.
    request.timeoutSeconds = 0;
    std::stop_source stop;
    HttpResponse aborted;
    std::thread sender([&] { aborted = BlockingHttpClient().Send(request, stop.get_token()); });
    // The timed-out request was the first to arrive, so the second is the sender's. Waiting for it
    // makes the stop hit an exchange already under way.
    ASSERT_TRUE(server.WaitForRequests(2, 3000ms));
    const auto stopAt = std::chrono::steady_clock::now();
    stop.request_stop();
    sender.join();
    // The route stays silent for 4000ms, so returning within one second can only come from the
    // stop. The response is read after join(), when the sender no longer writes it.
    EXPECT_LT(std::chrono::steady_clock::now() - stopAt, 1000ms);
    EXPECT_EQ(aborted.result, HttpResult::ConnectionError);
    EXPECT_EQ(aborted.error, "Request aborted");

    // Offline: nothing is sent.
    ScopedNetworkReachability offline(NetworkReachability::NotReachable);
    // The earlier requests are already counted, so the check compares with this number instead of
    // zero.
    const std::size_t before = server.RequestCount();
    const auto notSent = BlockingHttpClient().Send(request);
    EXPECT_EQ(notSent.error, HttpResponse::NOT_REACHABLE);
    EXPECT_EQ(server.RequestCount(), before);
}

} // namespace
