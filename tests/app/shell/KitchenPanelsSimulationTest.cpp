// The cooking and eating panels played through the runner on island 1: a returning player's game whose
// record holds a built cooking building and some cooking materials.
#include "ReturningPlayer.h"
#include "ScriptFile.h"
#include "app/shell/Simulation.h"
#include "data/ShippedContentFixture.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/records/saved/BuildingState.h"
#include "data/records/saved/CookingState.h"
#include "engine/scene/Engine.h"
#include "ui/panels/production/CookingUI.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::ScriptFile;

class KitchenPanelsSimulationTest : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    // `food` units of "t_07" (10 energy) are given with the materials.
    bool Play(const std::string& text, int food = 0) {
        ScriptFile script(text);
        game::SimulationOptions options;
        options.scriptFile = script.path.string();
        options.utcStart = 1767225600;
        options.printSummary = [this](const nlohmann::ordered_json& summary) {
            summaries.push_back(summary);
        };
        // Once the island stands: the cooking building is built and the player holds "m_10" (5 points).
        options.onEngineStart = [food](engine::Engine& engine) {
            auto frames = std::make_shared<int>(0);
            engine.AddHook(engine::FramePhase::EndFrame, [&engine, frames, food] {
                // A few frames after the island's scene exists: the island has been built from the record.
                if (!engine.GetSceneByName("MAP_1") || ++*frames != 10) return;
                game::DataWrapperBuilding::CreateBuilding(game::CookingUI::COOKING_BUILDING, {0, 0})->level =
                    1;
                game::DataWrapperItem::AddItem("m_10", 3);
                if (food > 0) game::DataWrapperItem::AddItem("t_07", food);
            });
        };
        testsupport::AsReturningPlayer(options);
        game::Simulation simulation(options);
        const bool ok = simulation.Run();
        error = simulation.error();
        return ok;
    }

    std::vector<nlohmann::ordered_json> summaries;
    std::string error;
};

TEST_F(KitchenPanelsSimulationTest, TappingAMaterialUntilAPotFillsPaysFifteenEnergy) {
    ASSERT_TRUE(Play("wait 3\npopup CookingUI\nwait 1\nsummary\n"
                     "tapui Slot_m_10\nwait 1\ntapui Slot_m_10\nwait 1\ntapui Slot_m_10\nwait 2\nsummary\n"))
        << error;
    ASSERT_EQ(summaries.size(), 2u);
    EXPECT_EQ(summaries[1]["energy"].get<int>() - summaries[0]["energy"].get<int>(), 15);
}

TEST_F(KitchenPanelsSimulationTest, AFoodDraggedOntoTheTableIsEatenForItsEnergy) {
    // The card sits at (97, 440) of the 540 x 960 screen, the slot row around (270, 640).
    ASSERT_TRUE(Play("wait 3\npopup EatingUI b_10\nwait 1\nsummary\n"
                     "drag 97 440 270 640 0.5\nwait 0.2\ntapui ButtonEat\nwait 1\nsummary\n",
                     2))
        << error;
    ASSERT_EQ(summaries.size(), 2u);
    EXPECT_EQ(summaries[1]["energy"].get<int>() - summaries[0]["energy"].get<int>(), 10);
    EXPECT_EQ(summaries[1]["items"].value("t_07", -1), 1);
}

} // namespace
