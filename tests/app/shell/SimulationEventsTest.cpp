// The runner and the ranking events: a save with an event running on the fake back end takes the event up
// at start, a harvest's energy raises its score, and the summary lists it.
#include "ReturningPlayer.h"
#include "app/shell/Simulation.h"
#include "data/ShippedContentFixture.h"
#include "data/records/saved/EventState.h"
#include "data/records/saved/GameData.h"
#include "data/save/SaveFile.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/MainThreadDispatcher.h"
#include "engine/serial/JsonRecord.h"
#include "liveops/panels/LeaderBoardIconController.h"
#include "liveops/panels/LeaderboardIcon.h"
#include "support/FakeBackend.h"
#include "support/FakeFeatureServices.h"

#include "ScriptFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace {

// Runs the simulation twice or more over one save folder to see how a ranking event is restored,
// scored, shown and claimed. A first run without a fake back end creates a genuine save, EditSave
// plants a running event in it, and a later run against the fake back end loads that save and is
// judged by its summaries. The order matters, because EditSave needs a save that already exists.
// The folder is the state the runs of a test share, so whatever outlives a run has to have been
// written there.
class SimulationEvents : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    SimulationEvents() {
        std::string pattern = (std::filesystem::temp_directory_path() / "island-events-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
    }
    ~SimulationEvents() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // The options carry only the script's path, so the fixture keeps the ScriptFile itself until
    // the test ends. A test can call this several times: the unique_ptr keeps earlier script
    // objects in place when the vector grows.
    game::SimulationOptions Options(const std::string& script) {
        scripts.push_back(std::make_unique<testsupport::ScriptFile>(script));
        game::SimulationOptions options;
        options.dataDir = folder.string();
        options.scriptFile = scripts.back()->path.string();
        options.utcStart = 1767225600;
        testsupport::AsReturningPlayer(options);
        return options;
    }

    // The saved game record with `change` applied, written back as the game writes it.
    template <class Change> void EditSave(Change change) {
        std::ifstream in(folder / "data.dat", std::ios::binary);
        // The whole file is in memory before the same path is opened again for truncation below.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto json = game::SaveFile::Decode(bytes);
        ASSERT_TRUE(json) << "the first run saved";
        auto data = engine::JsonRecord::FromJson<game::GameData>(*json);
        ASSERT_TRUE(data);
        change(*data);
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the next run reads a complete file.
        std::ofstream(folder / "data.dat", std::ios::binary | std::ios::trunc)
            << game::SaveFile::Encode(engine::JsonRecord::ToJson(*data));
    }

    // A returning player's save running "level7" ("ev-7", milestones 10 and 100) at `score`, with or without
    // the events' first explanation seen, against the fake back end whose board ranks the player 4th.
    void SaveRunningEvent(int score, bool explained) {
        {
            // The inner block destroys this simulation before its save is edited, so the two never
            // work on the file at the same time.
            game::Simulation first(Options("wait 6\npause\n"));
            ASSERT_TRUE(first.Run()) << first.error();
        }
        EditSave([score, explained](game::GameData& data) {
            game::EventState running;
            running.id = "ev-7";
            running.triggerPoint = "level7";
            running.score = score;
            // Replaces the whole list, so exactly one event is running whatever the first run left
            // behind.
            data.activeEvents = {running};
            if (explained) data.dialogs.push_back("dialog_ranking1");
        });
    }
    // Runs the options against a fresh fake back end running the event.
    void RunAgainstBackend(game::SimulationOptions options) {
        // A new back end for each call means it remembers nothing of an earlier run. When a test
        // calls this twice, a claim that is still there the second time came from the save folder.
        testsupport::FakeBackend backend;
        testsupport::FakeFeatureServices features(backend);
        // Milestones are split by a bar and each reads points, item, count: 10 points pay five
        // "ss_003" and 100 points pay two "ss_001".
        features.SetProgressEvent("level7", testsupport::FakeFeatureServices::ProgressEvent(
                                                "ev-7", "level7", "x|ss_000,3", "10,ss_003,5|100,ss_001,2"));
        using testsupport::FakeBackend;
        const std::filesystem::path hosts =
            folder.parent_path() / (folder.filename().string() + "-hosts.json");
        std::ofstream(hosts) << R"({"sso":")" << backend.RoleUrl(FakeBackend::SSO) << R"(","vornProd":")"
                             << backend.RoleUrl(FakeBackend::SERVICES) << R"(","game":")"
                             << backend.RoleUrl(FakeBackend::GAME) << R"(","config":")"
                             << backend.RoleUrl(FakeBackend::CONFIG) << R"("})";
        // The options came by value, so the caller's copy never points at a hosts file that is
        // gone after this call.
        options.hostsFile = hosts.string();
        game::Simulation run(options);
        const bool ran = run.Run();
        // The hosts file lies beside the folder, out of reach of the fixture's cleanup. It is
        // removed before the assertion, which would otherwise return early and leave it behind.
        std::filesystem::remove(hosts);
        ASSERT_TRUE(ran) << run.error();
    }

    std::filesystem::path folder;
    std::vector<std::unique_ptr<testsupport::ScriptFile>> scripts;
};

