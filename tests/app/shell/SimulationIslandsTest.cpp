// The runner travels: on a save at island 2's unlock level with island 1's final quest done, the HUD's map
// button opens the island list and island 2's Go loads it, island 1's state saved at the tap.
#include "app/shell/Simulation.h"
#include "data/ShippedContentFixture.h"
#include "data/records/saved/GameData.h"
#include "data/records/saved/MapState.h"
#include "data/save/SaveFile.h"
#include "engine/serial/JsonRecord.h"
#include "ui/hud/UIPlay.h"

#include "ReturningPlayer.h"
#include "ScriptFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

class SimulationIslands : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    SimulationIslands() {
        std::string pattern = (std::filesystem::temp_directory_path() / "island-sim-islands-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
    }
    ~SimulationIslands() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void WriteSave() const {
        game::GameData data;
        data.level = 8;
        data.tutorials = {"tt1_1", "tt1_1_1", "tt1_1_2"};
        data.dialogs = {"dl_q1_01", "dl_map_1"};
        data.questsCompleted = {"q1_10"};
        data.energyAddTimeStamp = 1767225600;
        std::ofstream out(folder / "data.dat", std::ios::binary);
        out << game::SaveFile::Encode(engine::JsonRecord::ToJson(data));
    }
    std::optional<game::MapState> SavedIsland(const std::string& file) const {
        std::ifstream in(folder / file, std::ios::binary);
        if (!in) return std::nullopt;
        std::stringstream bytes;
        bytes << in.rdbuf();
        const auto json = game::SaveFile::Decode(bytes.str());
        if (!json) return std::nullopt;
        return engine::JsonRecord::FromJson<game::MapState>(*json);
    }

    std::filesystem::path folder;
};

} // namespace

TEST_F(SimulationIslands, TheMapButtonAndIslandTwosGoLoadIslandTwo) {
    WriteSave();
    testsupport::ScriptFile script(
        "standin mediation fill off\n# no interstitial is ready: the Go button travels without an ad step\n"
        "wait 6\ntapui PanelBot/BtnMap\nwait 1\n# the list opens scrolled part-way; the finger brings island "
        "1 and 2 into view\ndrag 100 368 450 368 0.5\nwait 1\ntapui Island2/ButtonGo\nwait 12\n");
    game::SimulationOptions options;
    options.dataDir = folder.string();
    options.scriptFile = script.path.string();
    options.utcStart = 1767225600;
    testsupport::AsReturningPlayer(options);
    // The HUD shows its map button once the quest row "qs_daophu1" can unlock; the shipped sheets have no
    // such row yet, so the button is let through here as that row would let it.
    auto earlier = options.onEngineStart;
    options.onEngineStart = [earlier](engine::Engine& engine) {
        if (earlier) earlier(engine);
        engine.AddHook(engine::FramePhase::EndFrame, [] {
            if (game::UIPlay* hud = game::UIPlay::Instance())
                if (engine::GameObject* button = hud->btnMap.Get()) button->SetActive(true);
        });
    };
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();

    EXPECT_EQ(simulation.summary()["scene"], "MAP_2");
    EXPECT_EQ(simulation.summary()["island"], 2);
    const auto first = SavedIsland("MAP_1.dat");
    ASSERT_TRUE(first) << "island 1 saved at the tap";
    EXPECT_EQ(first->id, 1);
    EXPECT_FALSE(first->questStates.empty()) << "with its quests as they stood";
}
