// The summary's wishing tree on a fresh run: no plays used, no refresh period, no board in play.
#include "app/shell/Simulation.h"
#include "data/ShippedContentFixture.h"

#include "ReturningPlayer.h"
#include "ScriptFile.h"

#include <gtest/gtest.h>

namespace {

class SimulationWishingTree : public testsupport::NeedsShippedContent, public ::testing::Test {};

TEST_F(SimulationWishingTree, TheSummaryReportsThePlaysThePeriodAndTheMatchedCards) {
    testsupport::ScriptFile script("wait 2\n");
    game::SimulationOptions options;
    options.scriptFile = script.path.string();
    options.utcStart = 1767261600;
    testsupport::AsReturningPlayer(options);
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    const auto summary = simulation.summary();
    ASSERT_TRUE(summary.contains("wishingTree")) << summary.dump();
    const auto& tree = summary["wishingTree"];
    EXPECT_EQ(tree.dump(), R"({"freePlays":0,"adPlays":0,"refreshAt":0,"matched":0})");
}

} // namespace
