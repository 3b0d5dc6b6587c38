// The runner and the workers: a scripted tap on open ground of island 1 walks Karl there cell by cell
// along the shortest route, and the summary lists the workers with their cells and whether they work.
#include "ReturningPlayer.h"
#include "app/shell/Simulation.h"
#include "data/ShippedContentFixture.h"
#include "engine/scene/Engine.h"
#include "world/characters/Character.h"
#include "world/characters/CharacterController.h"
#include "world/pathfinding/IsometricPathFinding.h"

#include "ScriptFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace {

class SimulationCharacters : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    testsupport::ScriptFile scriptFile;
    const std::filesystem::path& script = scriptFile.path;
};

const nlohmann::ordered_json* Worker(const nlohmann::ordered_json& summary, const char* name) {
    if (!summary.contains("characters")) return nullptr;
    for (const auto& entry : summary["characters"])
        if (entry["name"] == name) return &entry;
    return nullptr;
}

TEST_F(SimulationCharacters, ATapOnOpenGroundWalksKarlThereAlongTheShortestRoute) {
    // Karl stands at 10,10 and Lara at 11,10: Karl is the nearer to 7,9. The tap comes once the curtain
    // has opened and before the first wandering step.
    std::ofstream(script) << "wait 3.5\nsummary\ntapcell 7 9\nwait 0.1\nsummary\nwait 4\nsummary\n";
    std::vector<nlohmann::ordered_json> summaries;
    std::vector<engine::Vector2Int> karlCells;
    game::SimulationOptions options;
    options.scriptFile = script.string();
    options.utcStart = 1767225600;
    options.printSummary = [&](const nlohmann::ordered_json& summary) { summaries.push_back(summary); };
    options.onEngineStart = [&](engine::Engine& engine) {
        engine.AddHook(engine::FramePhase::EndFrame, [&] {
            const game::CharacterController* controller = game::CharacterController::Instance();
            const game::Character* karl =
                controller != nullptr ? controller->GetCharacter(game::CharacterName::Karl) : nullptr;
            if (karl == nullptr) return;
            const engine::Vector2Int cell = karl->CellPos();
            if (karlCells.empty() || karlCells.back() != cell) karlCells.push_back(cell);
        });
    };
    testsupport::AsReturningPlayer(options);
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    ASSERT_EQ(summaries.size(), 3u);

    const auto* before = Worker(summaries[0], "Karl");
    ASSERT_NE(before, nullptr) << summaries[0].dump();
    EXPECT_EQ((*before)["cell"], (nlohmann::ordered_json{{"x", 10}, {"y", 10}}));
    EXPECT_EQ((*before)["busy"], false);
    const auto* after = Worker(summaries[2], "Karl");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ((*after)["cell"], (nlohmann::ordered_json{{"x", 7}, {"y", 9}})) << summaries[2].dump();
    EXPECT_NE(Worker(summaries[2], "Lara"), nullptr);
    EXPECT_EQ(summaries[2]["characters"].size(), 2u) << "Franklin stays hidden on island 1";

    // Cell by cell, one step at a time, as many steps as the cells lie apart.
    ASSERT_GE(karlCells.size(), 2u);
    EXPECT_EQ(karlCells.front(), (engine::Vector2Int{10, 10}));
    EXPECT_EQ(karlCells.back(), (engine::Vector2Int{7, 9}));
    for (std::size_t i = 1; i < karlCells.size(); ++i)
        EXPECT_EQ(game::IsometricPathFinding::GetDistance(karlCells[i - 1], karlCells[i]), 1) << "step " << i;
    EXPECT_EQ(karlCells.size(), 5u);
}

} // namespace
