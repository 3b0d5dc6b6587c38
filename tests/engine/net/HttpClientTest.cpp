// The main-loop HTTP client over real loopback HTTP: what arrives, what comes back, when, and when not.
#include "engine/net/HttpClient.h"
#include "engine/net/BlockingHttpClient.h"
#include "engine/net/HttpSettings.h"
#include "engine/net/Network.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MainThreadDispatcher.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"
#include "support/StepUntil.h"
#include "support/TestCertificate.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace engine;
using namespace std::chrono_literals;
using testsupport::LoopbackReply;
using testsupport::RouteFault;

namespace {

// Reads in binary mode so that the bytes compare exactly with what the server sent. A file that
// cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Gives each test its own server and its own temporary folder, along with the client that is
// current when the fixture is built. Exchange() covers the common case of one request and one
// reply; tests about handles, owners or timing call the client directly.
class HttpClientTest : public testsupport::EngineFixture {
protected:
    HttpClientTest() {
        // The process id and a random number keep test processes running side by side out of each
        // other's folders.
        folder = std::filesystem::temp_directory_path() /
                 ("island-http-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder);
    }
    ~HttpClientTest() override {
        // With an error code, a failed removal is not thrown as a filesystem error out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // Sends and steps frames until the callback ran; the response it got.
    std::optional<HttpResponse> Exchange(HttpRequest request, std::chrono::milliseconds bound = 5000ms) {
        std::optional<HttpResponse> got;
        // The handle must stay in scope while frames are stepped, because dropping it aborts the
        // request. That also covers running out of time: the callback refers to a local, and the
        // abort on return keeps it from being called later.
        auto handle = client.Send(std::move(request), [&](const HttpResponse& r) { got = r; });
        // An ASSERT cannot be used in a function that returns a value, so a time-out is recorded
        // here and an empty optional is returned. Callers assert on the reply before they read it.
        EXPECT_TRUE(testsupport::StepUntil(
            engine, [&] { return got.has_value(); }, bound));
        return got;
    }

    // Lists the top level only, in whatever order the file system gives. A partly written download
    // would be listed under any name it had.
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    testsupport::LoopbackServer server;
    HttpClient& client = HttpClient::Current();
    std::filesystem::path folder;
};

TEST_F(HttpClientTest, GetAndPostArriveAsSentAndTheReplyComesBack) {
    server.On("GET", "/getUTCTime", LoopbackReply::Json(R"({"success":true})"));
    // Echoing the body behind a prefix shows that the bytes survived both directions, and 201
    // shows that the status is passed on rather than assumed to be 200.
    server.On("POST", "/api/auth/sdk/login", [](const testsupport::RecordedRequest& r) {
        return LoopbackReply{201, "echo:" + r.body, "application/x-msgpack", {{"X-Reply", "yes"}}, 0};
    });

    HttpRequest get = HttpRequest::Get(server.Url("/getUTCTime?appId=a%20b&platform=1"));
    get.headers.Set("Content-Type", "application/json");
    get.headers.Set("PackageName", "com.island.adventure");
    auto getReply = Exchange(get);
    ASSERT_TRUE(getReply);
    EXPECT_EQ(getReply->result, HttpResult::Success);
    EXPECT_EQ(getReply->status, 200);
    EXPECT_EQ(getReply->reasonPhrase, "OK");
    EXPECT_EQ(getReply->error, "");
    EXPECT_EQ(getReply->BodyText(), R"({"success":true})");

    // The string starts with a zero byte, so its length of 11 must be given; without it the string
    // would end up empty and the test would prove nothing about binary bodies.
    const std::string binary("\x00\x01\xff\x93payload", 11);
    HttpRequest post =
        HttpRequest::Post(server.Url("/api/auth/sdk/login"), ToBytes(binary), "application/x-msgpack");
    post.headers.Set("Authorization", "Bearer token-1234567890");
    auto postReply = Exchange(post);
    ASSERT_TRUE(postReply);
    EXPECT_EQ(postReply->result, HttpResult::Success);
    EXPECT_EQ(postReply->status, 201);
    EXPECT_EQ(postReply->BodyText(), "echo:" + binary);
    // The server sent "X-Reply"; asking for "x-reply" checks that the lookup ignores case.
    EXPECT_EQ(postReply->headers.GetOr("x-reply"), "yes");
    EXPECT_EQ(postReply->headers.GetOr("Content-Type"), "application/x-msgpack");

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The two exchanges ran one after the other, so the order of arrival is known: the GET first,
    // then the POST.
    const auto& g = requests[0];
    EXPECT_EQ(g.method, "GET");
    EXPECT_EQ(g.path, "/getUTCTime");
    // The query must travel exactly as written, still escaped. Only the server's Param() turns
    // "a%20b" into "a b", so an extra round of escaping by the client would show in one of these
    // two checks.
    EXPECT_EQ(g.query, "appId=a%20b&platform=1");
    EXPECT_EQ(g.Param("appId"), "a b");
    EXPECT_EQ(g.Header("Content-Type"), "application/json"); // also without a body
    EXPECT_EQ(g.Header("PackageName"), "com.island.adventure");
    EXPECT_FALSE(g.HasHeader("Authorization"));
    EXPECT_EQ(g.body, "");
    const auto& p = requests[1];
    EXPECT_EQ(p.method, "POST");
    EXPECT_EQ(p.body, binary);
    EXPECT_EQ(p.Header("Content-Type"), "application/x-msgpack");
    EXPECT_EQ(p.Header("Authorization"), "Bearer token-1234567890");
    // An Expect header would have the client hold the body back until the server sends an interim
    // reply, costing a round trip.
    EXPECT_FALSE(p.HasHeader("Expect"));
}

TEST_F(HttpClientTest, MethodsAndBodiesTravelAsGiven) {
    struct Case {
        const char* method;
        std::string body;
        const char* contentType; // none: not set by the caller
        const char* expectedType;
    };
    // Between them the rows cover a body with and without a type, and no body at all. A body
    // without a type goes out as plain bytes, while an empty one gets no type, even for POST.
    const std::vector<Case> cases = {
        {"POST", "", nullptr, ""}, // empty POST: no made-up form type
        {"POST", "abc", nullptr, "application/octet-stream"},
        {"PUT", "{\"a\":1}", "application/json", "application/json"},
        {"DELETE", "", nullptr, ""},
        {"PATCH", "x", "text/plain", "text/plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " body \"" + c.body + "\"");
        // Clears the previous case's request, so that got[0] belongs to this one and the count of
        // one also catches a request sent twice.
        server.ClearRequests();
        server.On(c.method, "/m", LoopbackReply::Text("ok"));
        HttpRequest request;
        request.method = c.method;
        request.url = server.Url("/m");
        request.body = ToBytes(c.body);
        // A null type leaves the header unset, which is different from setting an empty one: it
        // lets the client apply its own default.
        if (c.contentType) request.headers.Set("Content-Type", c.contentType);
        auto reply = Exchange(request);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->result, HttpResult::Success) << reply->error;
        const auto got = server.Requests();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].method, c.method);
        EXPECT_EQ(got[0].body, c.body);
        EXPECT_EQ(got[0].Header("Content-Type"), c.expectedType);
    }
}

