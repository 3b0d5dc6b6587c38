// The request task over real loopback HTTP: headers, time-out, the error table, 401 and 600, the log.
#include "VornFixture.h"

#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/WeakRef.h"
#include "gameservices/requests/ISerializableObject.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorntest {
namespace {

using testsupport::LoopbackReply;
using testsupport::RouteFault;
using Vorn::RequestInfo;
using Vorn::VornCore;
using Vorn::VornCoreBase;

// The initial values show which fields a reply filled in: a field missing from the JSON keeps its
// value from here.
struct Item {
    std::string name = "unset";
    int count = 0;
    ENGINE_FIELDS(Item, name, count)
};

// Counts the callbacks instead of noting only that one ran, so a double delivery shows. The caller
// owns it, and it must outlive the request that writes to it.
struct Outcome {
    int successes = 0;
    int errors = 0;
    std::optional<std::string> text;
    std::int64_t status = 0;
    std::string error;
};

// Starts request coroutines on a real client and records in `events`, in order, what the static
// API error event and the callbacks deliver. The client is created but not logged in, so tests
// that need a token call LogIn first.
class RequestPipelineTest : public VornFixture {
protected:
    RequestPipelineTest() {
        client = MakeClient();
        apiErrors = std::make_unique<Vorn::VornEvent<std::string, std::int64_t, std::string>::Subscription>(
            VornCoreBase::OnApiError, [this](std::string url, std::int64_t status, std::string error) {
                // Uses the same list as the callbacks in Send, so one comparison proves that the
                // event is raised before the caller's error callback.
                events.push_back("api-error " + std::to_string(status) + " " + error);
                apiErrorUrls.push_back(std::move(url));
            });
    }

    RequestInfo Request(const std::string& path, const std::string& method = "GET") {
        return RequestInfo(backend.RoleUrl(path), method);
    }

    // Starts a text request; the outcome fills in as callbacks run.
    void Send(RequestInfo request, Outcome& outcome, bool forceAuthen = false) {
        // The callbacks keep a reference to `outcome` and may run frames later, so it has to stay
        // alive until the request has ended. A request refused locally fills it in before this
        // line returns.
        client->StartCoroutine(client->SendRequest<std::string>(
            std::move(request),
            [this, &outcome](const std::optional<std::string>& text) {
                events.push_back("success");
                ++outcome.successes;
                outcome.text = text;
            },
            [this, &outcome](std::int64_t status, const std::string& error) {
                events.push_back("error " + std::to_string(status) + " " + error);
                ++outcome.errors;
                outcome.status = status;
                outcome.error = error;
            },
            forceAuthen));
    }

    // No transfer left running, and a few frames for any completion already posted.
    bool TransfersDone() {
        // The result is taken before the extra frames, so it tells only whether the transfers
        // ended in time. The frames run in either case.
        const bool done = StepUntil([] { return engine::HttpClient::Current().ActiveTransfers() == 0; });
        Frames(3);
        return done;
    }

    bool Finished(const Outcome& outcome) {
        // Satisfied by the first callback of either kind. A test that wants to rule out a second
        // one has to step further itself.
        return StepUntil([&] { return outcome.successes + outcome.errors > 0; });
    }

