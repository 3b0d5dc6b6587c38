// The mailbox as a player meets it in the runner, against the fake back end over loopback: the HUD badge
// with the fixture's count, the panel's rows in the summary, and a claimed reward that sends one use call
// and grants nothing.
#include "app/shell/Simulation.h"
#include "app/shell/SimulationScript.h"
#include "data/ShippedContentFixture.h"
#include "engine/scene/FindObjectsOfType.h"
#include "gameservices/core/VornCoreBase.h"
#include "platform/mail/MailBoxController.h"
#include "support/FakeBackend.h"
#include "support/FakeFeatureServices.h"
#include "support/FakeUserServices.h"
#include "support/StepUntil.h"

#include "ReturningPlayer.h"
#include "ScriptFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using testsupport::FakeBackend;

// Drives the full runner against a loopback back end and checks both its JSON summary and the
// requests the back end recorded. The fixture writes a hosts file that maps service roles to
// loopback URLs; a test goes online by passing that file in its options. The online test has two
// stages: an opening script takes a summary while the mailbox is still closed, then the drive
// callback steps frames until each reply shows in the UI before making the next tap. That order
// matters, as each tap needs what the previous reply put on screen.
class SimulationMail : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    SimulationMail() {
        // The reply is the same instant as the tests' utcStart: 1767225600 is
        // 2026-01-01T00:00:00Z. The path joins the "/clock" role given in the hosts file below
        // with the call's own name.
        backend.server().On("GET", "/clock/getUTCTime", [](const testsupport::RecordedRequest&) {
            return testsupport::LoopbackReply::Json(
                R"({"code":"200","success":true,"data":"2026-01-01T00:00:00Z","msg":""})");
        });
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test hands its path to the runner.
        std::ofstream(hosts) << nlohmann::json{{"sso", backend.RoleUrl(FakeBackend::SSO)},
                                               {"vornProd", backend.RoleUrl(FakeBackend::SERVICES)},
                                               {"vornDev", backend.RoleUrl(FakeBackend::DEVELOPMENT)},
                                               {"game", backend.RoleUrl(FakeBackend::GAME)},
                                               {"ads", backend.RoleUrl(FakeBackend::ADS)},
                                               {"vornAnalytic", backend.RoleUrl(FakeBackend::ANALYTICS)},
                                               {"vornSessionTime",
                                                backend.RoleUrl(FakeBackend::SESSION_TIME)},
                                               {"config", backend.RoleUrl(FakeBackend::CONFIG)},
                                               {"serverClock", backend.RoleUrl("/clock")}}
                                    .dump();
    }
    ~SimulationMail() override { std::filesystem::remove(hosts); }

    // Runs script lines now, inside the runner's drive.
    static bool RunLines(engine::Engine& engine, const std::string& lines, std::string& error) {
        // A parse failure short-circuits, so no line runs from a script that did not parse; either
        // failure leaves its text in error.
        game::SimulationScript script;
        std::istringstream in(lines);
        return script.Parse(in, error) && script.Run(engine, {}, error);
    }
    static game::MailBoxController* Button(engine::Engine& engine) {
        return engine.FindObjectOfType<game::MailBoxController>();
    }

    // Declared before the two service fakes because they are built on it; members are destroyed in
    // reverse, so it also outlives them.
    FakeBackend backend;
    testsupport::FakeUserServices user{backend};
    testsupport::FakeFeatureServices features{backend};
    // The process id keeps test processes running at the same time from sharing one file.
    std::filesystem::path hosts = std::filesystem::temp_directory_path() /
                                  ("island-mail-" + std::to_string(::getpid()) + "-hosts.json");
};

