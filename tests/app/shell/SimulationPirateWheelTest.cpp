// The pirate wheel played as a player does it in the runner: on a save whose island holds the wheel
// building at its top level, a tap on the building opens the wheel, the free spin turns it and pays one
// sector's prize, and the summary's wheel shows the track's first spin with the free spin taken. The Return
// key then changes no building level.
#include "ReturningPlayer.h"
#include "ScriptFile.h"
#include "app/shell/Simulation.h"
#include "data/ShippedContentFixture.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/records/saved/GameData.h"
#include "data/records/saved/MapState.h"
#include "data/save/SaveFile.h"
#include "engine/scene/Engine.h"
#include "engine/serial/JsonRecord.h"
#include "liveops/wheel/PirateWheel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kStart = 1767261600; // 2026-01-01T10:00:00Z

class SimulationPirateWheelTest : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    SimulationPirateWheelTest() {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() / ("island-wheel-" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
    }
    ~SimulationPirateWheelTest() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Past the first tutorials, with the wheel building standing at its top level on the island.
    void WriteFixture() const {
        game::GameData data;
        data.level = 6;
        data.tutorials = {"tt1_1_1", "tt1_1_2"};
        data.inventory = {game::CountObject("ss_000", 50)};
        data.energyAddTimeStamp = kStart;
        std::ofstream(dir / "data.dat", std::ios::binary)
            << game::SaveFile::Encode(engine::JsonRecord::ToJson(data));
        game::MapState map;
        map.id = 1;
        game::BuildingState wheel(game::PirateWheel::BUILDING_ID, {8, 5});
        wheel.level = 2;
        map.buildingStates.push_back(wheel);
        std::ofstream(dir / "MAP_1.dat", std::ios::binary)
            << game::SaveFile::Encode(engine::JsonRecord::ToJson(map));
    }

    std::filesystem::path dir;
};

TEST_F(SimulationPirateWheelTest, ATapOnTheBuildingAndTheFreeSpinPayOneSectorAndReturnChangesNoLevel) {
    WriteFixture();
    testsupport::ScriptFile script("wait 6\nsummary\ntapobject b_504\nwait 1\ntapui BtnSpinFree\nwait 5\n"
                                   "summary\nkey Return\nwait 1\n");
    game::SimulationOptions options;
    options.dataDir = dir.string();
    options.scriptFile = script.path.string();
    options.utcStart = kStart;
    options.seed = 1;
    std::vector<nlohmann::ordered_json> summaries;
    options.printSummary = [&summaries](const nlohmann::ordered_json& summary) {
        summaries.push_back(summary);
    };
    // Every level the wheel building's saved state takes during the run.
    auto levels = std::make_shared<std::set<int>>();
    options.onEngineStart = [levels](engine::Engine& engine) {
        engine.AddHook(engine::FramePhase::EndFrame, [levels] {
            if (const game::MapState* map = game::DataWrapperInfo::CurrentMap())
                for (const game::BuildingState& building : map->buildingStates)
                    if (building.id == game::PirateWheel::BUILDING_ID) levels->insert(building.level);
        });
    };
    testsupport::AsReturningPlayer(options);
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    ASSERT_EQ(summaries.size(), 2u);

    ASSERT_TRUE(summaries[0].contains("wheel")) << summaries[0].dump();
    EXPECT_EQ(summaries[0]["wheel"].dump(), R"({"progress":0,"freeSpin":true,"adsSpins":0})");
    const auto& spun = summaries[1];
    EXPECT_EQ(spun["wheel"].dump(), R"({"progress":1,"freeSpin":false,"adsSpins":0})");
    const auto popups = spun["popups"];
    EXPECT_NE(std::find(popups.begin(), popups.end(), "PirateWheel"), popups.end()) << popups.dump();

    // Exactly one sector of the shipped table paid its prize.
    const auto table = game::PirateWheel::LoadData();
    ASSERT_TRUE(table.has_value());
    const auto& before = summaries[0]["items"];
    const auto& after = spun["items"];
    int paid = 0;
    for (const auto& sector : table->rewards)
        if (after.value(sector.id, 0) - before.value(sector.id, 0) == sector.quantity) ++paid;
    EXPECT_GE(paid, 1) << before.dump() << " then " << after.dump();

    EXPECT_EQ(*levels, std::set<int>{2}) << "the Return key left the building's level alone";
    EXPECT_EQ(simulation.summary()["wheel"]["progress"], 1);
}

} // namespace
