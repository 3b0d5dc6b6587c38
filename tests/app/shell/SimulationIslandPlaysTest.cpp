// The shipped plays of the later islands, each on a save at the island's start: the islands before it
// finished at the level it opens at, the player travels there by the HUD's map button and plays the
// island's whole main chain to the claim of its final quest. A second start, which opens on island 1 as
// every launch does, finds the same island once it travels back.
#include "app/render/Screenshot.h"
#include "app/render/SdlLibraries.h"
#include "app/shell/Simulation.h"
#include "data/ShippedContentFixture.h"
#include "data/records/saved/GameData.h"
#include "data/save/SaveFile.h"
#include "engine/io/Resources.h"
#include "engine/serial/JsonRecord.h"

#include "ScriptFile.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class SimulationIslandPlays : public testsupport::NeedsShippedContent, public ::testing::TestWithParam<int> {
protected:
    SimulationIslandPlays() {
        std::string pattern = (std::filesystem::temp_directory_path() / "island-sim-play-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
    }
    ~SimulationIslandPlays() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    static nlohmann::json Sheet(const std::string& name) {
        const auto text = engine::Resources::LoadText(name);
        return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json::array();
    }

    // Every island before `island` finished (its main chain, island 1's travel quest and closing dialog) at
    // the level `island` opens at, with the gems the finished islands paid.
    void WriteSave(int island) const {
        game::GameData data;
        int gems = 0;
        for (const auto& row : Sheet("Config/ConfigMapDatas")) {
            const int id = row["mapId"].get<int>();
            if (id == island) data.level = row["unlockLevel"].get<int>();
            if (id < island)
                for (const auto& reward : row["rewards"])
                    if (reward["id"] == "ss_001") gems += std::stoi(reward["count"].get<std::string>());
        }
        data.inventory = {game::CountObject("ss_000", 100), game::CountObject("ss_001", gems)};
        data.tutorials = {"tt1_1", "tt1_1_1", "tt1_1_2", "tt1_0", "tt1_8"};
        data.dialogs = {"dl_q1_01", "dl_q1_05", "dl_map_1"};
        for (int before = 1; before < island; ++before)
            for (const auto& row : Sheet("Config/ConfigQuests_" + std::to_string(before))) {
                const std::string id = row["id"];
                // Island 1's side quests wait for later islands; its travel quest is done.
                if (before > 1 || id.starts_with("q1_") || id == "qs_daophu1")
                    data.questsCompleted.push_back(id);
            }
        data.energyAddTimeStamp = 1767225600;
        std::ofstream out(folder / "data.dat", std::ios::binary);
        out << game::SaveFile::Encode(engine::JsonRecord::ToJson(data));
    }

    nlohmann::ordered_json Run(const std::string& script) {
        game::SimulationOptions options;
        options.dataDir = folder.string();
        options.scriptFile = script;
        options.seconds = 1;
        options.utcStart = 1767225600;
        options.seed = 1;
        options.screenshot = [this](const std::string& file, std::string& error) {
            pictures.push_back(std::filesystem::path(file).filename().string());
            return game::Screenshot::Save((folder / pictures.back()).string(), error);
        };
        game::Simulation simulation(options);
        EXPECT_TRUE(simulation.Run()) << simulation.error();
        return simulation.summary();
    }

    game::SdlLibraries sdl;
    std::filesystem::path folder;
    std::vector<std::string> pictures;
};

} // namespace

TEST_P(SimulationIslandPlays, TheScriptPlaysTheChainToTheFinalQuestAndASecondStartKeepsIt) {
    const int island = GetParam();
    const std::string n = std::to_string(island);
    const auto content = engine::Resources::ContentRoot();
    ASSERT_TRUE(content);
    const std::filesystem::path script = *content / ".." / "tools" / "sim" / ("island" + n + ".script");
    if (!std::filesystem::exists(script)) GTEST_SKIP() << "no source tree beside the content";
    WriteSave(island);

    const auto first = Run(script.string());
    if (const char* keep = std::getenv("ISLAND_SIM_KEEP")) {
        std::error_code ignored;
        std::filesystem::copy(folder, keep, std::filesystem::copy_options::recursive, ignored);
        std::ofstream(std::filesystem::path(keep) / "summary.json") << first.dump(1);
    }
    EXPECT_EQ(first["island"], island);
    // The whole chain, in the sheet's order, to the island's final quest; nothing left open.
    std::vector<std::string> chain;
    for (const auto& row : Sheet("Config/ConfigQuests_" + n))
        chain.push_back(row["id"]);
    ASSERT_FALSE(chain.empty());
    const auto& completed = first["quests"]["completed"];
    const auto played = std::find(completed.begin(), completed.end(), chain.front());
    EXPECT_EQ(std::vector<std::string>(played, completed.end()), chain) << first.dump();
    EXPECT_EQ(first["quests"]["active"], nlohmann::ordered_json::array());
    // The last picture shows the island and its HUD, the completion claimed and no popup over them.
    ASSERT_FALSE(pictures.empty());
    EXPECT_EQ(pictures.back(), "island" + n + "-end.png");
    EXPECT_EQ(first["popups"], nlohmann::ordered_json::array());

    // Back on the island after a new launch, everything stands as it was left.
    testsupport::ScriptFile back("standin mediation fill off\nwait 6\ntapui PanelBot/BtnMap\nwait 1\n"
                                 "drag 100 368 450 368 0.5\nwait 1\ntapui Island" +
                                 n + "/ButtonGo\nwait 12\n");
    const auto second = Run(back.path.string());
    for (const char* field : {"island", "level", "objects", "buildingCells", "minerals"})
        EXPECT_EQ(second.value(field, nlohmann::ordered_json()), first[field]) << field;
    const auto& again = second["quests"]["completed"];
    for (const auto& id : completed)
        EXPECT_NE(std::find(again.begin(), again.end(), id), again.end()) << id;
    EXPECT_EQ(second["quests"]["active"], nlohmann::ordered_json::array());
}

INSTANTIATE_TEST_SUITE_P(LaterIslands, SimulationIslandPlays, ::testing::Values(3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Island" + std::to_string(info.param);
                         });
