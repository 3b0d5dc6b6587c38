// The configuration call and the host table: replies applied in their order, checked hosts, the offline poll.
#include "VornFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorntest {
namespace {

using testsupport::LoopbackReply;
using Vorn::ConfigResponse;
using Vorn::DomainHelper;
using Vorn::VornCore;

// Asks a client on a loopback backend for its configuration and checks what a reply changes: the
// answer given to the callback, the client's EventTypes and the host table behind DomainHelper's
// static functions. A test sets the backend's reply, calls Ask, then has Answered step until
// enough callbacks have run. Because the host table is not part of the client, tests snapshot it
// beforehand and compare afterwards instead of expecting fixed defaults. The last tests leave
// replies aside and check environment switching and the rule for an acceptable base URL.
constexpr const char* CONFIG_PATH = "/config/api/config";

// Builds a complete domains object with seven hosts. The ads value, fifth in the text, can be
// varied, so a refused one has four acceptable hosts ahead of it. The slash at the end of vornProd
// is deliberate: it shows whether a stored host is trimmed.
std::string AllDomains(const std::string& ads = "https://ads.new.example") {
    return R"({"game":"https://game.new.example","vornProd":"https://prod.new.example/",)"
           R"("vornDev":"https://dev.new.example","sso":"https://sso.new.example","ads":")" +
           ads + R"(","vornAnalytic":"https://an.new.example","vornSessionTime":"https://st.new.example"})";
}

class ConfigTest : public VornFixture {
protected:
    ConfigTest() { client = MakeClient(); }

    // Asks for the configuration; each answer is appended to `answers`.
    void Ask(const std::string& deviceId = "device-1") {
        // The reply is copied, so tests can inspect it after the callback has returned.
        client->GetConfig([this](const ConfigResponse& reply) { answers.push_back(reply); }, deviceId);
    }
    // Passes on at least `count` answers, so a test that needs an exact number checks the size
    // itself. In a loop, answers must be cleared before the next Ask, or the previous round's
    // answer satisfies this at once.
    bool Answered(std::size_t count = 1) {
        return StepUntil([&] { return answers.size() >= count; });
    }

    VornCore* client = nullptr;
    std::vector<ConfigResponse> answers;
};

TEST_F(ConfigTest, AReplyIsAppliedAndPassedOn) {
    backend.SetConfigReply(LoopbackReply::Json(R"({"environment":1,"data":"free text","enableLogError":true,)"
                                               R"("eventTypes":{"level_log":0},"domains":)" +
                                               AllDomains() + "}"));
    // Taken before the request, so that the active host can be shown to stay the same after the
    // base table has changed.
    const std::string activeBefore = DomainHelper::domainSSO();
    Ask();
    ASSERT_TRUE(Answered());
    const ConfigResponse& reply = answers[0];
    EXPECT_EQ(reply.environment, Vorn::Environment::Development);
    EXPECT_EQ(reply.data, "free text");
    EXPECT_TRUE(client->enableLogError);
    // One entry is left where ten defaults stood, and the number 0 in the reply has become
    // SendNow.
    EXPECT_EQ(client->EventTypes,
              (std::map<std::string, Vorn::EventType>{{"level_log", Vorn::EventType::SendNow}}))
        << "the whole table is replaced";

    const Vorn::DomainTable base = DomainHelper::BaseUrls();
    EXPECT_EQ(base.game, "https://game.new.example");
    EXPECT_EQ(base.vornProd, "https://prod.new.example") << "without the trailing slash";
    EXPECT_EQ(base.vornSessionTime, "https://st.new.example");
    EXPECT_EQ(base.config, backend.RoleUrl("/config")) << "the config host is constant";
    EXPECT_EQ(DomainHelper::domainSSO(), activeBefore) << "new hosts wait for the next environment switch";
    // The switch copies the new base hosts into the active ones: for Production, domainVorn then
    // gives the vornProd host without its slash.
    client->SetEnvironment(Vorn::Environment::Production);
    EXPECT_EQ(DomainHelper::domainSSO(), "https://sso.new.example");
    EXPECT_EQ(DomainHelper::domainVorn(), "https://prod.new.example");
}

