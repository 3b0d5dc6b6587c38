// The cloud services' start-up chain: "Splash" once on every path, and the game-services client
// configured and logged in only after the remote configuration came and only on the way that succeeds.
#include "CloudStartupFixture.h"

#include "engine/io/DeviceInfo.h"
#include "engine/services/CloudAnalytics.h"
#include "engine/services/CloudRemoteConfig.h"
#include "gameservices/core/DomainHelper.h"

using namespace game;
using namespace platformtest;

namespace {

class CloudStartupChainTest : public CloudStartupFixture {};

struct StartupCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> standIns; // service, setting line
    double splashBySeconds;                                    // "Splash" requested by then
    bool configured;                                           // the client's configuration call and login
    const char* loggedError;
};

// Runs the same body for each StartupCase. The class is separate because gtest does not allow
// TEST_P and TEST_F on one fixture class.
class StartupPathTest : public CloudStartupFixture, public ::testing::WithParamInterface<StartupCase> {};

TEST_P(StartupPathTest, SplashOnceAndLoginOnlyAfterTheConfigurationReply) {
    const StartupCase& c = GetParam();
    ASSERT_EQ(ServiceHosts::ApplyText(BackendHosts()), std::nullopt);
    // Applied in order, and a service may appear twice: "delay 6" and then a failure for
    // "dependencies" together give a failure that arrives after six seconds. That is why the case
    // holds a list of pairs and not a map.
    for (const auto& [service, line] : c.standIns)
        StandIn(service, line);
    Boot();
    ASSERT_TRUE(StepUntil([&] { return Splashes() == 1; }));
    EXPECT_LE(engine.unscaledTime(), c.splashBySeconds);
    // A limit above 5 marks the cases that go on by the fallback. They must land between 4.9 and
    // 5.1 s, so a "Splash" that comes too early fails as well.
    if (c.splashBySeconds > 5) {
        EXPECT_GE(engine.unscaledTime(), 4.9) << "the 5-s fallback";
    }
    if (c.configured) {
        // At the moment "Splash" is requested no login has gone out. With a fetch delayed by 6 s
        // the scene comes at about 5 s and the login only after the fetch.
        EXPECT_EQ(LoginCalls(), 0u);
        ASSERT_TRUE(StepUntil([&] { return LoginCalls() > 0; }));
        EXPECT_TRUE(facade->hasCompleteInitFirebase);
        // The configuration call went first; the login followed its reply.
        const auto requests = backend.Requests();
        // Stops here when the list is empty, because front() on an empty vector is undefined.
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.front().path, "/config/api/config");
    }
    // Longer than both the 5 s fallback and the 6 s delays, so a second "Splash" from the slower
    // way would have happened by now.
    engine.RunSeconds(7);
    EXPECT_EQ(Splashes(), 1);
    // Checked after the long run, so a late configuration call or login on a failing path would be
    // caught too.
    if (!c.configured) {
        EXPECT_FALSE(facade->hasCompleteInitFirebase);
        EXPECT_EQ(ConfigCalls(), 0u);
        EXPECT_EQ(LoginCalls(), 0u);
    }
    // Null in the cases that expect no particular message.
    if (c.loggedError) {
        EXPECT_TRUE(log.Contains(c.loggedError));
    }
}

// The last argument names each test after its case, where gtest would otherwise number them. Names
// must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    FiveStarts, StartupPathTest,
    ::testing::Values(
        StartupCase{"DependencyFailure",
                    {{"dependencies", "fail UnavailableMissing"}},
                    0.1,
                    false,
                    "UnavailableMissing"},
        StartupCase{"FetchFault", {{"fetch", "fail no connection"}}, 0.5, false, "cant fetch remote config"},
        StartupCase{"FetchAfterSixSeconds", {{"fetch", "delay 6"}}, 5.1, true, nullptr},
        StartupCase{"DependencyFailureAfterTheFallback",
                    {{"dependencies", "delay 6"}, {"dependencies", "fail UnavailableUpdating"}},
                    5.1,
                    false,
                    "UnavailableUpdating"},
        StartupCase{"Success", {}, 0.5, true, nullptr}),
    [](const ::testing::TestParamInfo<StartupCase>& info) { return std::string(info.param.name); });

