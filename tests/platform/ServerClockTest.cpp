// The server clock over real loopback HTTP: every reply shape ends in exactly one callback.
#include "engine/net/HttpSettings.h"
#include "engine/scene/GameObject.h"
#include "platform/VornController.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"
#include "support/StepUntil.h"

#include <optional>

using namespace game;

namespace {

// Drives the server time request against a local HTTP server and checks what the success and
// failure callbacks receive. Each test registers a reply, calls Ask, then compares the recorded
// time or error. Ask expects the call count to be zero beforehand, so a test that asks repeatedly
// must reset the recorded state between rounds. With an empty URL no server is involved and an
// embedded clock answers.
class ServerClockTest : public testsupport::EngineFixture {
protected:
    ServerClockTest() {
        engine::HttpSettings::SetAllowPlainHttp(true);
        bridge = engine::GameObject::Create("VornController")->AddComponent<VornController>();
        VornController::SetServerTimeUrl(server.Url("/getUTCTime"));
    }
    // The URL is static, so it is cleared here to keep later tests from calling a server that no
    // longer exists.
    ~ServerClockTest() override { VornController::SetServerTimeUrl(""); }

    void Ask() {
        bridge->GetServerTime([this](int32_t t) { time = t, ++calls; },
                              [this](const std::string& e) { error = e, ++calls; });
        ASSERT_TRUE(testsupport::StepUntil(engine, [this] { return calls > 0; }));
        // Two more frames run after the first callback so that a wrongly repeated one would raise
        // the count above 1.
        Frames(2);
        EXPECT_EQ(calls, 1);
    }

    testsupport::LoopbackServer server;
    VornController* bridge = nullptr;
    std::optional<int32_t> time;
    std::optional<std::string> error;
    int calls = 0;
};

TEST_F(ServerClockTest, ReplyShapes) {
    struct Case {
        std::string body;
        int status;
        std::optional<int32_t> time;
        std::optional<std::string> error;
    };
    // 1767225600 is midnight UTC on 2026-01-01, so five seconds later is 1767225605. In the second
    // case 07:00:05.9 at +07:00 is 00:00:05.9 UTC, and the fraction is dropped, not rounded up to
    // 6.
    const Case cases[] = {
        {R"({"code":"0","success":true,"data":"2026-01-01T00:00:05Z","msg":""})", 200, 1767225605,
         std::nullopt},
        {R"({"code":"0","success":true,"data":"2026-01-01T07:00:05.9+07:00"})", 200, 1767225605,
         std::nullopt},
        {R"({"success":false,"data":"2026-01-01T00:00:05Z"})", 200, std::nullopt, "No data from server"},
        {R"({"success":true})", 200, std::nullopt, "No data from server"},
        {"", 200, std::nullopt, "Server error!"},
        {"null", 200, std::nullopt, "No data from server"},
        {"not json", 200, std::nullopt, "No data from server"},
        {R"({"success":true,"data":"soon","msg":"clock broken"})", 200, std::nullopt, "clock broken"},
    };
    for (const auto& c : cases) {
        server.On("GET", "/getUTCTime", testsupport::LoopbackReply::Json(c.body, c.status));
        // Results are cleared for each case, otherwise a time left from an earlier reply would sit
        // beside the next error.
        time.reset();
        error.reset();
        calls = 0;
        Ask();
        EXPECT_EQ(time, c.time) << c.body;
        EXPECT_EQ(error, c.error) << c.body;
    }
    const auto requests = server.RequestsTo("/getUTCTime");
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
    EXPECT_FALSE(requests[0].HasHeader("Authorization"));
}

TEST_F(ServerClockTest, UnparsableDateWithoutMessageGivesTheParseError) {
    // With no msg to show, the error has to come from the date parser and quote the text it could
    // not read.
    server.On("GET", "/getUTCTime", testsupport::LoopbackReply::Json(R"({"success":true,"data":"soon"})"));
    Ask();
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("soon"), std::string::npos);
}

TEST_F(ServerClockTest, HttpErrorGivesTheTransportTextAndLogsIt) {
    // The body is valid JSON, but the status of 500 decides the outcome.
    server.On("GET", "/getUTCTime", testsupport::LoopbackReply::Json("{}", 500));
    Ask();
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->empty());
    EXPECT_TRUE(log.Contains("Error : "));
}

TEST_F(ServerClockTest, EmbeddedClockAnswersFromTheWallClockOnALaterFrame) {
    VornController::SetServerTimeUrl("");
    bridge->GetServerTime([this](int32_t t) { time = t, ++calls; }, nullptr);
    // Nothing is called back inside the request itself, so callers can finish their own setup
    // first.
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(time, 1767225600);
}

TEST_F(ServerClockTest, LocaleNamesGiveTheirCode) {
    EXPECT_EQ(VornController::LangFromLocaleName("English (en)"), "en");
    // The last pair of parentheses holds the code. A name without any is returned whole.
    EXPECT_EQ(VornController::LangFromLocaleName("Chinese (Simplified) (zh-Hans)"), "zh-Hans");
    EXPECT_EQ(VornController::LangFromLocaleName("Deutsch"), "Deutsch");
}

} // namespace