TEST_F(ConfigTest, UncheckedHostsAreRefusedAndTheDefaultsStay) {
    const Vorn::DomainTable before = DomainHelper::BaseUrls();
    // One form per entry: plain http to an ordinary host, a user part before the host, a query,
    // and a scheme other than http or https.
    const std::string replies[] = {
        AllDomains("http://ads.evil.example"), AllDomains("https://user@evil.example"),
        AllDomains("https://ads.example/?next=x"), AllDomains("ftp://ads.example")};
    for (const std::string& domains : replies) {
        SCOPED_TRACE(domains);
        answers.clear();
        backend.SetConfigReply(LoopbackReply::Json(R"({"data":"server","domains":)" + domains + "}"));
        Ask();
        ASSERT_TRUE(Answered());
        EXPECT_EQ(answers[0].data, "") << "the default reply, not the server's";
        const Vorn::DomainTable after = DomainHelper::BaseUrls();
        // The game and sso values in these replies were acceptable and come before ads, so their
        // staying unchanged shows that one refused host rejects the whole table.
        EXPECT_EQ(after.game, before.game);
        EXPECT_EQ(after.sso, before.sso);
        EXPECT_EQ(after.ads, before.ads);
    }
    EXPECT_GE(log.Count(engine::LogLevel::Error, "refused"), 4);

    DomainHelper::SetAllowLoopbackHttp(false);
    answers.clear();
    backend.SetConfigReply(LoopbackReply::Json(R"({"domains":)" + AllDomains("http://127.0.0.1:1") + "}"));
    Ask();
    ASSERT_TRUE(Answered());
    EXPECT_EQ(DomainHelper::BaseUrls().game, before.game)
        << "loopback http only while the test setting allows it";
}

