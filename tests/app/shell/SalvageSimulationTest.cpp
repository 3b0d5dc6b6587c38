// A salvage result collected as a player does it in the runner: on a save whose salvage yard holds a done
// salvage, a tap on the bubble over the yard opens the salvage panel with its reward box, and a tap once the
// box has opened grants the drawn set, which the summary's items then hold.
#include "ReturningPlayer.h"
#include "app/shell/Simulation.h"
#include "data/ShippedContentFixture.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/records/saved/GameData.h"
#include "data/records/saved/MapState.h"
#include "data/save/SaveFile.h"
#include "engine/input/InputSimulator.h"
#include "engine/scene/Engine.h"
#include "engine/serial/JsonRecord.h"
#include "engine/world2d/Camera.h"
#include "objects/buildings/production/HarvestTool.h"
#include "objects/buildings/production/SalvageBuilding.h"
#include "ui/framework/UIHolder.h"
#include "ui/panels/production/salvage/SalvageUI.h"
#include "world/camera/CameraController.h"
#include "world/map/MapManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kStart = 1767225600;

class SalvageSimulationTest : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    SalvageSimulationTest() {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() / ("island-salvage-" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
    }
    ~SalvageSimulationTest() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Past the first tutorials, with the salvage yard standing at level 1 and a salvage of "t_70" done an
    // hour before the run begins.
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
        game::BuildingState yard("b_17", {8, 5});
        yard.level = 1;
        map.buildingStates.push_back(yard);
        map.toolStates.emplace_back("t_70", kStart - 3600);
        std::ofstream(dir / "MAP_1.dat", std::ios::binary)
            << game::SaveFile::Encode(engine::JsonRecord::ToJson(map));
    }

    // The popups on screen, by name.
    static std::vector<std::string> Popups() {
        std::vector<std::string> names;
        if (const game::UIHolder* holder = game::UIHolder::Instance())
            for (const auto& child : holder->gameObject()->children())
                if (child->activeSelf()) names.push_back(child->name());
        return names;
    }

    std::filesystem::path dir;
};

TEST_F(SalvageSimulationTest, TheBubbleOpensThePanelWithItsBoxAndATapGrantsTheSet) {
    WriteFixture();
    game::SimulationOptions options;
    options.dataDir = dir.string();
    options.scriptFile = (dir / "script").string();
    std::ofstream(options.scriptFile) << "wait 6\nsummary\n";
    options.utcStart = kStart;
    options.seed = 1;
    std::vector<nlohmann::ordered_json> summaries;
    options.printSummary = [&summaries](const nlohmann::ordered_json& summary) {
        summaries.push_back(summary);
    };
    std::vector<std::string> popupsAfterTap;
    bool boxShown = false;
    options.drive = [&](engine::Engine& engine, std::string& error) {
        auto* yard =
            dynamic_cast<game::SalvageBuilding*>(game::MapManager::Instance()->GetBuildingById("b_17"));
        if (yard == nullptr || yard->listHarvest.empty() || yard->listHarvest[0].Get() == nullptr)
            return error = "no bubble over the salvage yard", false;
        game::HarvestTool* bubble = yard->listHarvest[0].Get();
        if (!bubble->gameObject()->activeInHierarchy())
            return error = "the yard's first bubble is hidden", false;
        const engine::Vector3 at = game::CameraController::Instance()->MainCamera()->WorldToScreenPoint(
            bubble->transform().position());
        engine::InputSimulator::TouchDown(at.XY());
        engine.RunFrames(1);
        engine::InputSimulator::TouchUp(at.XY());
        engine.RunFrames(3);
        popupsAfterTap = Popups();
        const game::SalvageUI* panel = game::SalvageUI::ExistingInstance();
        boxShown = panel != nullptr && panel->IsRewardBoxShown();
        // The box opens onto the set; a press anywhere then claims it.
        engine.RunSeconds(4);
        engine::InputSimulator::TouchDown({20, 20});
        engine.RunFrames(1);
        engine::InputSimulator::TouchUp({20, 20});
        engine.RunFrames(3);
        return true;
    };
    testsupport::AsReturningPlayer(options);
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    ASSERT_EQ(summaries.size(), 1u);
    const auto& before = summaries[0]["items"];
    EXPECT_NE(std::find(popupsAfterTap.begin(), popupsAfterTap.end(), "SalvageUI"), popupsAfterTap.end());
    EXPECT_TRUE(boxShown);
    // One of the crate chest's two sets.
    const auto& after = simulation.summary()["items"];
    const int stones = after.value("m_03", 0) - before.value("m_03", 0);
    const int bricks = after.value("m_05", 0) - before.value("m_05", 0);
    EXPECT_TRUE((stones == 3 && bricks == 0) || (stones == 0 && bricks == 2)) << after.dump();
    const auto& popups = simulation.summary()["popups"];
    EXPECT_EQ(std::find(popups.begin(), popups.end(), "SalvageUI"), popups.end()) << "closed by the box";
}

} // namespace