TEST_F(SimulationEvents, ASavedRunningEventIsTakenUpAndAHarvestRaisesItsScore) {
    {
        game::Simulation first(Options("wait 6\npause\n"));
        ASSERT_TRUE(first.Run()) << first.error();
        EXPECT_EQ(first.summary()["events"]["active"], nlohmann::ordered_json::array());
    }
    EditSave([](game::GameData& data) {
        game::EventState running;
        running.id = "ev-7";
        running.triggerPoint = "level7";
        running.score = 4;
        // Claims are stored as milestone indexes from zero, so 0 stands for the ten-point
        // milestone. It has to come back unchanged in the summary.
        running.rewardsClaimed = {0};
        data.activeEvents = {running};
        data.finishedEventTriggerPoints = {"level8"};
        // The event's first explanation was seen with it: its dialog would hold the harvest's taps.
        data.dialogs.push_back("dialog_ranking1");
    });

    // Set up here and not through RunAgainstBackend because the test asks the back end at the end
    // which requests it received, so it must outlive the run.
    testsupport::FakeBackend backend;
    testsupport::FakeFeatureServices features(backend);
    // Energy scores 3 points a unit.
    features.SetProgressEvent("level7", testsupport::FakeFeatureServices::ProgressEvent(
                                            "ev-7", "level7", "x|ss_000,3", "10,ss_003,5|100,ss_001,2"));
    using testsupport::FakeBackend;
    const std::filesystem::path hosts = folder.parent_path() / (folder.filename().string() + "-hosts.json");
    std::ofstream(hosts) << R"({"sso":")" << backend.RoleUrl(FakeBackend::SSO) << R"(","vornProd":")"
                         << backend.RoleUrl(FakeBackend::SERVICES) << R"(","game":")"
                         << backend.RoleUrl(FakeBackend::GAME) << R"(","config":")"
                         << backend.RoleUrl(FakeBackend::CONFIG) << R"("})";
    // Show the harvest bubble, confirm it, and give the worker time to walk there and work (2 energy).
    auto options = Options("wait 5\ntapobject r_102\ntapobject r_102\nwait 10\npause\n");
    options.hostsFile = hosts.string();
    // Every frame with a transfer under way waits for its reply first, so the replies arrive on the same
    // frames however fast the loopback answers.
    auto earlier = options.onEngineStart;
    // Assigning the callback replaces the one already in the options, so that one is captured and
    // called first.
    options.onEngineStart = [earlier](engine::Engine& engine) {
        if (earlier) earlier(engine);
        engine.AddHook(engine::FramePhase::BeginFrame, [] {
            // Bounded, so a reply that never comes cannot hang the test: 100 waits of up to 50 ms
            // hold a frame for about five seconds at most.
            for (int i = 0; i < 100 && engine::HttpClient::Current().ActiveTransfers() > 0; ++i)
                engine::MainThreadDispatcher::Instance().WaitForWork(std::chrono::milliseconds(50));
        });
    };
    game::Simulation second(options);
    ASSERT_TRUE(second.Run()) << second.error();
    std::filesystem::remove(hosts);
    const auto& summary = second.summary();
    ASSERT_EQ(summary["services"]["loggedIn"], true) << summary.dump();
    EXPECT_EQ(summary["energy"], 100 - 2) << "the harvest was paid";
    const auto& events = summary["events"];
    ASSERT_EQ(events["active"].size(), 1u) << events.dump();
    EXPECT_EQ(events["active"][0]["triggerPoint"], "level7");
    EXPECT_EQ(events["active"][0]["id"], "ev-7");
    // The saved 4 points plus 2 energy at 3 points each make 10, which shows the harvest added to
    // the restored score and did not restart it.
    EXPECT_EQ(events["active"][0]["score"], 4 + 2 * 3) << events.dump();
    EXPECT_EQ(events["active"][0]["claimed"], nlohmann::ordered_json({0}));
    EXPECT_EQ(events["finished"], nlohmann::ordered_json({"level8"}));
    EXPECT_FALSE(backend.RequestsTo("/game/api/sdk/ranking/events").empty());
}

