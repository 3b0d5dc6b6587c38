// The runner's services: offline (the build names no hosts) and against the fake back end through a
// hosts file, as the summary reports them; the stand-ins set by the data folder's file and the script.
#include "app/shell/Simulation.h"
#include "data/ShippedContentFixture.h"
#include "gameservices/core/VornCoreBase.h"
#include "support/FakeBackend.h"
#include "support/FakeUserServices.h"
#include "support/StepUntil.h"

#include "ScriptFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

class SimulationServices : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    static game::SimulationOptions Options(double seconds) {
        game::SimulationOptions options;
        options.seconds = seconds;
        options.utcStart = 1767225600;
        return options;
    }
    std::filesystem::path Temp(const std::string& name) const {
        return std::filesystem::temp_directory_path() /
               ("island-services-" + std::to_string(::getpid()) + name);
    }
};

TEST_F(SimulationServices, OfflineTheServicesAreReadyInProductionAndNotLoggedIn) {
    game::Simulation simulation(Options(2));
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    const auto& services = simulation.summary()["services"];
    EXPECT_EQ(services["remoteReady"], true);
    EXPECT_EQ(services["isTester"], false);
    EXPECT_EQ(services["environment"], "Production");
    EXPECT_EQ(services["loggedIn"], false);
    EXPECT_EQ(services["splashRequests"], 1);
}

TEST_F(SimulationServices, WithTheFakeBackendsHostsTheClientLogsIn) {
    testsupport::FakeBackend backend;
    testsupport::FakeUserServices user(backend);
    using testsupport::FakeBackend;
    const auto hosts = Temp("hosts.json");
    std::ofstream(hosts) << R"({"sso":")" << backend.RoleUrl(FakeBackend::SSO) << R"(","vornProd":")"
                         << backend.RoleUrl(FakeBackend::SERVICES) << R"(","config":")"
                         << backend.RoleUrl(FakeBackend::CONFIG) << R"("})";
    auto options = Options(0);
    options.hostsFile = hosts.string();
    // The login reply comes over real HTTP: the runner steps frames until it is in.
    options.drive = [](engine::Engine& engine, std::string&) {
        return testsupport::StepUntil(engine, [] {
            const auto* client = Vorn::VornCoreBase::GetInstance();
            return client != nullptr && client->IsLoggedIn();
        });
    };
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    std::filesystem::remove(hosts);
    EXPECT_EQ(simulation.summary()["services"]["loggedIn"], true);
    EXPECT_EQ(backend.Logins().size(), 1u);
}

TEST_F(SimulationServices, AHostsFileThatIsNotHttpsStopsTheRunBeforeItStarts) {
    const auto hosts = Temp("plain.json");
    std::ofstream(hosts) << R"({"sso":"http://sso.example.com"})";
    auto options = Options(0);
    options.hostsFile = hosts.string();
    game::Simulation simulation(options);
    EXPECT_FALSE(simulation.Run());
    std::filesystem::remove(hosts);
    EXPECT_NE(simulation.error().find("must be https"), std::string::npos) << simulation.error();
}

TEST_F(SimulationServices, StandInsComeFromTheDataFolderAndTheScript) {
    // The data folder's file: a failed dependency check leaves the services not ready.
    const auto folder = Temp("data");
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "standins.json") << R"({"dependencies":"fail UnavailableMissing"})";
    auto fromFile = Options(1);
    fromFile.dataDir = folder.string();
    game::Simulation first(fromFile);
    ASSERT_TRUE(first.Run()) << first.error();
    EXPECT_EQ(first.summary()["services"]["remoteReady"], false);
    EXPECT_EQ(first.summary()["services"]["splashRequests"], 1);
    std::filesystem::remove_all(folder);

    // The script: a held fetch leaves "Splash" to the 5-s fallback and the services not ready.
    testsupport::ScriptFile held("standin fetch hold\nwait 6\n");
    auto fromScript = Options(0);
    fromScript.scriptFile = held.path.string();
    game::Simulation second(fromScript);
    ASSERT_TRUE(second.Run()) << second.error();
    EXPECT_EQ(second.summary()["services"]["remoteReady"], false);
    EXPECT_EQ(second.summary()["services"]["splashRequests"], 1);

    // An unknown stand-in stops the script before it starts.
    testsupport::ScriptFile unknown("standin weather succeed\n");
    auto bad = Options(0);
    bad.scriptFile = unknown.path.string();
    game::Simulation third(bad);
    EXPECT_FALSE(third.Run());
    EXPECT_NE(third.error().find("unknown service 'weather'"), std::string::npos) << third.error();
}

} // namespace