    // Belongs to the scene, not to the fixture: one test destroys its game object and must not use
    // the pointer afterwards.
    VornCore* client = nullptr;
    std::vector<std::string> events;
    std::vector<std::string> apiErrorUrls;
    // Declared after the vectors its handler writes to. Members are destroyed in reverse order, so
    // the subscription goes first.
    std::unique_ptr<Vorn::VornEvent<std::string, std::int64_t, std::string>::Subscription> apiErrors;
};

// Sends one request before the login and one after it, to the same path. The recorded requests are
// then compared in order of arrival, so the first must be finished before the second starts.
TEST_F(RequestPipelineTest, HeadersFollowTheTokenAndTheRecord) {
    backend.AddOpen("GET", "/services/api/open", LoopbackReply::Text("ok"));
    backend.AddOpen("POST", "/services/api/open", LoopbackReply::Text("posted"));

    Outcome get;
    Send(Request("/services/api/open"), get);
    ASSERT_TRUE(Finished(get));
    EXPECT_EQ(get.text, "ok");

    ASSERT_TRUE(LogIn(client));
    Outcome post;
    RequestInfo withBody = Request("/services/api/open", "POST");
    withBody.SetBodyRaw({'{', '}'});
    Send(std::move(withBody), post);
    ASSERT_TRUE(Finished(post));

    auto received = backend.RequestsTo("/services/api/open");
    ASSERT_EQ(received.size(), 2u);
    const auto& first = received[0];
    EXPECT_FALSE(first.HasHeader("Authorization")) << "no token, no header at all";
    EXPECT_EQ(first.Header("Content-Type"), "application/json") << "also without a body";
    EXPECT_EQ(first.Header("PackageName"), "com.island.adventure");
    EXPECT_EQ(first.body, "");
    const auto& second = received[1];
    EXPECT_EQ(second.Header("Authorization"), "Bearer " + client->vornToken());
    EXPECT_EQ(second.body, "{}");
    EXPECT_EQ(second.Header("PackageName"), "com.island.adventure");
}

// The network check comes before the login check: the first case fails both and reports 504, not
// 403. No frame runs between the call and the comparison, so a failure that arrived later would
// fail the test.
TEST_F(RequestPipelineTest, OfflineAndUnauthenticatedCallsFailBeforeTheStartingCallReturns) {
    struct Case {
        bool reachable;
        bool forceAuthen;
        std::int64_t status;
        const char* text;
    };
    const Case cases[] = {{false, true, 504, "Network is not available"},
                          {false, false, 504, "Network is not available"},
                          {true, true, 403, "Vorn is not Init"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The list belongs to the fixture and would otherwise still hold the previous case's two
        // entries.
        events.clear();
        engine::Network::SetReachable(c.reachable);
        Outcome outcome;
        Send(Request("/services/api/anything"), outcome, c.forceAuthen);
        EXPECT_EQ(outcome.errors, 1) << "delivered inside the starting call";
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.error, c.text);
        const std::string status = std::to_string(c.status);
        EXPECT_EQ(events, (std::vector<std::string>{"api-error " + status + " " + c.text,
                                                    "error " + status + " " + c.text}));
    }
    // Reachability is shared state, so it is restored here. The frames that follow would also
    // reveal a refused request that had been kept and sent once the network was back.
    engine::Network::SetReachable(true);
    Frames(3);
    EXPECT_EQ(backend.RequestCount(), 0u) << "nothing was sent";
    EXPECT_EQ(apiErrorUrls.back(), backend.RoleUrl("/services/api/anything"));
}

// The component allows 1 s, the record 30 s, and the server holds the request for 4 s. Ending in
// under 3 s therefore proves that the component's value was used and that the server did not end
// the wait. The caller gets 502, the same status and text as for a connection failure.
TEST_F(RequestPipelineTest, TheComponentsTimeOutWinsAndATimeOutIsAConnectionError) {
    backend.Fail("GET", "/services/api/slow", RouteFault::NeverAnswer, 4000ms);
    client->requestTimeOut = 1;
    RequestInfo request = Request("/services/api/slow");
    request.SetTimeout(30);
    Outcome outcome;
    const auto started = std::chrono::steady_clock::now();
    Send(std::move(request), outcome);
    ASSERT_TRUE(StepUntil([&] { return outcome.errors > 0; }, 3500ms)) << "the record's 30 s did not survive";
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3000ms);
    EXPECT_EQ(outcome.status, 502);
    EXPECT_EQ(outcome.error, "Connection Error");
}

// The body could not be read as an Item, so any attempt to parse it would leave an error line in
// the log. Its absence shows that parsing is skipped when no one takes the result.
TEST_F(RequestPipelineTest, AReplyWithoutASuccessCallbackIsNotRead) {
    backend.AddOpen("GET", "/services/api/item", LoopbackReply::Text("not json"));
    bool errored = false;
    client->StartCoroutine(client->SendRequest<Item>(
        Request("/services/api/item"), {}, [&](std::int64_t, const std::string&) { errored = true; }, false));
    // With no callback to wait for, the test first makes sure the request reached the server.
    // TransfersDone alone could return at once if no transfer had begun.
    ASSERT_TRUE(backend.server().WaitForRequests(1, 3000ms));
    ASSERT_TRUE(TransfersDone());
    EXPECT_FALSE(errored);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "no read, so no reader error";
}

