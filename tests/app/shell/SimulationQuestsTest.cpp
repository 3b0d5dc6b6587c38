// The runner plays island 1's first main quest: harvesting its saplings completes it, and the summary's
// quests, experience and items say so.
#include "app/shell/Simulation.h"
#include "data/ShippedContentFixture.h"
#include "data/records/saved/GameData.h"
#include "data/save/SaveFile.h"
#include "engine/serial/JsonRecord.h"

#include "ScriptFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

class SimulationQuests : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    SimulationQuests() {
        std::string pattern = (std::filesystem::temp_directory_path() / "island-sim-quests-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
    }
    ~SimulationQuests() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // A player on island 1 past its first tutorial who has seen the first quest's dialog.
    void WriteSave() const {
        game::GameData data;
        data.level = 1;
        data.tutorials = {"tt1_1_1", "tt1_1_2"};
        data.dialogs = {"dl_q1_01"};
        data.inventory = {game::CountObject("ss_000", 50)};
        data.energyAddTimeStamp = 1767225600;
        std::ofstream out(folder / "data.dat", std::ios::binary);
        out << game::SaveFile::Encode(engine::JsonRecord::ToJson(data));
    }

    std::filesystem::path folder;
};

} // namespace

TEST_F(SimulationQuests, HarvestingTheFirstQuestsSaplingsCompletesItAndShowsItsFollowUp) {
    WriteSave();
    // Three saplings (r_101) of the open start zone, each shown its bubble and confirmed; the worker walks
    // there and chops.
    testsupport::ScriptFile script("wait 6\nsummary\n"
                                   "tapcell 15 11\ntapcell 15 11\nwait 8\n"
                                   "tapcell 13 8\ntapcell 13 8\nwait 8\n"
                                   "tapcell 11 8\ntapcell 11 8\nwait 8\n"
                                   "wait 5\n");
    game::SimulationOptions options;
    options.dataDir = folder.string();
    options.scriptFile = script.path.string();
    options.utcStart = 1767225600;
    nlohmann::ordered_json first;
    options.printSummary = [&first](const nlohmann::ordered_json& now) { first = now; };
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();

    ASSERT_TRUE(first.contains("quests")) << first.dump();
    EXPECT_EQ(first["quests"]["active"],
              nlohmann::ordered_json::parse(R"([{"id":"q1_01","progress":0,"target":3}])"))
        << first.dump();
    EXPECT_EQ(first["quests"]["completed"], nlohmann::ordered_json::array());

    const auto& summary = simulation.summary();
    const auto& quests = summary["quests"];
    EXPECT_EQ(quests["completed"], nlohmann::ordered_json::parse(R"(["q1_01"])")) << summary.dump();
    ASSERT_EQ(quests["active"].size(), 1u) << summary.dump();
    EXPECT_EQ(quests["active"][0]["id"], "q1_02") << "its follow-up";
    EXPECT_EQ(quests["active"][0]["target"], 5);
    // Three saplings at 1 experience, 1 wood and 1 energy each; the quest adds 5 experience and 20 coins.
    EXPECT_EQ(summary["exp"], 3 + 5);
    EXPECT_EQ(summary["items"].value("ss_003", 0), 20);
    EXPECT_EQ(summary["items"].value("m_01", 0), 3);
    EXPECT_EQ(summary["energy"], 50 - 3);
}