TEST_F(HttpClientTest, StatusesMapToTheirCategory) {
    struct Case {
        int status;
        HttpResult result;
    };
    // 304 counts as success although it is not a 2xx status, and 600 lies outside the usual range
    // but is still an ordinary error status to the client.
    const std::vector<Case> cases = {
        {200, HttpResult::Success},       {204, HttpResult::Success},       {304, HttpResult::Success},
        {400, HttpResult::ProtocolError}, {401, HttpResult::ProtocolError}, {404, HttpResult::ProtocolError},
        {500, HttpResult::ProtocolError}, {503, HttpResult::ProtocolError}, {600, HttpResult::ProtocolError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        const std::string path = "/status/" + std::to_string(c.status);
        // HTTP allows no body with 204 and 304, so the expected text is empty for those two.
        const std::string body =
            c.status == 204 || c.status == 304
                ? ""
                : R"({"StatusCode":)" + std::to_string(c.status) + R"(,"Message":"down"})";
        server.On("GET", path, LoopbackReply::Json(body, c.status));
        auto reply = Exchange(HttpRequest::Get(server.Url(path)));
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->result, c.result) << HttpResultName(reply->result);
        EXPECT_EQ(reply->status, c.status);
        EXPECT_EQ(reply->BodyText(), body);
        if (c.result == HttpResult::ProtocolError) {
            // A search limited to position 0 is a test for a prefix. For 404 the error must begin
            // with "HTTP/1.1 404 ", and the reason phrase after it is left open.
            EXPECT_EQ(reply->error.rfind("HTTP/1.1 " + std::to_string(c.status) + " ", 0), 0u)
                << reply->error;
        } else {
            EXPECT_EQ(reply->error, "");
        }
    }
}

