// The runner's daily quests: a level-5 player's quests of the day stay through the start, and the summary
// shows a new draw once the game, running, passes a UTC midnight.
#include "app/shell/Simulation.h"
#include "data/ShippedContentFixture.h"
#include "data/records/saved/GameData.h"
#include "data/save/SaveFile.h"
#include "engine/serial/JsonRecord.h"

#include "ReturningPlayer.h"
#include "ScriptFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

// Checks that a saved draw of daily quests survives a start on the same UTC day and is replaced
// when the running game crosses midnight. The fixture gives the test its own temporary save
// folder, WriteSave has to fill it before the simulation runs, and a single run yields both
// readings: the summary the script prints before midnight and the final one after it. The save's
// timestamps and the start time are all set relative to kMidnight.
constexpr std::int32_t kMidnight = 1767312000; // 2026-01-02T00:00:00Z

class SimulationDailyQuests : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    SimulationDailyQuests() {
        // mkdtemp replaces the X's in place with a unique suffix, so the template has to be a
        // writable string and folder is taken from it only after the call succeeds.
        std::string pattern = (std::filesystem::temp_directory_path() / "island-sim-daily-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
    }
    ~SimulationDailyQuests() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // A level-5 player on island 1 whose quests were drawn earlier today, one of them claimed.
    void WriteSave() const {
        game::GameData data;
        data.level = 5;
        data.tutorials = {"tt1_1_1", "tt1_1_2"};
        data.dialogs = {"dl_q1_01"};
        data.inventory = {game::CountObject("ss_000", 50)};
        data.energyAddTimeStamp = kMidnight - 3600;
        // 23:00 on 1 January, the same UTC day as the run's start at 23:59:50, so these quests
        // still count as today's.
        data.dailyQuestState.timeStampInit = kMidnight - 3600;
        for (const char* id : {"dq_33", "dq_02", "dq_03", "dq_05", "dq_15"})
            data.dailyQuestState.activeQuests.emplace_back(id);
        // Partial progress here and the claimed flag below tell the saved quests apart from a
        // fresh draw, which the test expects at progress 0 and unclaimed.
        data.dailyQuestState.activeQuests[1].progress = 4;
        data.dailyQuestState.activeQuests[3].hasReceiveReward = true;
        std::ofstream out(folder / "data.dat", std::ios::binary);
        out << game::SaveFile::Encode(engine::JsonRecord::ToJson(data));
    }

    std::filesystem::path folder;
};

} // namespace

TEST_F(SimulationDailyQuests, TheDaysQuestsStayThroughTheStartAndMidnightDrawsNewOnes) {
    WriteSave();
    testsupport::ScriptFile script("wait 2\nsummary\nwait 20\n");
    game::SimulationOptions options;
    options.dataDir = folder.string();
    options.scriptFile = script.path.string();
    // Ten seconds before midnight: the summary after two seconds falls on the old day, and the
    // wait of twenty carries the clock into the new one.
    options.utcStart = kMidnight - 10;
    testsupport::AsReturningPlayer(options);
    nlohmann::ordered_json first;
    options.printSummary = [&first](const nlohmann::ordered_json& now) { first = now; };
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();

    ASSERT_TRUE(first.contains("dailyQuests")) << first.dump();
    const auto& before = first["dailyQuests"];
    ASSERT_EQ(before.size(), 5u) << before.dump();
    EXPECT_EQ(before[1],
              nlohmann::ordered_json::parse(R"({"id":"dq_02","progress":4,"target":5,"claimed":false})"));
    EXPECT_EQ(before[3]["claimed"], true);

    const auto& summary = simulation.summary();
    EXPECT_EQ(summary["newDays"], 1) << summary.dump();
    const auto& after = summary["dailyQuests"];
    ASSERT_EQ(after.size(), 5u) << after.dump();
    for (const auto& quest : after) {
        EXPECT_EQ(quest["progress"], 0) << quest.dump();
        EXPECT_EQ(quest["claimed"], false) << quest.dump();
        EXPECT_GT(quest["target"].get<int>(), 0) << quest.dump();
    }
}