TEST_F(CloudStartupChainTest, OfflineTheConfigurationFallsBackToItsDefaultAndTheFacadeIsReadyWithinASecond) {
    // The default build names no hosts: every request of the client is refused at once.
    EXPECT_EQ(ServiceHosts::BaseUrl("config"), "");
    Boot();
    EXPECT_TRUE(FirebaseServiceController::ShouldEnergyAdsAlwaysShow()) << "shipped default before ready";
    ASSERT_TRUE(StepUntil([&] { return facade->hasCompleteInitFirebase; }));
    EXPECT_LE(engine.unscaledTime(), 1.0);
    EXPECT_FALSE(FirebaseServiceController::ShouldEnergyAdsAlwaysShow()) << "ready, and no remote key";
    EXPECT_FALSE(FirebaseServiceController::isTester);
    EXPECT_EQ(client->environment, Vorn::Environment::Production);
    EXPECT_FALSE(client->IsLoggedIn());
    EXPECT_EQ(Splashes(), 1);
    // The backend is running but no host leads to it, so a count of 0 shows that nothing was sent
    // to it.
    EXPECT_EQ(backend.RequestCount(), 0u);
}

TEST_F(CloudStartupChainTest, AFetchedTestIdSendsTheDeviceToTheDevelopmentHostsWhereItLogsIn) {
    // The hosts name no development host: only the configuration reply brings one.
    std::string hosts = BackendHosts();
    const std::string dev = R"("vornDev":")" + backend.RoleUrl("/dev") + R"(",)";
    // The erase below needs a real position: with npos it would throw std::out_of_range.
    ASSERT_NE(hosts.find(dev), std::string::npos);
    // The erased text includes the trailing comma, so what is left is still valid JSON.
    hosts.erase(hosts.find(dev), dev.size());
    ASSERT_EQ(ServiceHosts::ApplyText(hosts), std::nullopt);
    ASSERT_EQ(Vorn::DomainHelper::BaseUrls().vornDev, "");
    const std::string device = engine::DeviceInfo::DeviceId();
    // The device's own id stands second, so a check of the first entry alone would miss it.
    engine::CloudRemoteConfig::Current().SetServerValue("test_ids",
                                                        R"({"ids":["other",")" + device + R"("]})");
    // The reply's hosts apply when the facade sets the environment.
    backend.SetConfigReply(testsupport::LoopbackReply::Json(
        R"({"environment":0,"data":"","enableLogError":false,"eventTypes":{},"domains":{"game":")" +
        backend.RoleUrl("/game") + R"(","vornProd":")" + backend.RoleUrl("/services") + R"(","vornDev":")" +
        backend.RoleUrl("/dev") + R"(","sso":")" + backend.RoleUrl("/sso") + R"(","ads":")" +
        backend.RoleUrl("/ads") + R"(","vornAnalytic":")" + backend.RoleUrl("/analytics") +
        R"(","vornSessionTime":")" + backend.RoleUrl("/sessiontime") + R"("}})"));
    Boot();
    ASSERT_TRUE(StepUntil([&] { return client->IsLoggedIn(); }));
    EXPECT_TRUE(FirebaseServiceController::isTester);
    EXPECT_EQ(client->environment, Vorn::Environment::Development);
    // The reply also names a separate sign-on host, yet the development host is used for sign-on
    // once the environment is Development.
    EXPECT_EQ(Vorn::DomainHelper::domainSSO(), backend.RoleUrl("/dev"));
    EXPECT_FALSE(backend.RequestsTo("/dev/api/auth/sdk/login").empty())
        << "logged in on the development host";
    // No login went to the other host first, so the environment was set before the client logged
    // in.
    EXPECT_TRUE(backend.RequestsTo("/sso/api/auth/sdk/login").empty());
    // Guarded loggers stay silent on a tester's device; the unguarded ones still send.
    engine::CloudAnalytics::Current().Clear();
    FirebaseServiceController::LogAdsClick("shop");
    FirebaseServiceController::LogFirstAdsFull("popup");
    EXPECT_TRUE(engine::CloudAnalytics::Current().EventsNamed("track_ads_click").empty());
    EXPECT_EQ(engine::CloudAnalytics::Current().EventsNamed("track_first_adfull").size(), 1u);
}