// The caller needs the JSON to tell the player what is going on, so the unusual status must
// neither be rejected as malformed nor cost the reply its body.
TEST_F(HttpClientTest, MaintenanceStatusWithJsonBodyIsAProtocolErrorWithItsBody) {
    server.On("POST", "/api/user/set", LoopbackReply::Json(R"({"StatusCode":600,"Message":"down"})", 600));
    auto reply = Exchange(HttpRequest::Post(server.Url("/api/user/set"), ToBytes("{}"), "application/json"));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result, HttpResult::ProtocolError);
    EXPECT_EQ(reply->status, 600);
    EXPECT_EQ(reply->BodyText(), R"({"StatusCode":600,"Message":"down"})");
    EXPECT_FALSE(reply->ok());
}

TEST_F(HttpClientTest, ServerThatNeverAnswersGivesAConnectionErrorAfterTheTimeOut) {
    server.Fail("GET", "/hang", RouteFault::NeverAnswer, 3000ms);
    HttpRequest request = HttpRequest::Get(server.Url("/hang"));
    request.timeoutSeconds = 1;
    const auto started = std::chrono::steady_clock::now();
    // The bound of 2500ms lies between the time-out of one second and the 3000ms for which the
    // server stays silent. An answer inside it therefore comes from the client's own time-out.
    auto reply = Exchange(request, 2500ms);
    const auto waited = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result, HttpResult::ConnectionError);
    EXPECT_EQ(reply->error, "Request timeout");
    // Slightly less than the full second, to allow for timer rounding.
    EXPECT_GE(waited, 900ms);
}

TEST_F(HttpClientTest, BrokenOrRefusedConnectionsAreConnectionErrors) {
    server.Fail("GET", "/drop", RouteFault::CloseConnection);
    auto dropped = Exchange(HttpRequest::Get(server.Url("/drop")));
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->result, HttpResult::ConnectionError);
    // The wording is left open here, since only the kind of failure matters when a connection
    // breaks midway.
    EXPECT_FALSE(dropped->error.empty());

    // The URL is built while the server still runs. Once it has stopped, nothing listens on that
    // port and connecting fails.
    const std::string url = server.Url("/gone");
    server.Stop();
    auto refused = Exchange(HttpRequest::Get(url));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->result, HttpResult::ConnectionError);
    EXPECT_EQ(refused->error, "Cannot connect to destination host");
    // Zero means that no status line was received, which tells this case apart from an error sent
    // by a server.
    EXPECT_EQ(refused->status, 0);
}

TEST_F(HttpClientTest, CallbackRunsOnTheMainLoopInALaterFrameNeverInsideTheCall) {
    server.On("GET", "/t", LoopbackReply::Text("t"));
    const auto mainThread = std::this_thread::get_id();
    int64_t sentFrame = -1;
    int64_t answeredFrame = -1;
    std::thread::id answeredOn;
    HttpRequestHandle handle;

    // Sent from a frame hook that runs before the frame drains the main-thread work: even a reply
    // that is already there by then waits for the next frame.
    auto hook = engine.AddHook(FramePhase::BeginFrame, [&] {
        // The hook runs at the start of each frame, but the request must be sent once only. The
        // frame number doubles as the flag for that.
        if (sentFrame >= 0) return;
        sentFrame = engine.frameCount();
        handle = client.Send(HttpRequest::Get(server.Url("/t")), [&](const HttpResponse&) {
            answeredFrame = engine.frameCount();
            answeredOn = std::this_thread::get_id();
        });
        // Give the worker every chance to finish inside this frame.
        ASSERT_TRUE(server.WaitForRequests(1, 2000ms));
        // Holds the frame until work for the main thread is queued. The reply is then ready before
        // this frame drains its work, which is the very case that could run the callback too
        // early.
        MainThreadDispatcher::Instance().WaitForWork(2000ms);
    });
    ASSERT_TRUE(testsupport::StepUntil(engine, [&] { return answeredFrame >= 0; }));
    // The hook refers to this function's locals, so it has to go before they do.
    engine.RemoveHook(hook);
    // Strictly greater: a callback run in the sending frame would give equal numbers.
    EXPECT_GT(answeredFrame, sentFrame);
    EXPECT_EQ(answeredOn, mainThread);

    // Answered without sending: still not inside the call, still a later frame.
    ScopedNetworkReachability offline(NetworkReachability::NotReachable);
    int calls = 0;
    auto offlineHandle =
        client.Send(HttpRequest::Get(server.Url("/t")), [&](const HttpResponse&) { ++calls; });
    // The answer is known at once when offline, yet the caller must get its handle back before the
    // callback can run. Exactly one frame later it has run.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(offlineHandle.IsPending());
    engine.Step(engine.FrameDuration());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(offlineHandle.IsPending());
}