TEST_F(SimulationEvents, TheEventsIconOpensItsBoardWithThePlayersRank) {
    // A failed ASSERT inside a helper returns only from that helper. The macro ends the test as
    // well, so it does not go on with a half-prepared save.
    ASSERT_NO_FATAL_FAILURE(SaveRunningEvent(40, true));
    auto options = Options("wait 6\ntapui LeaderboardIcon/Button\nwait 2\nsummary\n");
    std::vector<nlohmann::ordered_json> summaries;
    options.printSummary = [&](const nlohmann::ordered_json& now) { summaries.push_back(now); };
    ASSERT_NO_FATAL_FAILURE(RunAgainstBackend(options));
    ASSERT_EQ(summaries.size(), 1u);
    const auto& popups = summaries[0]["popups"];
    EXPECT_NE(std::find(popups.begin(), popups.end(), "LeaderboardPanel"), popups.end()) << popups.dump();
    ASSERT_EQ(summaries[0]["events"]["active"].size(), 1u);
    // The planted save sets no rank, so the 4 has to come from the back end's board.
    EXPECT_EQ(summaries[0]["events"]["active"][0]["rank"], 4) << summaries[0]["events"].dump();
    // The first tap on an event icon is marked for the installation.
    std::ifstream prefs(folder / "PlayerPrefs.json");
    // With exceptions turned off, a missing or malformed file gives a discarded value, which the
    // is_object check then rejects.
    const auto stored = nlohmann::json::parse(prefs, nullptr, false);
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored["int"]["event_ranking_click_icon"], 1);
}

TEST_F(SimulationEvents, TheFirstIconExplainsTheEventAndOpensTheBoardWhenTheDialogEnds) {
    ASSERT_NO_FATAL_FAILURE(SaveRunningEvent(0, false));
    // One summary before the skip and one after it. The script never taps the icon, so a board in
    // the second summary was opened by the dialog's end.
    auto options = Options("wait 6\nsummary\ntapui BtnSkip\nwait 2\nsummary\n");
    std::vector<nlohmann::ordered_json> summaries;
    options.printSummary = [&](const nlohmann::ordered_json& now) { summaries.push_back(now); };
    ASSERT_NO_FATAL_FAILURE(RunAgainstBackend(options));
    ASSERT_EQ(summaries.size(), 2u);
    auto hasBoard = [](const nlohmann::ordered_json& summary) {
        const auto& popups = summary["popups"];
        return std::find(popups.begin(), popups.end(), "LeaderboardPanel") != popups.end();
    };
    EXPECT_FALSE(hasBoard(summaries[0])) << "the dialog plays first";
    const auto& dialogs = summaries[1]["dialogs"];
    EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), "dialog_ranking1"), dialogs.end()) << dialogs.dump();
    EXPECT_TRUE(hasBoard(summaries[1])) << summaries[1]["popups"].dump();
}

