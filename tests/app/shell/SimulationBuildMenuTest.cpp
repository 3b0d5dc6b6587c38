// The build menu as a player uses it in the runner: the HUD's build button opens it, a building card puts
// the building into placement near the middle of the screen, Yes builds it, and the next start finds it.
#include "app/shell/Simulation.h"
#include "data/ShippedContentFixture.h"

#include "ReturningPlayer.h"
#include "ScriptFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

// Runs the whole game several times over one temporary data folder, so that what one run saves the
// next one loads. Play wraps a single run: it writes the script, starts the simulation, returns
// the closing summary and reports a failure through the error string. The test compares three runs
// in turn, before the purchase, after it and after a restart, so their order matters.
class SimulationBuildMenuTest : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    SimulationBuildMenuTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "island-sim-build-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
    }
    ~SimulationBuildMenuTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    nlohmann::ordered_json Play(const std::string& text, std::string& error) {
        testsupport::ScriptFile script(text);
        game::SimulationOptions options;
        options.dataDir = folder.string();
        options.scriptFile = script.path.string();
        options.utcStart = 1767225600;
        testsupport::AsReturningPlayer(options);
        game::Simulation simulation(options);
        // The string is written only on failure and the summary is returned either way, so callers
        // have to check the error before they trust the result.
        if (!simulation.Run()) error = simulation.error();
        return simulation.summary();
    }
    std::filesystem::path folder;
};

TEST_F(SimulationBuildMenuTest, ABuildingBoughtFromTheMenuStandsAndIsThereAfterARestart) {
    std::string error;
    const auto before = Play("wait 6\nsummary\n", error);
    ASSERT_TRUE(error.empty()) << error;
    // If the building stood there already, finding it later would say nothing about the purchase.
    ASSERT_FALSE(before["buildingCells"].contains("b_40")) << before.dump();

    const auto built =
        Play("wait 6\ntapui PanelBot/BuildIcon\nwait 1\ntapui Content/b_40\nwait 2.5\ntapui Yes\n"
             "wait 1\npause\n",
             error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(built["objects"]["buildings"], before["objects"]["buildings"].get<int>() + 1) << built.dump();
    ASSERT_TRUE(built["buildingCells"].contains("b_40")) << built.dump();

    const auto restarted = Play("wait 6\n", error);
    ASSERT_TRUE(error.empty()) << error;
    // Comparing the cells, not just the presence, catches a building that comes back elsewhere.
    EXPECT_EQ(restarted["buildingCells"]["b_40"], built["buildingCells"]["b_40"]) << restarted.dump();
    EXPECT_EQ(restarted["objects"]["buildings"], built["objects"]["buildings"]);
}

} // namespace