// An unreadable reply still counts as success, and the callback receives none. The second reply
// lacks `count` and has an unknown field; neither is an error, so the log holds one line for the
// two requests.
TEST_F(RequestPipelineTest, AnUnreadableSuccessReplyGivesNoneAndOneErrorLineEvenWithLoggingOff) {
    backend.AddOpen("GET", "/services/api/item", LoopbackReply::Text("<html>"));
    backend.AddOpen("GET", "/services/api/good", LoopbackReply::Json(R"({"name":"axe","extra":true})"));
    std::vector<std::optional<Item>> got;
    for (const char* path : {"/services/api/item", "/services/api/good"}) {
        client->StartCoroutine(client->SendRequest<Item>(
            Request(path), [&](const std::optional<Item>& item) { got.push_back(item); }, {}, false));
        // Character 14 is the first letter after "/services/api/": "i" for item, which expects one
        // result, and "g" for good, which expects two.
        ASSERT_TRUE(StepUntil([&] { return !got.empty() && got.size() == (path[14] == 'i' ? 1u : 2u); }));
    }
    EXPECT_FALSE(got[0]);
    ASSERT_TRUE(got[1]);
    EXPECT_EQ(got[1]->name, "axe");
    EXPECT_EQ(got[1]->count, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Failed to VornSerializer Deserialize "), 1);
}

// The exception's text reaches the error callback with status 500, although the server answered
// normally. This error callback does not write to `events`, so the list holds only the API error
// entry.
TEST_F(RequestPipelineTest, ASuccessCallbackThatThrowsBecomes500) {
    backend.AddOpen("GET", "/services/api/open", LoopbackReply::Text("ok"));
    Outcome outcome;
    client->StartCoroutine(client->SendRequest<std::string>(
        Request("/services/api/open"),
        [](const std::optional<std::string>&) { throw std::runtime_error("boom"); },
        [&](std::int64_t status, const std::string& error) {
            ++outcome.errors;
            outcome.status = status;
            outcome.error = error;
        },
        false));
    ASSERT_TRUE(StepUntil([&] { return outcome.errors > 0; }));
    EXPECT_EQ(outcome.status, 500);
    EXPECT_EQ(outcome.error, "boom");
    EXPECT_EQ(events, (std::vector<std::string>{"api-error 500 boom"}));
}

TEST_F(RequestPipelineTest, A401RunsTheCallbackWithTheOldTokenThenClearsItAndLogsInAgain) {
    backend.AddProtected("GET", "/game/api/protected", LoopbackReply::Text("secret"));
    ASSERT_TRUE(LogIn(client));
    // The server forgets the token while the client still holds it. The next request therefore
    // passes the local login check and is refused by the server.
    backend.RevokeTokens();
    const std::size_t loginsBefore = backend.Logins().size();
    bool tokenSetInCallback = false;
    Outcome outcome;
    client->StartCoroutine(client->SendRequest<std::string>(
        Request("/game/api/protected"), {},
        [&](std::int64_t status, const std::string& error) {
            // Read inside the callback, because the token is cleared right after it returns.
            // Clearing first would let the caller see a client that is already logged out.
            tokenSetInCallback = client->IsLoggedIn();
            ++outcome.errors;
            outcome.status = status;
            outcome.error = error;
        },
        true));
    ASSERT_TRUE(StepUntil([&] { return outcome.errors > 0; }));
    EXPECT_EQ(outcome.status, 401);
    EXPECT_EQ(outcome.error, "Unauthorized");
    EXPECT_TRUE(tokenSetInCallback);
    // Has to be checked before any further stepping, since the client logs in again by itself
    // within the following frames.
    EXPECT_FALSE(client->IsLoggedIn());
    ASSERT_TRUE(StepUntil([&] { return client->IsLoggedIn(); })) << "a new login follows";
    EXPECT_EQ(backend.Logins().size(), loginsBefore + 1);

    Outcome again;
    Send(Request("/game/api/protected"), again, true);
    ASSERT_TRUE(Finished(again));
    EXPECT_EQ(again.text, "secret") << "the new token is accepted";
}

// Status 600 raises three notices in a fixed order: the maintenance event, the API error event,
// then the caller's callback. An empty reply body goes through the same path with an empty
// message.
TEST_F(RequestPipelineTest, MaintenanceRaisesOnMaintainFirstAndLogsOut) {
    Vorn::VornEvent<std::string>::Subscription maintain(
        VornCoreBase::OnMaintain, [this](std::string message) { events.push_back("maintain " + message); });
    ASSERT_TRUE(LogIn(client));
    backend.SetMaintenance(true, "down");
    Outcome withMessage;
    // Sent without requiring a login, so the reply alone leads to the logout checked below.
    Send(Request("/config/api/config"), withMessage);
    ASSERT_TRUE(Finished(withMessage));
    EXPECT_EQ(events, (std::vector<std::string>{"maintain down", "api-error 600 down", "error 600 down"}));
    EXPECT_FALSE(client->IsLoggedIn());

    events.clear();
    backend.SetMaintenance(false);
    backend.AddOpen("GET", "/services/api/empty600", LoopbackReply::Text("", 600));
    Outcome empty;
    Send(Request("/services/api/empty600"), empty);
    ASSERT_TRUE(Finished(empty));
    EXPECT_EQ(events, (std::vector<std::string>{"maintain ", "api-error 600 ", "error 600 "}));
}

// The error text has two sources. If the body reads as an error message, its "Message" is used,
// even when it is missing and the text comes out empty, as for 409. Only a body that cannot be
// read falls back to the transport's status line, and that also logs one reader error.
TEST_F(RequestPipelineTest, OtherStatusesCarryTheServersMessageOrTheTransportsText) {
    backend.AddOpen("GET", "/services/api/bad",
                    LoopbackReply::Json(R"({"StatusCode":400,"Message":"no such item"})", 400));
    backend.AddOpen("GET", "/services/api/nomessage", LoopbackReply::Json(R"({"StatusCode":409})", 409));
    backend.AddOpen("GET", "/services/api/html", LoopbackReply{404, "<html>gone</html>", "text/html", {}, 0});
    struct Case {
        const char* path;
        std::int64_t status;
        std::string text;
        int readerErrors;
    };
    const Case cases[] = {{"/services/api/bad", 400, "no such item", 0},
                          {"/services/api/nomessage", 409, "", 0},
                          {"/services/api/html", 404, "HTTP/1.1 404 Not Found", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Each case compares an exact count, so lines from the case before must be gone.
        log.Clear();
        Outcome outcome;
        Send(Request(c.path), outcome);
        ASSERT_TRUE(Finished(outcome));
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.error, c.text);
        EXPECT_EQ(
            log.Count(engine::LogLevel::Error, "Failed to VornSerializer Deserialize Vorn.ErrorMessage"),
            c.readerErrors);
    }
}

// The second call keeps the original status 400 and swaps the text for that of the exception.
TEST_F(RequestPipelineTest, AnErrorCallbackThatThrowsHearsOnceMoreWithTheExceptionsMessage) {
    backend.AddOpen("GET", "/services/api/bad", LoopbackReply::Json(R"({"Message":"no"})", 400));
    std::vector<std::string> heard;
    client->StartCoroutine(client->SendRequest<std::string>(
        Request("/services/api/bad"), {},
        [&](std::int64_t status, const std::string& error) {
            heard.push_back(std::to_string(status) + " " + error);
            // Throws on the first call only. What happens if the repeated call throws as well is
            // not covered here.
            if (heard.size() == 1) throw std::runtime_error("callback failed");
        },
        false));
    ASSERT_TRUE(StepUntil([&] { return heard.size() >= 2; }));
    // Two more frames give a third call the chance to show up before the exact comparison.
    Frames(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"400 no", "400 callback failed"}));
}

