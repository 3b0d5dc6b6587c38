// The loopback test server: faults and stopping are prompt and bounded.
#include "support/LoopbackServer.h"
#include "engine/net/BlockingHttpClient.h"

#include <gtest/gtest.h>

#include <thread>

using namespace engine;
using namespace std::chrono_literals;
using testsupport::LoopbackReply;
using testsupport::RouteFault;

namespace {

// Sends real HTTP requests to a local server and checks both the replies and the server's record
// of what arrived. The second test takes one server through a delayed reply and then a held one,
// so its request count carries over. The held request needs a client thread of its own, because
// Send blocks until Stop lets it go.
TEST(LoopbackServer, UnknownRoutesAnswer404AndAreRecorded) {
    testsupport::LoopbackServer server;
    EXPECT_EQ(server.BaseUrl().rfind("http://127.0.0.1:", 0), 0u);
    const auto reply = BlockingHttpClient().Send(HttpRequest::Get(server.Url("/nowhere?a=1")));
    EXPECT_EQ(reply.status, 404);
    ASSERT_EQ(server.RequestsTo("/nowhere").size(), 1u);
    EXPECT_EQ(server.RequestsTo("/nowhere")[0].query, "a=1");
    EXPECT_FALSE(server.RequestsTo("/nowhere")[0].HasHeader("REMOTE_ADDR"));
}

TEST(LoopbackServer, DelayHoldsTheReplyAndStopReleasesHeldRequestsAtOnce) {
    testsupport::LoopbackServer server;
    server.On("GET", "/late", LoopbackReply::Text("late"));
    server.Delay("GET", "/late", 100ms);
    const auto before = std::chrono::steady_clock::now();
    const auto late = BlockingHttpClient().Send(HttpRequest::Get(server.Url("/late")));
    // The bound is 10 ms below the delay, so a wait that ends slightly early still passes.
    EXPECT_GE(std::chrono::steady_clock::now() - before, 90ms);
    EXPECT_EQ(late.BodyText(), "late");

    server.Fail("GET", "/hang", RouteFault::NeverAnswer, testsupport::LoopbackServer::MAX_HOLD);
    HttpResponse held;
    std::thread client([&] {
        HttpRequest request = HttpRequest::Get(server.Url("/hang"));
        request.timeoutSeconds = 10;
        held = BlockingHttpClient().Send(request);
    });
    // The finished /late request counts too, so 2 means that /hang has arrived before Stop is
    // timed.
    ASSERT_TRUE(server.WaitForRequests(2, 3000ms));
    const auto stopAt = std::chrono::steady_clock::now();
    server.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - stopAt, 2000ms);
    // The client thread writes held, so it is read only after the join.
    client.join();
    EXPECT_NE(held.result, HttpResult::Success);
    server.Stop(); // again: nothing happens
}

} // namespace
