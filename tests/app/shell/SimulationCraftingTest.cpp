// Crafting as a player does it in the runner: a tap on the kiln opens its panel, two taps on a tool card
// queue the tool, the summary lists the queue, and once it is done a tap on the bubble over the kiln takes
// the tool into the storage.
#include "app/shell/Simulation.h"
#include "data/ShippedContentFixture.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/records/saved/BuildingState.h"
#include "engine/input/InputSimulator.h"
#include "engine/scene/Engine.h"
#include "engine/world2d/Camera.h"
#include "objects/buildings/production/CraftingBuilding.h"
#include "objects/buildings/production/HarvestTool.h"
#include "ui/panels/production/CraftingUI.h"
#include "world/camera/CameraController.h"
#include "world/map/MapManager.h"

#include "ReturningPlayer.h"
#include "ScriptFile.h"

#include <gtest/gtest.h>

namespace {

class SimulationCraftingTest : public testsupport::NeedsShippedContent, public ::testing::Test {};

TEST_F(SimulationCraftingTest, TwoTapsOnACardQueueTheToolAndTheBubbleCollectsItOnceDone) {
    // The kiln built and the plank's material at hand, as a player who got this far has them.
    testsupport::ScriptFile script("wait 7\n"
                                   "tapobject b_07\n"
                                   "wait 1.5\n"
                                   "tapui Tool_1\n"
                                   "tapui Tool_1\n"
                                   "wait 0.5\n"
                                   "summary\n"
                                   "tapui CraftingUI/Popup/ButtonClose\n"
                                   "wait 35\n"
                                   "summary\n");
    game::SimulationOptions options;
    options.scriptFile = script.path.string();
    options.utcStart = 1767225600;
    std::vector<nlohmann::ordered_json> summaries;
    options.printSummary = [&summaries](const nlohmann::ordered_json& summary) {
        summaries.push_back(summary);
    };
    bool prepared = false;
    bool stocked = false;
    int planksBefore = -1;
    int planksAfter = -1;
    options.drive = [&](engine::Engine& engine, std::string& error) {
        // The bubble's tap, where the kiln's first bubble shows on the screen.
        auto* kiln =
            dynamic_cast<game::CraftingBuilding*>(game::MapManager::Instance()->GetBuildingById("b_07"));
        if (kiln == nullptr || kiln->listHarvest.empty() || kiln->listHarvest[0].Get() == nullptr)
            return error = "no bubble over the kiln", false;
        game::HarvestTool* bubble = kiln->listHarvest[0].Get();
        if (!bubble->gameObject()->activeInHierarchy())
            return error = "the kiln's first bubble is hidden", false;
        const engine::Vector3 at = game::CameraController::Instance()->MainCamera()->WorldToScreenPoint(
            bubble->transform().position());
        planksBefore = game::DataWrapperItem::GetItem("t_02");
        engine::InputSimulator::TouchDown(at.XY());
        engine.RunFrames(1);
        engine::InputSimulator::TouchUp(at.XY());
        engine.RunFrames(3);
        planksAfter = game::DataWrapperItem::GetItem("t_02");
        return true;
    };
    options.onEngineStart = [&prepared, &stocked](engine::Engine& engine) {
        engine.AddHook(engine::FramePhase::EndFrame, [&prepared, &stocked] {
            // The plank's material, held by the time the panel is up.
            const game::CraftingUI* panel = game::CraftingUI::ExistingInstance();
            if (prepared && !stocked && panel != nullptr && panel->IsOpen()) {
                stocked = true;
                game::DataWrapperItem::AddItem("m_01", 3);
            }
            if (prepared || game::MapManager::Instance() == nullptr) return;
            game::BuildingState* kiln = game::DataWrapperBuilding::GetBuildingState("b_07");
            if (kiln == nullptr) return;
            prepared = true;
            kiln->level = 1;
        });
    };
    testsupport::AsReturningPlayer(options);
    game::Simulation simulation(options);
    const bool ran = simulation.Run();
    ASSERT_TRUE(ran) << simulation.error();
    ASSERT_EQ(summaries.size(), 2u);
    const auto& queued = summaries[0]["crafting"]["b_07"];
    ASSERT_EQ(queued.size(), 1u) << summaries[0]["crafting"].dump();
    EXPECT_EQ(queued[0]["tool"], "t_02");
    EXPECT_GT(queued[0]["secondsLeft"].get<int>(), 25) << "the island's first plank takes half a minute";
    EXPECT_LE(queued[0]["secondsLeft"].get<int>(), 30);
    EXPECT_EQ(summaries[1]["crafting"]["b_07"][0]["secondsLeft"], 0) << "done after the wait";
    EXPECT_EQ(planksAfter, planksBefore + 1);
    EXPECT_TRUE(simulation.summary()["crafting"]["b_07"].empty());
    EXPECT_EQ(simulation.summary()["items"].value("t_02", 0), planksAfter);
}

} // namespace