TEST_F(RequestPipelineTest, NoCallbackRunsWhenTheClientGoesAwayWhileWaiting) {
    backend.Delay("GET", "/services/api/open", 300ms);
    backend.AddOpen("GET", "/services/api/open", LoopbackReply::Text("late"));
    Outcome outcome;
    Send(Request("/services/api/open"), outcome);
    // Waiting for the server to see the request makes sure that the client is destroyed in the
    // middle of the transfer and not before it was sent.
    ASSERT_TRUE(backend.server().WaitForRequests(1, 3000ms)) << "the server holds the reply back";
    engine::Object::Destroy(client->gameObject());
    Frames(1);
    // The late reply has to arrive before the counts mean anything; checking earlier would pass
    // even if a callback were still to come.
    ASSERT_TRUE(TransfersDone());
    EXPECT_EQ(outcome.successes + outcome.errors, 0);
}

// Two fields whose values the log must hide and one that must stay readable, so that masking the
// whole body would fail the test too.
struct Report : Vorn::SerializableObject<Report> {
    std::string appTokenKey;
    std::string clientToken;
    std::string name;
    ENGINE_FIELDS(Report, appTokenKey, clientToken, name)
};

// Puts credentials in three places, the body, the query and the login token, and searches every
// log entry for them. The line for this request must still exist and show the status and the
// harmless field.
TEST_F(RequestPipelineTest, TheRequestLogMasksCredentialsAndNeverShowsTheToken) {
    client->logRuntime = true;
    backend.AddOpen("POST", "/services/api/report", LoopbackReply::Text("1"));
    ASSERT_TRUE(LogIn(client));
    const std::string token = client->vornToken();
    ASSERT_FALSE(token.empty());

    Report report;
    report.appTokenKey = "adjust-secret-1234567890";
    report.clientToken = "fb-secret-0987654321";
    report.name = "visible";
    RequestInfo request(backend.RoleUrl("/services/api/report?apiKey=query-secret-555"), "POST");
    // Writes the report into the request, so this has to happen before the request is moved into
    // Send.
    client->GetRequestResolver().Resolve(request, report);
    Outcome outcome;
    Send(std::move(request), outcome, true);
    ASSERT_TRUE(Finished(outcome));

    bool sawReportLine = false;
    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.message.find(token), std::string::npos) << entry.message;
        // Looks for the token without its first six characters. A log line that shows just a short
        // beginning passes, while one that cuts off the beginning and prints the rest fails.
        EXPECT_EQ(entry.message.find(token.substr(6)), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find("adjust-secret-1234567890"), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find("fb-secret-0987654321"), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find("query-secret-555"), std::string::npos) << entry.message;
        if (entry.message.find("/services/api/report") != std::string::npos) {
            sawReportLine = true;
            EXPECT_NE(entry.message.find(": 200 send "), std::string::npos) << entry.message;
            EXPECT_NE(entry.message.find("visible"), std::string::npos) << entry.message;
        }
    }
    EXPECT_TRUE(sawReportLine);
    EXPECT_EQ(backend.RequestsTo("/services/api/report").at(0).Param("apiKey"), "query-secret-555")
        << "masked only in the log";
}