TEST_F(SimulationEvents, AnEventWhoseEndHasPassedHidesItsIconAtTheFirstTick) {
    ASSERT_NO_FATAL_FAILURE(SaveRunningEvent(0, true));
    auto options = Options("wait 8\n");
    // Overrides the January start from Options for this run only; the run that made the save still
    // took place while the event was on.
    options.utcStart = 1770000000; // 2 February 2026: the event ended on the 1st
    bool iconShown = true;
    std::optional<int> rank;
    options.drive = [&](engine::Engine&, std::string&) {
        const auto* icons = game::LeaderBoardIconController::Instance();
        const game::LeaderboardIcon* icon =
            icons != nullptr ? icons->GetIconByTriggerPoint("level7") : nullptr;
        // A missing icon counts as shown, and iconShown starts out true, so the test passes only
        // if an existing icon was found inactive.
        iconShown = icon == nullptr || icon->gameObject()->activeSelf();
        if (icon != nullptr) rank = icon->rank();
        return true;
    };
    ASSERT_NO_FATAL_FAILURE(RunAgainstBackend(options));
    // An empty rank fails here too. Together with the next check this shows the icon was filled
    // from the board and hidden all the same, not merely never set up.
    EXPECT_EQ(rank, 4) << "the board answered first";
    EXPECT_FALSE(iconShown);
}

} // namespace

TEST_F(SimulationEvents, AClaimedMilestonesRewardIsKeptOnceAcrossARestart) {
    // Score 40 reaches the first milestone (10 points: five "ss_003").
    ASSERT_NO_FATAL_FAILURE(SaveRunningEvent(40, true));
    // The first summary gives the item count before the claim and the second the count after it.
    // Both runs use this script, so the restart taps the same marker again.
    const std::string claim =
        "wait 6\nsummary\ntapui LeaderboardIcon/Button\nwait 2\ntapui LeaderboardRewardMilestone\nwait 2\n"
        "summary\npause\n";
    std::vector<nlohmann::ordered_json> first;
    auto options = Options(claim);
    options.printSummary = [&](const nlohmann::ordered_json& now) { first.push_back(now); };
    ASSERT_NO_FATAL_FAILURE(RunAgainstBackend(options));
    ASSERT_EQ(first.size(), 2u);
    const int before = first[0]["items"].value("ss_003", 0);
    // Only one reward is due, since a score of 40 passes 10 but not 100.
    EXPECT_EQ(first[1]["items"].value("ss_003", 0), before + 5) << first[1]["items"].dump();
    ASSERT_EQ(first[1]["events"]["active"].size(), 1u);
    EXPECT_EQ(first[1]["events"]["active"][0]["claimed"], nlohmann::ordered_json::array({0}));

    // The next start keeps the reward and the claim; the claimed marker pays nothing again.
    std::vector<nlohmann::ordered_json> second;
    auto again = Options(claim);
    again.printSummary = [&](const nlohmann::ordered_json& now) { second.push_back(now); };
    ASSERT_NO_FATAL_FAILURE(RunAgainstBackend(again));
    ASSERT_EQ(second.size(), 2u);
    // Read before any tap of this run, so the five items were loaded from the save. The next check
    // repeats the count after the tap on the claimed marker.
    EXPECT_EQ(second[0]["items"].value("ss_003", 0), before + 5);
    EXPECT_EQ(second[1]["items"].value("ss_003", 0), before + 5);
    ASSERT_EQ(second[1]["events"]["active"].size(), 1u);
    // Still a single 0: the second tap did not record the milestone twice.
    EXPECT_EQ(second[1]["events"]["active"][0]["claimed"], nlohmann::ordered_json::array({0}));
}