TEST_F(SimulationMail, TheBadgeCountsTheFixtureAndAClaimSendsOneUseCallAndGrantsNothing) {
    testsupport::ScriptFile opening("wait 6\nsummary\n");
    game::SimulationOptions options;
    options.utcStart = 1767225600;
    options.hostsFile = hosts.string();
    options.scriptFile = opening.path.string();
    testsupport::AsReturningPlayer(options);
    nlohmann::ordered_json before;
    // Filled by the opening script's "summary" line, which gives the baseline for the comparison
    // at the end.
    options.printSummary = [&](const nlohmann::ordered_json& summary) { before = summary; };
    nlohmann::ordered_json opened;
    options.drive = [&](engine::Engine& engine, std::string& error) {
        // The replies come over real HTTP: frames run until each has been handled.
        auto until = [&](const std::function<bool()>& done, const char* what) {
            if (testsupport::StepUntil(engine, done, 10s)) return true;
            error = what;
            return false;
        };
        // Tolerates a missing button, since it is polled from the first frame; the later steps use
        // Button() unchecked because this one has passed.
        auto badge = [&] {
            const game::MailBoxController* button = Button(engine);
            return button != nullptr && button->textCount.Get()->text.get() == "4";
        };
        if (!until(badge, "the badge never showed the count")) return false;
        if (!RunLines(engine, "tapui PanelTop/BtnMailBox\n", error)) return false;
        // The emptiness check comes first because back() on an empty list is undefined.
        auto rows = [&] {
            const auto panels = Button(engine)->OpenPanels();
            return !panels.empty() && panels.back()->mailItems.size() == 4;
        };
        if (!until(rows, "the panel never listed the mails")) return false;
        engine.RunSeconds(0.6); // the opening tween
        // Rows count from 0, so MailRow1 is the second of the four, the same mail as mailItems[1]
        // here and rows[1] in the summary.
        if (!RunLines(engine, "tapui MailRow1\ntapui ButtonSubmit\n", error)) return false;
        const bool claimed =
            until([&] { return Button(engine)->OpenPanels().back()->mailItems[1].Get()->Data()->used; },
                  "the claim never came back");
        return claimed;
    };
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    const auto& after = simulation.summary();
    EXPECT_EQ(after["mail"]["badge"], "4");
    // Stops the test on a wrong count, as the next lines index row 1 of a const JSON array, which
    // is not bounds-checked.
    ASSERT_EQ(after["mail"]["rows"].size(), 4u);
    EXPECT_EQ(after["mail"]["rows"][1]["title"], "A gift");
    EXPECT_EQ(after["mail"]["rows"][1]["date"], "1/1/2026");
    // An exact count, so a claim sent twice fails as surely as one never sent.
    EXPECT_EQ(backend.RequestsTo("/game/api/mail/use/m-reward").size(), 1u);
    EXPECT_EQ(backend.RequestsTo("/game/api/mail/read/m-reward").size(), 1u);
    // The reward is text only: what the player holds is as it was before the mailbox opened.
    ASSERT_TRUE(before.contains("items"));
    EXPECT_EQ(after["items"], before["items"]);
    EXPECT_EQ(before["mail"]["rows"].size(), 0u);
}

// Leaves hostsFile unset, so the runner is never pointed at the fixture's back end, and needs no
// drive because there is no reply to wait for.
TEST_F(SimulationMail, OfflineTheBadgeStaysBlankAndThePanelEmpty) {
    testsupport::ScriptFile script("wait 6\ntapui PanelTop/BtnMailBox\nwait 1\n");
    game::SimulationOptions options;
    options.utcStart = 1767225600;
    options.scriptFile = script.path.string();
    testsupport::AsReturningPlayer(options);
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    const auto& summary = simulation.summary();
    EXPECT_EQ(summary["mail"]["badge"], "");
    EXPECT_EQ(summary["mail"]["rows"].size(), 0u);
    // Shows that the tap did open the panel, so the zero rows above come from an empty mailbox and
    // not from one that stayed closed.
    EXPECT_NE(std::find(summary["popups"].begin(), summary["popups"].end(), "MailBoxPanel"),
              summary["popups"].end());
}

} // namespace