// A missing key acts differently from a refused host. Hosts are stored in reading order until ads
// is not found, so four new ones stay, while vornAnalytic keeps its old value although the reply
// contains it. The callback still gets the default reply.
TEST_F(ConfigTest, AMissingHostKeepsTheKeysReadBeforeIt) {
    const Vorn::DomainTable before = DomainHelper::BaseUrls();
    backend.SetConfigReply(LoopbackReply::Json(
        R"({"data":"server","domains":{"game":"https://g.example","vornProd":"https://p.example",)"
        R"("vornDev":"https://d.example","sso":"https://s.example","vornAnalytic":"https://a.example"}})"));
    Ask();
    ASSERT_TRUE(Answered());
    EXPECT_EQ(answers[0].data, "");
    const Vorn::DomainTable after = DomainHelper::BaseUrls();
    EXPECT_EQ(after.game, "https://g.example");
    EXPECT_EQ(after.vornProd, "https://p.example");
    EXPECT_EQ(after.vornDev, "https://d.example");
    EXPECT_EQ(after.sso, "https://s.example");
    EXPECT_EQ(after.ads, before.ads);
    EXPECT_EQ(after.vornAnalytic, before.vornAnalytic) << "read after the missing key";
}

TEST_F(ConfigTest, FailuresGiveTheDefaultReplyAndKeepTheTables) {
    const auto defaults = client->EventTypes;
    // In order: no hosts at all, an error status, a body that is not JSON, an event type of the
    // wrong kind, and an array where an object is expected. The first also shows that an empty
    // eventTypes does not clear the table when the domains fail.
    const LoopbackReply replies[] = {
        LoopbackReply::Json(R"({"eventTypes":{},"domains":{},"data":"kept"})"),
        LoopbackReply::Json(R"({"Message":"no"})", 500), LoopbackReply::Text("<html>"),
        LoopbackReply::Json(R"({"eventTypes":{"x":"now"}})"), LoopbackReply::Json("[1,2]")};
    for (const LoopbackReply& reply : replies) {
        SCOPED_TRACE(reply.body);
        answers.clear();
        backend.SetConfigReply(reply);
        Ask();
        ASSERT_TRUE(Answered());
        // Answered accepts more than one answer; a failure must give exactly one.
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(client->EventTypes, defaults);
        EXPECT_EQ(answers[0].environment, Vorn::Environment::Production);
    }
    // Guards the comparisons above, which would also hold if the defaults were empty.
    EXPECT_EQ(client->EventTypes.size(), 10u);
}

TEST_F(ConfigTest, QueryValuesAreEncoded) {
    // Unencoded, the ampersand would start a new parameter and the # would end the query.
    client->appId = "a&b c#d";
    Ask("dev/1?x=2");
    ASSERT_TRUE(Answered());
    const auto request = backend.RequestsTo(CONFIG_PATH).at(0);
    EXPECT_EQ(request.Param("appId"), "a&b c#d");
    EXPECT_EQ(request.Param("deviceId"), "dev/1?x=2");
    EXPECT_EQ(request.Param("platform"), "1");
    // Param returns decoded values, so the raw text is compared too: a space is sent as %20, not
    // as a plus sign, and the slash, question mark and equals sign of the device id become %2F,
    // %3F and %3D.
    EXPECT_EQ(request.query, "appId=a%26b%20c%23d&deviceId=dev%2F1%3Fx%3D2&platform=1");
    EXPECT_FALSE(request.HasHeader("Authorization"));
}

TEST_F(ConfigTest, OfflineItPollsEveryTwoSecondsOfRealTimeAndSendsOnce) {
    engine::Network::SetReachable(false);
    Ask();
    // Long enough for five polls of two seconds, none of which may send or answer.
    engine.RunSeconds(10);
    EXPECT_EQ(backend.RequestCount(), 0u);
    EXPECT_TRUE(answers.empty()) << "no error while offline";

    engine::Network::SetReachable(true);
    // Slightly more than one two-second step, so a poll falls inside it wherever the previous one
    // was.
    engine.RunSeconds(2.1);
    ASSERT_TRUE(backend.server().WaitForRequests(1, 3000ms))
        << "sent within one poll step of the network's return";
    ASSERT_TRUE(Answered());
    // Five more poll periods show that polling ended with the request that was sent.
    engine.RunSeconds(10);
    Frames(3);
    EXPECT_EQ(backend.RequestCount(), 1u);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(ConfigTest, TwoCallsSendTwoRequestsAndAnswerBoth) {
    Ask();
    // Made before the first call is answered; the two are not merged into one request.
    Ask();
    ASSERT_TRUE(Answered(2));
    EXPECT_EQ(backend.RequestsTo(CONFIG_PATH).size(), 2u);
}

TEST_F(ConfigTest, ACallbackThatThrowsIsNotCalledAgain) {
    int calls = 0;
    client->GetConfig([&](const ConfigResponse&) {
        ++calls;
        throw std::runtime_error("game bug");
    });
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }));
    // Extra frames give a failure path the chance to call back a second time with the default
    // reply, which would make the count 2.
    Frames(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(ConfigTest, DevelopmentSendsEveryRoleButConfigurationToTheDevelopmentHost) {
    client->SetEnvironment(Vorn::Environment::Development);
    const std::string dev = backend.RoleUrl("/dev");
    for (const std::string& url :
         {DomainHelper::domainSSO(), DomainHelper::domainVorn(), DomainHelper::domainGame(),
          DomainHelper::domainAds(), DomainHelper::domainAnalytic(), DomainHelper::domainSessionTime()})
        EXPECT_EQ(url, dev);
    // The configuration address does not follow the switch, so it still points at its own host.
    EXPECT_EQ(DomainHelper::GetConfigUrl(), backend.RoleUrl("/config/api/config"));
    client->environment = Vorn::Environment::Development;
    ASSERT_TRUE(LogIn(client));
    EXPECT_EQ(backend.RequestsTo("/dev/api/auth/sdk/login").size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Vorn Environment: Development"), 1);

    // A value outside the enumeration leaves the previous hosts active.
    client->SetEnvironment(static_cast<Vorn::Environment>(7));
    EXPECT_EQ(DomainHelper::domainSSO(), dev) << "no such environment: nothing changes";
}

TEST_F(ConfigTest, BaseUrlChecks) {
    struct Case {
        const char* url;
        bool loopbackAllowed;
        bool accepted;
    };
    // The loopback setting matters for http alone: https to [::1] passes with it off, and http to
    // an ordinary host fails with it on. An upper-case scheme, a port and a path are accepted; an
    // empty host, a user part, a fragment, a space or a backslash is not.
    const Case cases[] = {
        {"https://api.example", false, true},
        {"HTTPS://api.example:8443/v1", false, true},
        {"https://[::1]:9", false, true},
        {"http://api.example", true, false},
        {"http://127.0.0.1:8080", true, true},
        {"http://127.0.0.1:8080", false, false},
        {"http://localhost", true, true},
        {"https://", false, false},
        {"https://a.example@b.example", false, false},
        {"https://a.example#x", false, false},
        {"https://a .example", false, false},
        {"api.example", false, false},
        {"https://a.example\\@b", false, false},
        {"javascript://x", false, false},
    };
    for (const Case& c : cases) {
        // Set anew for each case, so the result does not depend on the order of the table.
        DomainHelper::SetAllowLoopbackHttp(c.loopbackAllowed);
        EXPECT_EQ(DomainHelper::IsAcceptableBaseUrl(c.url), c.accepted)
            << c.url << " loopback " << c.loopbackAllowed;
    }
}

} // namespace
} // namespace vorntest
