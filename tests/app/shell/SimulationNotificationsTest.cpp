// The local notifications in the runner: with energy below the cap a pause schedules the energy-full
// notification and the four reminders, and the return cancels them.
#include "app/shell/Simulation.h"
#include "data/ShippedContentFixture.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "engine/services/LocalNotifications.h"

#include "ReturningPlayer.h"
#include "ScriptFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Plays a scripted pause and resume and compares the notification lists of the summaries printed
// on either side of the return. An end-of-frame hook lowers the energy once the map state exists,
// which has to happen within the script's ten seconds of waiting, before the pause reads it. The
// first summary must then list five notifications and the second none.
class SimulationNotifications : public testsupport::NeedsShippedContent, public ::testing::Test {};

TEST_F(SimulationNotifications, APauseSchedulesEnergyAndTheRemindersAndTheReturnCancelsThem) {
    testsupport::ScriptFile script("wait 10\npause\nsummary\nresume\nsummary\n");
    game::SimulationOptions options;
    options.scriptFile = script.path.string();
    options.utcStart = 1767261600; // 2026-01-01T10:00:00Z
    testsupport::AsReturningPlayer(options);
    // Keeps the start hook already in the options, if there is one, because the assignment below
    // would otherwise drop it.
    auto earlier = options.onEngineStart;
    options.onEngineStart = [earlier](engine::Engine& engine) {
        if (earlier) earlier(engine);
        // With a zero offset local time equals UTC, so the expected 19:55 doesn't depend on the
        // machine's time zone.
        engine::LocalNotifications::Current().SetZoneOffset(0);
        auto spent = std::make_shared<bool>(false);
        engine.AddHook(engine::FramePhase::EndFrame, [spent] {
            if (*spent || game::DataWrapperInfo::CurrentMap() == nullptr) return;
            *spent = true;
            // Five below the cap, since full energy would leave no refill to announce.
            game::DataWrapperItem::SetEnergy(game::DataWrapperInfo::MaxEnergy() - 5);
        });
    };
    std::vector<nlohmann::ordered_json> summaries;
    options.printSummary = [&summaries](const nlohmann::ordered_json& summary) {
        summaries.push_back(summary);
    };
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    ASSERT_GE(summaries.size(), 2u);
    std::vector<std::string> data;
    for (const auto& n : summaries[0]["notifications"])
        data.push_back(n["data"].get<std::string>());
    EXPECT_EQ(data, (std::vector<std::string>{"EnergyFull", "Daily_1_1", "Daily_2", "Day_3", "Day_5"}))
        << summaries[0]["notifications"].dump();
    // Index 1 is Daily_1_1, by the order checked just above.
    EXPECT_EQ(summaries[0]["notifications"][1]["localTime"], "2026-01-01 19:55:00");
    EXPECT_TRUE(summaries[1]["notifications"].empty()) << summaries[1]["notifications"].dump();
}

} // namespace