TEST_F(HttpClientTest, AbortedOrDroppedRequestsNeverCallBack) {
    server.On("GET", "/slow", LoopbackReply::Text("late"));
    // The slow replies are due after 200ms and the sentinel after 400ms. When the sentinel
    // arrives, the others would have called back already, so a count of zero means something.
    server.Delay("GET", "/slow", 200ms);
    server.On("GET", "/sentinel", LoopbackReply::Text("s"));
    server.Delay("GET", "/sentinel", 400ms);

    int calls = 0;
    auto aborted = client.Send(HttpRequest::Get(server.Url("/slow")), [&](const HttpResponse&) { ++calls; });
    // The optional lets the test destroy the handle at a chosen moment, apart from the explicit
    // abort and the assignment.
    std::optional<HttpRequestHandle> dropped;
    dropped.emplace(
        client.Send(HttpRequest::Get(server.Url("/slow")), [&](const HttpResponse&) { ++calls; }));
    HttpRequestHandle replaced =
        client.Send(HttpRequest::Get(server.Url("/slow")), [&](const HttpResponse&) { ++calls; });
    // All three must have reached the server first; otherwise the test might only cover requests
    // cancelled before they were sent.
    ASSERT_TRUE(server.WaitForRequests(3, 2000ms));

    aborted.Abort();
    EXPECT_TRUE(aborted.IsAborted());
    EXPECT_FALSE(aborted.IsPending());
    dropped.reset();
    bool sentinel = false;
    // Assigning over a handle aborts what it held.
    replaced =
        client.Send(HttpRequest::Get(server.Url("/sentinel")), [&](const HttpResponse&) { sentinel = true; });
    ASSERT_TRUE(testsupport::StepUntil(engine, [&] { return sentinel; }));
    // Aborted transfers may wind down after their handles are gone, so the count is checked once
    // the client has none left.
    EXPECT_TRUE(testsupport::StepUntil(
        engine, [&] { return client.ActiveTransfers() == 0; }, 2000ms));
    EXPECT_EQ(calls, 0);
}

// An empty component, needed only as an owner that dies together with its game object.
class Holder : public Component {};

// Three requests share one counter and differ only in their owner: a token that is released, a
// component that is destroyed, and a token that is kept. Just the last may call back.
TEST_F(HttpClientTest, RequestWhoseOwnerIsGoneNeverCallsBack) {
    server.On("GET", "/o", LoopbackReply::Text("o"));
    server.Delay("GET", "/o", 50ms);

    int calls = 0;
    auto count = [&](const HttpResponse&) { ++calls; };

    // The token is given up below while its request is in flight. This works only if the client
    // does not keep the owner alive itself.
    auto token = std::make_shared<int>(1);
    auto byToken = client.Send(HttpRequest::Get(server.Url("/o")), count, token);
    GameObject* go = GameObject::Create("Requester");
    auto* holder = go->AddComponent<Holder>();
    auto byObject = client.Send(HttpRequest::Get(server.Url("/o")), count, holder);
    auto keptToken = std::make_shared<int>(2);
    auto alive = client.Send(HttpRequest::Get(server.Url("/o")), count, keptToken);

    // Both owners go while the replies are still held back by the 50ms delay, so the client has to
    // notice their absence on delivery, not on sending.
    token.reset();
    Object::Destroy(go);
    Frames(1); // the object goes at the end of this frame

    // Requests without an owner must also stop being pending, even though their callback is
    // skipped. The third one has to finish as well before the count is read.
    ASSERT_TRUE(testsupport::StepUntil(
        engine, [&] { return !byToken.IsPending() && !byObject.IsPending() && !alive.IsPending(); }));
    EXPECT_EQ(calls, 1); // only the request whose owner lives
}

