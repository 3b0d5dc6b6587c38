// The shipped play of island 2 on a save at the island's start: island 1 finished at the level island 2
// opens, the player travels there by the HUD's map button and plays the island's whole main chain to the
// claim of its final quest. A second start, which opens on island 1 as every launch does, finds the same
// progress in the save once it travels back.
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

class SimulationIslandTwo : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    SimulationIslandTwo() {
        std::string pattern = (std::filesystem::temp_directory_path() / "island-sim-two-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
    }
    ~SimulationIslandTwo() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    static nlohmann::json Sheet(const std::string& name) {
        const auto text = engine::Resources::LoadText(name);
        return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json::array();
    }

    // Island 1's chain done and its closing dialog read, at island 2's level.
    void WriteSave() const {
        game::GameData data;
        for (const auto& row : Sheet("Config/ConfigMapDatas"))
            if (row["mapId"] == 2) data.level = row["unlockLevel"].get<int>();
        data.tutorials = {"tt1_1", "tt1_1_1", "tt1_1_2", "tt1_0", "tt1_8"};
        data.dialogs = {"dl_q1_01", "dl_q1_05", "dl_map_1"};
        for (const auto& row : Sheet("Config/ConfigQuests_1")) {
            const std::string id = row["id"];
            if (id.starts_with("q1_")) data.questsCompleted.push_back(id);
        }
        data.energyAddTimeStamp = 1767225600;
        std::ofstream out(folder / "data.dat", std::ios::binary);
        out << game::SaveFile::Encode(engine::JsonRecord::ToJson(data));
    }

    nlohmann::ordered_json Run(const std::string& script, double seconds) {
        game::SimulationOptions options;
        options.dataDir = folder.string();
        options.scriptFile = script;
        options.seconds = seconds;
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

TEST_F(SimulationIslandTwo, TheScriptPlaysTheChainToTheFinalQuestAndASecondStartKeepsIt) {
    const auto content = engine::Resources::ContentRoot();
    ASSERT_TRUE(content);
    const std::filesystem::path script = *content / ".." / "tools" / "sim" / "island2.script";
    if (!std::filesystem::exists(script)) GTEST_SKIP() << "no source tree beside the content";
    WriteSave();

    const auto first = Run(script.string(), 1);
    if (const char* keep = std::getenv("ISLAND_SIM_KEEP")) {
        std::error_code ignored;
        std::filesystem::copy(folder, keep, std::filesystem::copy_options::recursive, ignored);
        std::ofstream(std::filesystem::path(keep) / "summary.json") << first.dump(1);
    }
    EXPECT_EQ(first["island"], 2);
    // The whole chain, in the sheet's order, to the island's final quest; nothing left open.
    std::vector<std::string> chain;
    for (const auto& row : Sheet("Config/ConfigQuests_2"))
        chain.push_back(row["id"]);
    ASSERT_FALSE(chain.empty());
    const auto& completed = first["quests"]["completed"];
    const auto islandTwo = std::find(completed.begin(), completed.end(), chain.front());
    EXPECT_EQ(std::vector<std::string>(islandTwo, completed.end()), chain) << first.dump();
    EXPECT_EQ(first["quests"]["active"], nlohmann::ordered_json::array());
    // The last picture shows the island and its HUD, the completion claimed and no popup over them.
    ASSERT_FALSE(pictures.empty());
    EXPECT_EQ(pictures.back(), "island2-end.png");
    EXPECT_EQ(first["popups"], nlohmann::ordered_json::array());

    // The next launch opens on island 1, whose travel quest the finished island completes; back on island
    // 2 everything stands as it was left.
    testsupport::ScriptFile back("standin mediation fill off\nwait 6\ntapui PanelBot/BtnMap\nwait 1\n"
                                 "drag 100 368 450 368 0.5\nwait 1\ntapui Island2/ButtonGo\nwait 12\n");
    const auto second = Run(back.path.string(), 1);
    for (const char* field : {"island", "level", "objects", "buildingCells", "minerals"})
        EXPECT_EQ(second.value(field, nlohmann::ordered_json()), first[field]) << field;
    const auto& again = second["quests"]["completed"];
    for (const auto& id : completed)
        EXPECT_NE(std::find(again.begin(), again.end(), id), again.end()) << id;
    EXPECT_NE(std::find(again.begin(), again.end(), "qs_daophu1"), again.end()) << "island 1's travel quest";
    EXPECT_EQ(second["quests"]["active"], nlohmann::ordered_json::array());
}
