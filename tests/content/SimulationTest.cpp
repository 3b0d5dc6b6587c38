// The headless runner: frames, the game clock and the new day it reports.
#include "content/Simulation.h"

#include <gtest/gtest.h>

// Runs the headless simulation for a set number of game seconds and checks the summary it leaves;
// ten seconds give 600 frames, so one frame is a sixtieth of a second.
TEST(Simulation, TenSecondsAreSixHundredFrames) {
    game::SimulationOptions options;
    options.seconds = 10;
    options.utcStart = 1767225600;
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    EXPECT_EQ(simulation.summary()["scene"], "Splash");
    EXPECT_EQ(simulation.summary()["frames"], 600);
    EXPECT_EQ(simulation.summary()["seconds"], 10.0);
}

TEST(Simulation, ReportsTheNewDayAcrossUtcMidnight) {
    game::SimulationOptions options;
    options.seconds = 20;
    // The run starts ten seconds before midnight and lasts twenty, so it crosses one day boundary
    // and ends near 1798329610, with a second allowed either way.
    options.utcStart = 1798329590; // 2026-12-26T23:59:50Z
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    EXPECT_EQ(simulation.summary()["newDays"], 1);
    const int64_t utc = simulation.summary()["utc"];
    EXPECT_GE(utc, 1798329590 + 19);
    EXPECT_LE(utc, 1798329590 + 21);
}

TEST(Simulation, BadScriptIsReported) {
    game::SimulationOptions options;
    // The failure is expected as a false result with a text in error().
    options.scriptFile = "/nonexistent/script.txt";
    game::Simulation simulation(options);
    EXPECT_FALSE(simulation.Run());
    EXPECT_NE(simulation.error().find("cannot read script"), std::string::npos);
}