TEST_F(HttpClientTest, DetachedRequestStillCallsBack) {
    server.On("GET", "/d", LoopbackReply::Text("d"));
    std::string got;
    // The returned handle is a temporary that dies at the end of this statement, which would abort
    // the request. Detach() gives up that control and lets the request run on.
    client.Send(HttpRequest::Get(server.Url("/d")), [&](const HttpResponse& r) { got = r.BodyText(); })
        .Detach();
    ASSERT_TRUE(testsupport::StepUntil(engine, [&] { return !got.empty(); }));
    EXPECT_EQ(got, "d");
}

TEST_F(HttpClientTest, NotReachableAnswersWithoutSending) {
    server.On("GET", "/x", LoopbackReply::Text("x"));
    ScopedNetworkReachability offline(NetworkReachability::NotReachable);
    EXPECT_FALSE(Network::IsReachable());
    auto reply = Exchange(HttpRequest::Get(server.Url("/x")));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result, HttpResult::ConnectionError);
    EXPECT_EQ(reply->error, HttpResponse::NOT_REACHABLE);

    // A download takes the same early way out, and must not have created a file, not even an empty
    // one.
    std::optional<HttpResponse> download;
    auto handle = client.Download(HttpRequest::Get(server.Url("/x")), folder / "x.bin",
                                  [&](const HttpResponse& r) { download = r; });
    ASSERT_TRUE(testsupport::StepUntil(engine, [&] { return download.has_value(); }));
    EXPECT_EQ(download->error, HttpResponse::NOT_REACHABLE);
    // Covers both the plain request and the download; the route exists, so a request that was sent
    // would have been answered and counted.
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(HttpClientTest, UnsafeOrMalformedRequestsAreRefusedWithoutSending) {
    struct Case {
        std::string url;
        std::string header;
        const char* error;
    };
    const std::string port = std::to_string(server.Port());
    // The error separates the reasons: plain http to another host is insecure, while an empty,
    // relative or non-http address is malformed. The last row has a good address, but its line
    // break would let a header value start a second header.
    const std::vector<Case> cases = {
        // 0.0.0.0 is not loopback; were it sent, it would reach this machine's server and show.
        {"http://0.0.0.0:" + port + "/x", "", HttpResponse::INSECURE_REFUSED},
        {"", "", HttpResponse::MALFORMED_URL},
        {"not a url", "", HttpResponse::MALFORMED_URL},
        {"/relative/path", "", HttpResponse::MALFORMED_URL},
        {"ftp://127.0.0.1:" + port + "/x", "", HttpResponse::MALFORMED_URL},
        {"file:///etc/passwd", "", HttpResponse::MALFORMED_URL},
        {server.Url("/x"), "evil\r\nX-Injected: 1", "Invalid request header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url + " / " + c.header);
        HttpRequest request = HttpRequest::Get(c.url);
        if (!c.header.empty()) request.headers.Set("X-Note", c.header);
        auto reply = Exchange(request);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->result, HttpResult::ConnectionError);
        EXPECT_EQ(reply->error, c.error);
    }
    EXPECT_EQ(server.RequestCount(), 0u);
    // Each refusal must leave its own error in the log, so the seven rows give seven entries.
    EXPECT_EQ(log.Count(LogLevel::Error, "HTTP: refused"), static_cast<int>(cases.size()));
}

TEST_F(HttpClientTest, RedirectsAreFollowedButNeverToPlainHttpOffThisMachine) {
    server.On("GET", "/b", LoopbackReply::Text("landed"));
    // The target is relative and has to be resolved against the address of the request that was
    // redirected.
    server.On("GET", "/a", LoopbackReply{302, "", "text/plain", {{"Location", "/b"}}, 0});
    // 0.0.0.0 is not loopback; were the hop made, the request would reach this machine's server and show.
    const std::string away = "http://0.0.0.0:" + std::to_string(server.Port()) + "/b";
    // The first address is allowed and only the hop is not, so the rule must be applied again to
    // each redirect target.
    server.On("GET", "/c", LoopbackReply{302, "", "text/plain", {{"Location", away}}, 0});

    auto followed = Exchange(HttpRequest::Get(server.Url("/a")));
    ASSERT_TRUE(followed);
    EXPECT_EQ(followed->result, HttpResult::Success);
    EXPECT_EQ(followed->BodyText(), "landed");

    auto refused = Exchange(HttpRequest::Get(server.Url("/c")));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->result, HttpResult::ConnectionError);
    EXPECT_EQ(refused->error, HttpResponse::INSECURE_REFUSED);
    // "/b" is the target of both redirects. Following the second would make this two.
    EXPECT_EQ(server.RequestsTo("/b").size(), 1u); // only the first, allowed hop
    EXPECT_EQ(log.Count(LogLevel::Error, "HTTP: refused plain http"), 1);
}