// Walks the multipart call through three states in one test: no token, a valid token and a revoked
// one. `heard` keeps growing, so each wait asks for the next size and each check reads the next
// index.
TEST_F(RequestPipelineTest, TheFormTwinSaysNotLoggedAndStillReportsA401) {
    backend.AddProtected("POST", "/game/api/upload", LoopbackReply::Text("stored"));
    std::vector<std::string> heard;
    // Builds a new form and request for each start, because both are handed over to the coroutine.
    auto start = [&] {
        engine::HttpForm form;
        form.AddField("name", "island");
        client->StartCoroutine(client->SendMultiPartFormData<std::string>(
            std::move(form), Request("/game/api/upload", "POST"), true,
            [&](const std::optional<std::string>& text) { heard.push_back("ok " + text.value_or("?")); },
            [&](std::int64_t status, const std::string& error) {
                heard.push_back(std::to_string(status) + " " + error);
            }));
    };
    start();
    // Compared without stepping a frame: the refusal arrives inside the starting call. Its text
    // differs from the "Vorn is not Init" of the plain request, though the status is 403 in both.
    EXPECT_EQ(heard, (std::vector<std::string>{"403 Not Logged"}));

    ASSERT_TRUE(LogIn(client));
    start();
    ASSERT_TRUE(StepUntil([&] { return heard.size() == 2; }));
    EXPECT_EQ(heard[1], "ok stored");
    const auto upload = backend.RequestsTo("/game/api/upload").at(0);
    ASSERT_EQ(upload.formParts.size(), 1u);
    EXPECT_EQ(upload.formParts[0].content, "island");
    EXPECT_FALSE(upload.HasHeader("PackageName"));

    backend.RevokeTokens();
    start();
    ASSERT_TRUE(StepUntil([&] { return heard.size() == 3; }));
    EXPECT_EQ(heard[2], "401 Unauthorized");
    // As with the plain request, the token is already gone when the 401 has been delivered, and a
    // new login follows in later frames.
    EXPECT_FALSE(client->IsLoggedIn());
    EXPECT_TRUE(StepUntil([&] { return client->IsLoggedIn(); })) << "and logs in again";
}

} // namespace
} // namespace vorntest
