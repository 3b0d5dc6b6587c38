// Login over loopback: the record on the wire, the reply applied, the retry budget, relogin, attribution id.
#include "JsonModeClient.h"
#include "VornFixture.h"

#include "engine/base/TimeUtil.h"
#include "engine/io/DeviceInfo.h"
#include "engine/scene/Time.h"
#include "engine/scene/WallClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorntest {
namespace {

using testsupport::LoginReplySettings;
using testsupport::RouteFault;
using Vorn::VornCore;
using Vorn::VornCoreBase;
using Vorn::Utilities::Constants;

// Runs the login cycle against a loopback backend and checks the body sent, the values a reply
// puts into the client and the static Constants, and when an attempt is repeated. Logins that
// reach the backend are counted there; failures are counted through the static OnApiError event,
// which also covers attempts that send nothing. RecordApiErrors must come before Init, because an
// offline attempt fails inside that call. Replies are awaited with StepUntil, while retry delays
// are passed as game seconds. RecordingClient and JsonClient stand in for the normal client where
// the attribution id or the JSON mode is examined.
constexpr const char* LOGIN_PATH = "/sso/api/auth/sdk/login";

class LoginTest : public VornFixture {
protected:
    // Counts login attempts that failed without sending, by their error event.
    int LoginErrors(std::int64_t status) const {
        int count = 0;
        // Matched by part of the URL, so the host does not matter. The JSON mode's path has no sdk
        // part and is not counted.
        for (const auto& [url, s] : apiErrors)
            if (s == status && url.find("/api/auth/sdk/login") != std::string::npos) ++count;
        return count;
    }

    // Keeps the URL and status of every error raised from now on and drops the third value.
    // Earlier errors are not seen.
    void RecordApiErrors() {
        subscription =
            std::make_unique<Vorn::VornEvent<std::string, std::int64_t, std::string>::Subscription>(
                VornCoreBase::OnApiError, [this](std::string url, std::int64_t status, std::string) {
                    apiErrors.emplace_back(url, status);
                });
    }

    // Steps frames until `done` holds; the game seconds that took (more than `limit`: gave up).
    double GameSecondsUntil(const std::function<bool()>& done, double limit) {
        const double start = engine::Time::time();
        // The condition is tested before a frame is run, so one that already holds takes 0
        // seconds. Otherwise the result is exact to about one frame.
        while (!done() && engine::Time::time() - start <= limit)
            Frames(1);
        return engine::Time::time() - start;
    }