TEST_F(HttpClientTest, TlsPeersAreVerifiedAlways) {
    testsupport::TestCertificate certificate;
    // A second server that speaks TLS, beside the fixture's plain one.
    testsupport::LoopbackServer tls(certificate);
    tls.On("GET", "/secure", LoopbackReply::Text("trusted"));

    // Self-signed and not trusted: the handshake fails and no request is made.
    auto untrusted = Exchange(HttpRequest::Get(tls.Url("/secure")));
    ASSERT_TRUE(untrusted);
    EXPECT_EQ(untrusted->result, HttpResult::ConnectionError);
    EXPECT_EQ(untrusted->error, "Unable to complete SSL connection");
    // The count shows that the handshake failed before any request, with its headers, was handed
    // over.
    EXPECT_EQ(tls.RequestCount(), 0u);

    // The path is a setting shared by the whole process. Restoring it in a destructor also covers
    // an ASSERT that returns early, so later tests do not inherit this certificate.
    struct RestoreCa {
        ~RestoreCa() { HttpSettings::SetCaBundlePath({}); }
    } restore;
    HttpSettings::SetCaBundlePath(certificate.certificatePath().string());
    // The same address now succeeds, so a changed path applies to the next request without a new
    // client.
    auto trusted = Exchange(HttpRequest::Get(tls.Url("/secure")));
    ASSERT_TRUE(trusted);
    EXPECT_EQ(trusted->result, HttpResult::Success) << trusted->error;
    EXPECT_EQ(trusted->BodyText(), "trusted");

    // Trusted, but for another name: the certificate names 127.0.0.1 only.
    auto otherName =
        Exchange(HttpRequest::Get("https://localhost:" + std::to_string(tls.Port()) + "/secure"));
    ASSERT_TRUE(otherName);
    EXPECT_EQ(otherName->result, HttpResult::ConnectionError);
    // Only the exchange that succeeded is counted. The one for "localhost" was rejected over the
    // name, although the issuer was accepted.
    EXPECT_EQ(tls.RequestCount(), 1u);

    // Cleared before the guard does it, because the blocking client must be seen to reject the
    // certificate under the default setting too.
    HttpSettings::SetCaBundlePath({});
    EXPECT_EQ(BlockingHttpClient().Send(HttpRequest::Get(tls.Url("/secure"))).error,
              "Unable to complete SSL connection");
}

