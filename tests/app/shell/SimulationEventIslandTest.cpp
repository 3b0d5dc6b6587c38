// The event island reached as a player reaches it: island 1 finished at the level the island list opens at,
// on a day of the event island's calendar window. Island 1's quest for the event island shows, which
// starts the player's own event days, and island 10's Go in the island list travels there.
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
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class SimulationEventIsland : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    SimulationEventIsland() {
        std::string pattern = (std::filesystem::temp_directory_path() / "island-sim-event-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
    }
    ~SimulationEventIsland() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    static nlohmann::json Sheet(const std::string& name) {
        const auto text = engine::Resources::LoadText(name);
        return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json::array();
    }

    // Island 1's chain done and its closing dialog read, at the level the island list opens at.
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
        data.energyAddTimeStamp = kDay;
        std::ofstream out(folder / "data.dat", std::ios::binary);
        out << game::SaveFile::Encode(engine::JsonRecord::ToJson(data));
    }

    nlohmann::ordered_json Run(const std::string& text, int64_t utc) {
        testsupport::ScriptFile script(text);
        game::SimulationOptions options;
        options.dataDir = folder.string();
        options.scriptFile = script.path.string();
        options.seconds = 1;
        options.utcStart = utc;
        options.seed = 1;
        options.screenshot = [this](const std::string& file, std::string& error) {
            return game::Screenshot::Save((folder / std::filesystem::path(file).filename()).string(), error);
        };
        game::Simulation simulation(options);
        EXPECT_TRUE(simulation.Run()) << simulation.error();
        return simulation.summary();
    }

    // 15 December 2026, noon UTC: inside the event island's window of the shipped sheet.
    static constexpr int64_t kDay = 1797336000;

    game::SdlLibraries sdl;
    std::filesystem::path folder;
};

} // namespace

// The island list's way to island 10's card and its Go.
constexpr const char* kTravel = "standin mediation fill off\nwait 6\ntapui PanelBot/BtnMap\nwait 1\n"
                                "drag 450 368 50 368 0.5\nwait 0.5\ndrag 450 368 50 368 0.5\nwait 1\n"
                                "tapui Island10/ButtonGo\nwait 12\nscreenshot island10.png\n";

TEST_F(SimulationEventIsland, IslandOnesEventQuestOpensTheEventIslandAndItsGoTravelsThere) {
    WriteSave();
    const auto summary = Run(kTravel, kDay);
    if (const char* keep = std::getenv("ISLAND_SIM_KEEP")) {
        std::error_code ignored;
        std::filesystem::copy(folder, keep, std::filesystem::copy_options::recursive, ignored);
        std::ofstream(std::filesystem::path(keep) / "summary.json") << summary.dump(1);
    }
    EXPECT_EQ(summary["island"], 10) << summary.dump();
    // The event island's own chain begins.
    std::vector<std::string> active;
    for (const auto& quest : summary["quests"]["active"])
        active.push_back(quest["id"]);
    const auto chain = Sheet("Config/ConfigQuests_10");
    ASSERT_FALSE(chain.empty());
    EXPECT_NE(std::find(active.begin(), active.end(), chain[0]["id"].get<std::string>()), active.end())
        << summary["quests"].dump();
}

TEST_F(SimulationEventIsland, OutsideTheCalendarWindowTheEventIslandStaysClosed) {
    WriteSave();
    // 1 January 2026: before the window.
    const auto summary = Run(kTravel, 1767225600);
    EXPECT_EQ(summary["island"], 1) << summary.dump();
}
