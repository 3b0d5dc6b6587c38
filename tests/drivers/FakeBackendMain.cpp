// fake-backend: the tests' fake game-services back end (tests/support) on loopback, for playing the game
// against it by hand. It writes the hosts file that the programs' --hosts option reads and serves until
// its standard input closes (`sleep 600 | fake-backend --hosts hosts.json` serves ten minutes). Test-only:
// built with the tests, never installed.
#include "support/FakeBackend.h"
#include "support/FakeCampaignServer.h"
#include "support/FakeEventBatches.h"
#include "support/FakeFeatureServices.h"
#include "support/FakeUserServices.h"

#include <nlohmann/json.hpp>

#include <ctime>
#include <fstream>
#include <iostream>
#include <string>

namespace {

constexpr const char* kClockPrefix = "/clock";

void Usage() {
    std::cerr << "usage: fake-backend --hosts FILE\n"
                 "  --hosts FILE  write the hosts of every role (JSON, for the programs' --hosts) to FILE;\n"
                 "                serves until the standard input closes\n";
}

std::string UtcText() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Every use call of a mail, "m-reward 1, m-link 0" style, in the fixture's order.
std::string MailUseCalls(const testsupport::FakeBackend& backend) {
    std::string text;
    for (const char* id : {"m-normal", "m-reward", "m-link", "m-input"}) {
        if (!text.empty()) text += ", ";
        text.append(id).append(" ").append(std::to_string(
            backend.RequestsTo(std::string(testsupport::FakeBackend::GAME) + "/api/mail/use/" + id).size()));
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    std::string hostsFile;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--hosts" && i + 1 < argc) {
            hostsFile = argv[++i];
        } else {
            return Usage(), (arg == "--help" || arg == "-h") ? 0 : 2;
        }
    }
    if (hostsFile.empty()) return Usage(), 2;

    using testsupport::FakeBackend;
    FakeBackend backend;
    testsupport::FakeUserServices services(backend);
    testsupport::FakeEventBatches batches(backend);
    // The mailbox and the other feature routes, with their fixtures (one mail of each kind).
    testsupport::FakeFeatureServices features(backend);
    // A ranking event for level 7 that scores energy (3 points a unit), and an ended one, "ev-done", on
    // the finished list: a save running it completes at the next start.
    using testsupport::FakeFeatureServices;
    constexpr const char* kMilestones = "10,ss_003,5|100,ss_001,2";
    features.SetProgressEvent(
        "level7", FakeFeatureServices::ProgressEvent("ev-7", "level7", "x|ss_000,3", kMilestones));
    features.SetFinishedEvents(nlohmann::json::array({FakeFeatureServices::FinishedEvent(
        FakeFeatureServices::FINISHED_EVENT, 2, "ss_001,20|ss_003,100", kMilestones)}));
    testsupport::LoginReplySettings login;
    login.allowTracking = true;
    backend.SetLoginReply(login);
    // The server-clock cloud function.
    backend.server().On(
        "GET", std::string(kClockPrefix) + "/getUTCTime", [](const testsupport::RecordedRequest&) {
            return testsupport::LoopbackReply::Json(
                nlohmann::json{{"code", "200"}, {"success", true}, {"data", UtcText()}, {"msg", ""}}.dump());
        });

    // The house ads' campaign server, on a port of its own, with one campaign of a picture, a video and
    // an icon.
    testsupport::FakeCampaignServer campaigns;
    campaigns.ServeSampleCampaign();

    const nlohmann::ordered_json hosts = {
        {"sso", backend.RoleUrl(FakeBackend::SSO)},
        {"vornProd", backend.RoleUrl(FakeBackend::SERVICES)},
        {"vornDev", backend.RoleUrl(FakeBackend::DEVELOPMENT)},
        {"game", backend.RoleUrl(FakeBackend::GAME)},
        {"ads", backend.RoleUrl(FakeBackend::ADS)},
        {"vornAnalytic", backend.RoleUrl(FakeBackend::ANALYTICS)},
        {"vornSessionTime", backend.RoleUrl(FakeBackend::SESSION_TIME)},
        {"config", backend.RoleUrl(FakeBackend::CONFIG)},
        {"serverClock", backend.RoleUrl(kClockPrefix)},
        {"houseAds", campaigns.BaseUrl()},
    };
    {
        std::ofstream out(hostsFile, std::ios::trunc);
        out << hosts.dump(2) << "\n";
        if (!out) {
            std::cerr << "fake-backend: cannot write " << hostsFile << "\n";
            return 1;
        }
    }
    std::cout << "fake-backend: serving on " << backend.server().BaseUrl() << ", hosts in " << hostsFile
              << std::endl;
    std::string ignored;
    while (std::getline(std::cin, ignored)) {
    }
    std::cout << "fake-backend: " << backend.RequestCount() << " requests, " << backend.Logins().size()
              << " logins" << std::endl;
    std::cout << "fake-backend: house-ad reports " << campaigns.Reports().size() << std::endl;
    std::cout << "fake-backend: mail use calls " << MailUseCalls(backend) << std::endl;
    return 0;
}