TEST_F(HttpClientTest, LoopbackHostsAreTheOnlyPlainHttpTargets) {
    struct Case {
        const char* host;
        bool loopback;
    };
    const std::vector<Case> cases = {
        {"127.0.0.1", true},    {"127.255.0.9", true},      {"LOCALHOST", true},
        {"[::1]", true},        {"::ffff:127.0.0.1", true}, {"0.0.0.0", false},
        {"10.0.0.1", false},    {"128.0.0.1", false},       {"localhost.example.com", false},
        {"example.com", false}, {"[::2]", false},           {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HttpSettings::IsLoopbackHost(c.host), c.loopback) << c.host;
}

TEST_F(HttpClientTest, MultipartFormPostCarriesFieldsAndFiles) {
    server.On("POST", "/upload", LoopbackReply::Text("stored"));
    HttpForm form;
    form.AddField("userId", "u-17")
        .AddFile("screenshot", "shot.png", ToBytes(std::string("\x89PNG\x00\x01", 6)), "image/png");
    HttpRequest request = HttpRequest::PostForm(server.Url("/upload"), form);
    request.headers.Set("Authorization", "Bearer abc");
    // The form's type must win, because it names the boundary between the parts; with
    // "application/json" the server could not split the body.
    request.headers.Set("Content-Type", "application/json"); // a form sets its own
    auto reply = Exchange(request);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result, HttpResult::Success);
    const auto got = server.Requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Header("Authorization"), "Bearer abc");
    // Only the start is compared, as the boundary itself is up to the client.
    EXPECT_EQ(got[0].Header("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u);
    ASSERT_EQ(got[0].formParts.size(), 2u);
    // Keyed by name, so the order of the parts does not matter. Looking up an absent name yields
    // an empty part, which then fails its comparison instead of crashing.
    std::map<std::string, testsupport::RecordedFormPart> parts;
    for (const auto& part : got[0].formParts)
        parts[part.name] = part;
    EXPECT_EQ(parts["userId"].content, "u-17");
    EXPECT_EQ(parts["screenshot"].fileName, "shot.png");
    EXPECT_EQ(parts["screenshot"].contentType, "image/png");
    EXPECT_EQ(parts["screenshot"].content, std::string("\x89PNG\x00\x01", 6));
}

TEST_F(HttpClientTest, ReplyOverTheSizeLimitIsRefused) {
    const std::string big(10000, 'b');
    server.On("GET", "/sized", LoopbackReply::Text(big));
    LoopbackReply chunked = LoopbackReply::Text(big);
    // A chunked reply does not announce its total size, so the limit can only be applied while
    // data arrives. With chunks of 1000 bytes, the fifth brings the total to 5000 and past 4096.
    chunked.chunkSize = 1000;
    server.On("GET", "/chunked", chunked);
    for (const char* path : {"/sized", "/chunked"}) {
        SCOPED_TRACE(path);
        HttpRequest request = HttpRequest::Get(server.Url(path));
        request.maxResponseBytes = 4096;
        auto reply = Exchange(request);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->result, HttpResult::DataProcessingError);
        // The part received before the limit was hit must not reach the caller as if it were a
        // reply.
        EXPECT_TRUE(reply->body.empty());
        // The limit is inclusive: 10000 bytes pass a limit of 10000.
        request.maxResponseBytes = big.size();
        auto fits = Exchange(request);
        ASSERT_TRUE(fits);
        EXPECT_EQ(fits->result, HttpResult::Success);
        EXPECT_EQ(fits->BodyText(), big);
    }
}

TEST_F(HttpClientTest, DownloadWritesTheWholeFileOrLeavesNone) {
    const std::string creative(5000, 'c');
    LoopbackReply chunked = LoopbackReply::Text(creative);
    chunked.chunkSize = 700;
    server.On("GET", "/creative.png", chunked);
    server.On("GET", "/missing.png", LoopbackReply::Text("not here", 404));
    const auto target = folder / "adinhouse" / "creative.png"; // its folder is made on the way

    // Every call writes to the same target, so the order below matters: first no file exists, then
    // a whole one is written, and the later replies must leave that one alone.
    auto download = [&](const std::string& path, std::size_t cap) {
        HttpRequest request = HttpRequest::Get(server.Url(path));
        request.maxResponseBytes = cap;
        std::optional<HttpResponse> got;
        auto handle = client.Download(request, target, [&](const HttpResponse& r) { got = r; });
        EXPECT_TRUE(testsupport::StepUntil(engine, [&] { return got.has_value(); }));
        return got.value_or(HttpResponse{});
    };

    // Over the cap: refused, and nothing at all is left in the folder.
    auto over = download("/creative.png", 4096);
    EXPECT_EQ(over.result, HttpResult::DataProcessingError);
    EXPECT_FALSE(std::filesystem::exists(target));
    // The folder itself has been made by now, but the partial data is gone. Chunks of 700 bytes
    // pass the cap with the sixth, at 4200, so some data had already arrived.
    EXPECT_TRUE(std::filesystem::is_empty(target.parent_path()));

    auto whole = download("/creative.png", creative.size());
    EXPECT_EQ(whole.result, HttpResult::Success) << whole.error;
    // The data went to the file, so it is not also held in memory.
    EXPECT_TRUE(whole.body.empty());
    EXPECT_EQ(ReadFile(target), creative);

    // Not modified: the file stays as it is.
    server.On("GET", "/same.png", LoopbackReply::Text("", 304));
    auto same = download("/same.png", creative.size());
    EXPECT_EQ(same.result, HttpResult::Success);
    EXPECT_EQ(same.status, 304);
    // A 304 is a success with an empty body; treating it like any other success would replace the
    // file with an empty one.
    EXPECT_EQ(ReadFile(target), creative);

    // An error reply neither replaces the file nor leaves a part of itself; its body comes back.
    auto missing = download("/missing.png", creative.size());
    EXPECT_EQ(missing.result, HttpResult::ProtocolError);
    EXPECT_EQ(missing.BodyText(), "not here");
    EXPECT_EQ(ReadFile(target), creative);
    // Listing the folder catches leftovers under any name, which checking the target alone would
    // miss.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"creative.png"});
}