    std::vector<std::pair<std::string, std::int64_t>> apiErrors;
    // Declared after apiErrors and therefore destroyed before it, since the handler writes into
    // that vector.
    std::unique_ptr<Vorn::VornEvent<std::string, std::int64_t, std::string>::Subscription> subscription;
};

TEST_F(LoginTest, TheLoginBodyIsThirteenMembersThatASecondDecoderReads) {
    // Put in place before the client is made, so the login record cannot pick up facts of the
    // machine running the test.
    engine::DeviceInfo::Facts facts;
    facts.deviceName = "Test Phone";
    facts.deviceModel = "Model X";
    facts.deviceType = "Handheld";
    facts.operatingSystemFamily = "Linux";
    facts.processorType = "ARM64 8 cores";
    facts.processorCount = 8;
    facts.systemMemoryMB = 70000;
    facts.appVersion = "2.3.4";
    facts.appIdentifier = "com.island.test";
    facts.platform = engine::PlatformKind::IOS; // the game's client says 1 whatever the platform
    engine::DeviceInfo::Override(facts);

    auto settings = ClientSettings();
    // The blanks and the tab must be gone from the id the backend decodes.
    settings.appId = "  island-test \t";
    VornCore* client = MakeClient(settings);
    // Called without an id, so the client uses the device's own, which is compared below.
    client->Init();
    ASSERT_TRUE(StepUntil([&] { return client->IsLoggedIn(); }));
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(backend.LoginFaults().empty()) << backend.LoginFaults().front();
    ASSERT_EQ(backend.Logins().size(), 1u);
    const testsupport::DecodedLogin login = backend.Logins()[0];
    EXPECT_EQ(login.appId, "island-test");
    EXPECT_EQ(login.deviceId, engine::DeviceInfo::DeviceId());
    EXPECT_EQ(login.deviceId.size(), 36u);
    EXPECT_EQ(login.version, "2.3.4");
    EXPECT_EQ(login.os, 1);
    EXPECT_EQ(login.pkName, "com.island.test");
    EXPECT_EQ(login.sdkVersion, "1.2.1.1");
    EXPECT_EQ(login.deviceName, "Test Phone");
    EXPECT_EQ(login.deviceModel, "Model X");
    EXPECT_EQ(login.deviceType, "Handheld");
    EXPECT_EQ(login.operatingSystemFamily, "Linux");
    EXPECT_EQ(login.processorType, "ARM64 8 cores");
    EXPECT_EQ(login.processorCount, 8);
    EXPECT_EQ(login.systemMemorySize, 70000);
    const auto request = backend.RequestsTo(LOGIN_PATH).at(0);
    EXPECT_EQ(request.Header("Content-Type"), "application/x-msgpack");
    EXPECT_EQ(request.Header("PackageName"), "com.island.test");
    EXPECT_FALSE(request.HasHeader("Authorization"));
}

TEST_F(LoginTest, TheReplysNineMembersAreApplied) {
    LoginReplySettings reply;
    reply.tokenOverride = "ab cd ef";
    // Five minutes and a half ahead of the fixed device clock.
    reply.utcTime = engine::TimeUtil::UnixSecondsToTicks(engine::WallClock::NowUtc() + 330.5);
    reply.userId = "u-99";
    reply.logBatchSize = 25;
    // Zero stands for no value here: the current 20 stays, while the 60 on the next line is
    // applied.
    reply.delayTimeSendScore = 0;
    reply.delaySendTimePlay = 60;
    reply.isTest = true;
    reply.isNew = true;
    reply.allowTracking = true;
    backend.SetLoginReply(reply);
    int raised = 0;
    // Subscribed ahead of the counting handler, so that the count shows whether later handlers
    // still run after an exception.
    Vorn::VornEvent<>::Subscription throwing(VornCoreBase::OnLoginSuccess,
                                             [] { throw std::runtime_error("bad"); });
    Vorn::VornEvent<>::Subscription counting(VornCoreBase::OnLoginSuccess, [&] { ++raised; });

    VornCore* client = MakeClient();
    ASSERT_TRUE(LogIn(client));
    EXPECT_EQ(client->vornToken(), "abcdef") << "spaces removed";
    // The offset is server time minus device time, so a server that is ahead gives a positive
    // number.
    EXPECT_DOUBLE_EQ(client->DiffSecondWithServer.load(), 330.5);
    EXPECT_EQ(client->UserId, "u-99");
    EXPECT_TRUE(client->isTest);
    EXPECT_TRUE(client->IsNewUser);
    EXPECT_TRUE(client->IsAllowTracking);
    // These are static values and not members of the client, so a reply changes them for every
    // user of Constants.
    EXPECT_EQ(Constants::LogBatchSize, 25);
    EXPECT_EQ(Constants::DelayTimeSendScore, 20) << "0 keeps the current value";
    EXPECT_EQ(Constants::DelaySendTimePlay, 60);
    EXPECT_EQ(raised, 1) << "a throwing handler stops neither the others nor the login";
    EXPECT_FALSE(client->SharedState()->ShouldRelogin());
}

TEST_F(LoginTest, AReplyWithoutServerTimeLeavesTheClockOffsetAlone) {
    LoginReplySettings reply;
    // A server twelve seconds behind gives an offset of -12, which the replies below must leave in
    // place.
    reply.utcTime = engine::TimeUtil::UnixSecondsToTicks(engine::WallClock::NowUtc() - 12);
    backend.SetLoginReply(reply);
    VornCore* client = MakeClient();
    ASSERT_TRUE(LogIn(client));
    EXPECT_DOUBLE_EQ(client->DiffSecondWithServer.load(), -12);

    // Zero and negative times both count as absent. Taken as real times they would move the offset
    // by centuries.
    for (std::int64_t utcTime : {std::int64_t{0}, std::int64_t{-5}}) {
        reply.utcTime = utcTime;
        backend.SetLoginReply(reply);
        ASSERT_TRUE(LogIn(client));
        EXPECT_DOUBLE_EQ(client->DiffSecondWithServer.load(), -12) << utcTime;
    }
}

// The budget counts the first attempt. With 3, failures come at about 0, 10 and 20 game seconds,
// and then none for another 60.
TEST_F(LoginTest, WithoutNetworkLoginRetriesEveryTenSecondsUntilTheBudgetIsSpent) {
    RecordApiErrors();
    for (int budget : {20, 3}) {
        SCOPED_TRACE(budget);
        apiErrors.clear();
        auto settings = ClientSettings();
        settings.loginRetry = budget;
        VornCore* client = MakeClient(settings);
        engine::Network::SetReachable(false);
        client->Init("device-1");
        EXPECT_EQ(LoginErrors(504), 1) << "the first attempt fails inside Init";
        for (int attempt = 2; attempt <= budget; ++attempt) {
            // The limit of 15 lies above the expected 10, so a late or missing attempt shows up as
            // a wrong wait instead of an endless loop. The equality also notices two attempts made
            // at once, because the count would skip the awaited number.
            const double waited = GameSecondsUntil([&] { return LoginErrors(504) == attempt; }, 15);
            EXPECT_NEAR(waited, 10, 0.05) << "attempt " << attempt;
        }
        engine.RunSeconds(60);
        EXPECT_EQ(LoginErrors(504), budget) << "no attempt after the budget";
        EXPECT_EQ(backend.RequestCount(), 0u);
        engine::Network::SetReachable(true);
        // The old client has to be gone before the next round makes one, as a second live client
        // removes itself. The frame lets the destruction finish.
        engine::Object::Destroy(client->gameObject());
        Frames(1);
    }
}

TEST_F(LoginTest, AnUnreachableServerIs502AndRetriedTenSecondsLater) {
    RecordApiErrors();
    auto settings = ClientSettings();
    // Makes the client give up while the route is still silent, which is reported as 502.
    settings.requestTimeOut = 1;
    VornCore* client = MakeClient(settings);
    backend.Fail("POST", LOGIN_PATH, RouteFault::NeverAnswer, 3000ms);
    client->Init("device-1");
    ASSERT_TRUE(StepUntil([&] { return LoginErrors(502) == 1; }));
    // Lifted after the first failure has been seen, so the retry can succeed.
    backend.Fail("POST", LOGIN_PATH, RouteFault::None);
    const std::size_t before = backend.RequestsTo(LOGIN_PATH).size();
    // 9.5 seconds without a request and then 0.6 more bracket the retry at ten seconds.
    engine.RunSeconds(9.5);
    EXPECT_EQ(backend.RequestsTo(LOGIN_PATH).size(), before);
    engine.RunSeconds(0.6);
    ASSERT_TRUE(StepUntil([&] { return client->IsLoggedIn(); }));
}

TEST_F(LoginTest, AnEmptyTokenIsRetriedAndARefusalIsNot) {
    LoginReplySettings noToken;
    // The reply is a success in every other way; the missing token alone makes the client try
    // again.
    noToken.issueToken = false;
    backend.SetLoginReply(noToken);
    VornCore* client = MakeClient();
    client->Init("device-1");
    ASSERT_TRUE(StepUntil([&] { return backend.Logins().size() == 1; }));
    // Gives the client frames to handle the reply and start its ten-second wait before the game
    // time is run.
    Frames(5);
    backend.SetLoginReply({});
    engine.RunSeconds(10);
    ASSERT_TRUE(StepUntil([&] { return client->IsLoggedIn(); }));
    EXPECT_EQ(backend.Logins().size(), 2u);

    backend.FailLogins(400, R"({"StatusCode":400,"Message":"banned"})");
    // A second Init starts a new cycle on a client that was logged in. After the refusal it counts
    // as logged out, so the earlier token does not carry over.
    client->Init("device-1");
    ASSERT_TRUE(StepUntil([&] { return backend.Logins().size() == 3; }));
    Frames(5);
    // Three retry periods, enough for a repeat to be seen.
    engine.RunSeconds(30);
    Frames(5);
    EXPECT_EQ(backend.Logins().size(), 3u) << "a 400 ends the login cycle";
    EXPECT_FALSE(client->IsLoggedIn());
}

TEST_F(LoginTest, AnUnreadableReplyEndsTheLoginCycleWith500) {
    RecordApiErrors();
    VornCore* client = MakeClient();
    int cycle = 0;
    // Not MessagePack at all, no bytes, and MessagePack nil: none of them is a login reply.
    for (const std::string& body : {std::string("<html>busy</html>"), std::string(), std::string("\xC0")}) {
        SCOPED_TRACE(testing::PrintToString(body));
        ++cycle;
        backend.FailLogins(200, body);
        const std::size_t before = backend.Logins().size();
        client->Init("device-1");
        // The error list is not cleared between bodies, so the expected total grows by one each
        // round.
        ASSERT_TRUE(StepUntil([&] { return LoginErrors(500) == cycle; }));
        engine.RunSeconds(30);
        Frames(5);
        // One post per Init: a reply that arrives but cannot be read is not repeated, unlike one
        // with an empty token.
        EXPECT_EQ(backend.Logins().size(), before + 1) << "no retry every 10 s";
        EXPECT_FALSE(client->IsLoggedIn());
    }
}

TEST_F(LoginTest, AnInvalidRecordNeverLogsIn) {
    VornCore* client = MakeClient();
    // An explicitly empty id is not replaced by the device's own, as happens when Init gets no
    // argument.
    client->Init(std::string());
    engine.RunSeconds(30);
    EXPECT_EQ(backend.RequestCount(), 0u);
    // Raising the flag would make a logged-in client post again; here no poll is left to notice
    // it.
    client->SharedState()->SetShouldRelogin(true);
    engine.RunSeconds(1);
    EXPECT_EQ(backend.RequestCount(), 0u) << "its relogin poll ended at once";
}

TEST_F(LoginTest, TheReloginPollPostsWhileTheFlagIsRaised) {
    VornCore* client = MakeClient();
    ASSERT_TRUE(LogIn(client));
    engine.RunSeconds(2);
    EXPECT_EQ(backend.Logins().size(), 1u) << "nothing while the flag is down";

    // A failing reply leaves the flag raised, so the poll keeps posting.
    backend.FailLogins(500, R"({"Message":"busy"})");
    client->SharedState()->SetShouldRelogin(true);
    // Three logins are the original one and two from the poll, which shows that it repeats after a
    // failure.
    ASSERT_TRUE(StepUntil([&] { return backend.Logins().size() >= 3; })) << "one post after another";
    backend.FailLogins(0);
    ASSERT_TRUE(StepUntil([&] { return !client->SharedState()->ShouldRelogin(); }))
        << "cleared by a good reply";
    const std::size_t settled = backend.Logins().size();
    engine.RunSeconds(1);
    Frames(5);
    // One more post is allowed, since it may have been under way when the flag was cleared.
    EXPECT_LE(backend.Logins().size(), settled + 1) << "and the posting stops";
    EXPECT_TRUE(client->IsLoggedIn());
}

TEST_F(LoginTest, TheEnvironmentLineIsAlwaysLoggedAndTheTokenNever) {
    VornCore* client = MakeClient();
    client->logRuntime = true;
    ASSERT_TRUE(LogIn(client));
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Vorn Environment: Production"), 1);
    // An empty token would be found at position 0 of any message, so the check below cannot pass
    // by accident without a token.
    const std::string token = client->vornToken();
    for (const auto& entry : log.Entries())
        EXPECT_EQ(entry.message.find(token), std::string::npos) << entry.message;
}

// Records the attribution id instead of sending it.
class RecordingClient : public VornCore {
public:
    using VornCore::VornCore;
    // Ids in the order they were handed over; public so that a test can read it.
    std::vector<std::string> sent;

protected:
    void SendAttributionId(const std::string& id) override { sent.push_back(id); }
};

TEST_F(LoginTest, TheAttributionIdIsTriedSixTimesAtMost) {
    auto* client = engine::GameObject::Create("Vorn")->AddComponent<RecordingClient>(ClientSettings());
    int calls = 0;
    // An empty id means there is none yet. It uses up a try and is not sent.
    client->SetFunctionGetAdjustId([&] {
        ++calls;
        return std::string();
    });
    // Stopping at 29.9 and then at 30.1 seconds brackets the first try at thirty.
    engine.RunSeconds(29.9);
    EXPECT_EQ(calls, 0);
    engine.RunSeconds(0.2);
    EXPECT_EQ(calls, 1);
    engine.RunSeconds(300);
    EXPECT_EQ(calls, 6);
    EXPECT_TRUE(client->sent.empty());
}

TEST_F(LoginTest, TheAttributionIdGoesOutOnceLoggedIn) {
    auto* client = engine::GameObject::Create("Vorn")->AddComponent<RecordingClient>(ClientSettings());
    client->SetFunctionGetAdjustId([] { return std::string("adj-7"); });
    // The id is available at the first try, but being logged out holds it back without ending the
    // tries.
    engine.RunSeconds(31);
    EXPECT_TRUE(client->sent.empty()) << "not logged in yet: tried again later";
    ASSERT_TRUE(LogIn(client));
    engine.RunSeconds(31);
    EXPECT_EQ(client->sent, (std::vector<std::string>{"adj-7"}));
    // Time for several further tries: once sent, the id is not sent again.
    engine.RunSeconds(120);
    EXPECT_EQ(client->sent.size(), 1u);
}

} // namespace
} // namespace vorntest

namespace vorntest {
namespace {

TEST_F(LoginTest, AJsonModeClientLogsInWithJsonBodies) {
    LoginReplySettings reply;
    reply.logBatchSize = 40;
    backend.SetLoginReply(reply);
    auto* client = engine::GameObject::Create("Vorn")->AddComponent<JsonClient>(ClientSettings());
    EXPECT_EQ(client->GetRequestContentType(), Vorn::RequestContentType::Json);
    ASSERT_TRUE(LogIn(client));
    ASSERT_TRUE(backend.LoginFaults().empty()) << backend.LoginFaults().front();
    // at() throws when no request reached this path, so a login sent to the MessagePack path fails
    // the test cleanly.
    const auto request = backend.RequestsTo("/sso/api/auth/login").at(0);
    EXPECT_EQ(request.Header("Content-Type"), "application/json");
    EXPECT_EQ(backend.Logins().at(0).deviceId, "device-1");
    // Shows that the reply was read and applied in JSON mode too, not just that the request was
    // accepted.
    EXPECT_EQ(Constants::LogBatchSize, 40);
}

} // namespace
} // namespace vorntest