TEST_F(CloudStartupChainTest, TheClientGetsTheBuildsAttributionAndMediationFacts) {
    const Vorn::AdjustInfo attribution = FirebaseServiceController::AttributionFacts();
    // Only length and form are checked, so a key can be replaced without touching the test as long
    // as its form stays the same.
    EXPECT_EQ(attribution.appTokenKey.size(), 12u);
    EXPECT_TRUE(attribution.environment == "sandbox" || attribution.environment == "production");
    const Vorn::MAXInfo mediation = FirebaseServiceController::MediationFacts();
    EXPECT_EQ(mediation.sdkKey.size(), 86u);
    // Must stop the test on failure, because both entries are read by index below.
    ASSERT_EQ(mediation.adUnits.size(), 2u);
    EXPECT_EQ(mediation.adUnits[0].adFormat, Vorn::MAXInfo::MAXAdFormat::Interstitial);
    EXPECT_EQ(mediation.adUnits[1].adFormat, Vorn::MAXInfo::MAXAdFormat::Rewarded);
    for (const auto& unit : mediation.adUnits) {
        EXPECT_EQ(unit.adUnitId.size(), 16u);
        // npos means that no character other than a hexadecimal digit was found.
        EXPECT_EQ(unit.adUnitId.find_first_not_of("0123456789abcdefABCDEF"), std::string::npos);
    }
}

TEST(ServiceHostsTest, AHostsFileIsRefusedWholeWhenARoleIsUnknownOrNotHttps) {
    struct Case {
        const char* text;
        const char* fault; // a part of the refusal
    };
    // One row for each reason to refuse. "gamer" is one letter away from the role "game", so roles
    // have to match exactly.
    const Case refused[] = {
        {R"({"sso":"http://sso.example.com"})", "must be https"},
        {R"({"gamer":"https://a.example"})", "unknown host role"},
        {R"({"sso":"https://user@a.example"})", "user part"},
        {R"({"sso":3})", "not a text"},
        {R"(["sso"])", "not a JSON object"},
    };
    // Starts with no hosts, so the empty address checked after each refusal really means that
    // nothing was taken over.
    ServiceHosts::ResetToBuildSettings();
    for (const Case& c : refused) {
        SCOPED_TRACE(c.text);
        const auto fault = ServiceHosts::ApplyText(c.text);
        ASSERT_TRUE(fault.has_value());
        EXPECT_NE(fault->find(c.fault), std::string::npos) << *fault;
        EXPECT_EQ(ServiceHosts::BaseUrl("sso"), "") << "nothing changed";
    }
    ASSERT_EQ(
        ServiceHosts::ApplyText(
            R"({"sso":"https://sso.example/","serverClock":"http://127.0.0.1:9/fn","houseAds":"https://h.example"})"),
        std::nullopt);
    // The slash at the end of the given host is dropped, so that paths can be added without
    // doubling it.
    EXPECT_EQ(Vorn::DomainHelper::domainSSO(), "https://sso.example");
    // Plain http is accepted here because the host is the loopback address; the first refused row
    // shows it is not for other hosts.
    EXPECT_EQ(VornController::SERVER_TIME_URL(), "http://127.0.0.1:9/fn/getUTCTime");
    EXPECT_EQ(ServiceHosts::BaseUrl("houseAds"), "https://h.example");
    EXPECT_EQ(Vorn::DomainHelper::domainGame(), "") << "a role the file leaves out has no host";
    // The table is static, so the hosts would otherwise still be set in tests that run later.
    ServiceHosts::ResetToBuildSettings();
    // Without a host the whole address is empty, not just the bare path of the time function.
    EXPECT_EQ(VornController::SERVER_TIME_URL(), "");
}

} // namespace