TEST_F(HttpClientTest, AbortedDownloadLeavesNoFile) {
    LoopbackReply slow = LoopbackReply::Text(std::string(3000, 's'));
    server.On("GET", "/slow.mp4", slow);
    // The delay leaves time to abort between the arrival of the request and its answer.
    server.Delay("GET", "/slow.mp4", 300ms);
    std::optional<HttpResponse> got;
    auto handle = client.Download(HttpRequest::Get(server.Url("/slow.mp4")), folder / "slow.mp4",
                                  [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(server.WaitForRequests(1, 2000ms));
    handle.Abort();
    // The folder is checked only after the transfer has ended; looking sooner could catch a file
    // that is yet to be removed.
    ASSERT_TRUE(testsupport::StepUntil(
        engine, [&] { return client.ActiveTransfers() == 0; }, 2000ms));
    EXPECT_FALSE(got.has_value());
    EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(HttpClientTest, ManyRequestsAtOnceEachGetTheirOwnReply) {
    server.On("GET", "/echo",
              [](const testsupport::RecordedRequest& r) { return LoopbackReply::Text(r.Param("n")); });
    constexpr int count = 40;
    // Sized in advance, so each callback writes to its own slot by index. Callbacks run on the
    // main loop, so no lock is needed.
    std::vector<std::string> replies(count);
    // Keeps the handles until the end, since dropping one would abort its request.
    std::vector<HttpRequestHandle> handles;
    for (int i = 0; i < count; ++i) {
        handles.push_back(client.Send(HttpRequest::Get(server.Url("/echo?n=" + std::to_string(i))),
                                      [&replies, i](const HttpResponse& r) { replies[i] = r.BodyText(); }));
    }
    ASSERT_TRUE(testsupport::StepUntil(engine, [&] {
        // An empty slot means no reply yet. That works because even the first reply is the text
        // "0", not an empty string.
        return std::all_of(replies.begin(), replies.end(), [](const std::string& s) { return !s.empty(); });
    }));
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(replies[i], std::to_string(i));
}

TEST_F(HttpClientTest, ThrowingCallbackIsLoggedAndOthersStillRun) {
    server.On("GET", "/a", LoopbackReply::Text("a"));
    bool second = false;
    auto first = client.Send(HttpRequest::Get(server.Url("/a")),
                             [](const HttpResponse&) { throw std::runtime_error("boom"); });
    auto other = client.Send(HttpRequest::Get(server.Url("/a")), [&](const HttpResponse&) { second = true; });
    // Both conditions are needed: the second callback has run, and the request whose callback
    // threw is finished too, not stuck as pending.
    ASSERT_TRUE(testsupport::StepUntil(engine, [&] { return second && !first.IsPending(); }));
    EXPECT_TRUE(log.Contains("boom"));
}

// Does without the fixture, because the client's lifetime is what is tested and the test must end
// it itself.
TEST(HttpClientShutdown, DestroyingTheClientDropsTransfersInFlight) {
    testsupport::LoopbackServer server;
    server.Fail("GET", "/hang", RouteFault::NeverAnswer, 3000ms);
    const auto folder =
        std::filesystem::temp_directory_path() / ("island-http-down-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    int calls = 0;
    {
        engine::Engine loop;
        // Declared after the engine, so it is destroyed before it.
        HttpClient client;
        auto a = client.Send(HttpRequest::Get(server.Url("/hang")), [&](const HttpResponse&) { ++calls; });
        auto b = client.Download(HttpRequest::Get(server.Url("/hang")), folder / "f.bin",
                                 [&](const HttpResponse&) { ++calls; });
        // Detached, so that the handles, which die before the client, do not abort the transfers.
        // Dropping them is then left to the client's destructor.
        a.Detach();
        b.Detach();
        // Both requests are in flight when the block ends, and the route stays silent long enough
        // that neither has been answered.
        ASSERT_TRUE(server.WaitForRequests(2, 2000ms));
    } // the client goes first, then the engine
    EXPECT_EQ(calls, 0);
    // The interrupted download must not leave a partial file behind either.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    std::filesystem::remove_all(folder);
}

} // namespace
