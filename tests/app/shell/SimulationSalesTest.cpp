// The timed sales as a player meets them: the flash sale that a harvest refused for lack of energy opens,
// and a running sale in the summary, on the HUD's sale icon and in the collection popup it opens.
#include "app/shell/Simulation.h"
#include "data/ShippedContentFixture.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "engine/io/PlayerPrefs.h"

#include "ReturningPlayer.h"
#include "ScriptFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Changes the player's saved state just before the island's scene comes up, then plays a short
// script and reads the popups and sales from the final summary. Options builds the run and
// installs the hook that calls the test's own change once. The first test uses it to empty the
// energy, the second to store a running sale.
constexpr std::int32_t kTenOClock = 1767261600; // 2026-01-01T10:00:00Z

class SimulationSales : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    // A returning player's run whose island starts with `before` done to its saved state.
    game::SimulationOptions Options(const testsupport::ScriptFile& script, std::function<void()> before) {
        game::SimulationOptions options;
        options.scriptFile = script.path.string();
        options.utcStart = kTenOClock;
        options.seed = 7;
        testsupport::AsReturningPlayer(options);
        // Read after AsReturningPlayer, so a start hook set by that call is kept and runs first.
        auto earlier = options.onEngineStart;
        options.onEngineStart = [earlier, before](engine::Engine& engine) {
            if (earlier) earlier(engine);
            auto done = std::make_shared<bool>(false);
            engine.AddHook(engine::FramePhase::EndFrame, [&engine, done, before] {
                // Waits for the moment when the map state exists but the MAP_1 scene doesn't, so
                // the island starts with the change already made.
                if (*done || game::DataWrapperInfo::CurrentMap() == nullptr || engine.GetSceneByName("MAP_1"))
                    return;
                *done = true;
                before();
            });
        };
        return options;
    }
    static bool Lists(const nlohmann::ordered_json& list, const std::string& name) {
        return std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry == name; });
    }
};

TEST_F(SimulationSales, AHarvestRefusedForLackOfEnergyOpensTheFlashSaleOnceBothLessonsWerePlayed) {
    // The run without the lessons is the control: the same refused harvest must not open the sale
    // there.
    for (const bool played : {false, true}) {
        testsupport::ScriptFile script("wait 6\ntapobject r_102\ntapobject r_102\nwait 1\n");
        game::SimulationOptions options = Options(script, [played] {
            if (played) {
                game::DataWrapperTutorialDialog::CompleteDialog("d_energy");
                game::DataWrapperTutorialDialog::CompleteTutorial("tt_energy");
            }
            // Done in both runs, so the lessons are the only difference between them.
            game::DataWrapperItem::SetEnergy(0);
        });
        game::Simulation simulation(options);
        ASSERT_TRUE(simulation.Run()) << simulation.error();
        const auto summary = simulation.summary();
        // Compares presence with the flag, so a missing popup and an unwanted one both fail.
        EXPECT_EQ(Lists(summary["popups"], "FlashSale"), played) << summary["popups"].dump();
        EXPECT_EQ(summary["sales"].dump(), "[]");
    }
}

TEST_F(SimulationSales, ARunningSaleIsInTheSummaryOnTheHudIconAndInThePopupItOpens) {
    testsupport::ScriptFile script("wait 6\ntapui BtnSale\nwait 1\n");
    game::SimulationOptions options = Options(script, [] {
        engine::PlayerPrefs::SetString("SaleEnergy", "sale_energy_1");
        // Started 100 seconds before the run's clock, so of 86400 seconds at most 86300 are left.
        engine::PlayerPrefs::SetInt("SaleEnergy_timeStamp", kTenOClock - 100);
    });
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    const auto summary = simulation.summary();
    ASSERT_EQ(summary["sales"].size(), 1u) << summary.dump();
    const auto& sale = summary["sales"][0];
    EXPECT_EQ(sale["panel"], "SaleEnergy");
    EXPECT_EQ(sale["pack"], "sale_energy_1");
    const int left = sale["secondsLeft"];
    // The script waits 7 seconds, which puts the value near 86293; the range from 86281 to 86300
    // leaves room for the frames around the waits.
    EXPECT_GT(left, 86400 - 120);
    EXPECT_LE(left, 86400 - 100);
    EXPECT_TRUE(Lists(summary["popups"], "SaleCollectionPanel")) << summary["popups"].dump();
}

} // namespace
