// The seven-day login reward in the runner: a save whose starting quest is done starts the event, and a
// start a day later opens the popup, whose close claims both days into the items.
#include "app/shell/Simulation.h"
#include "data/ShippedContentFixture.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "support/TempDataFolder.h"

#include "ReturningPlayer.h"
#include "ScriptFile.h"

#include <gtest/gtest.h>

namespace {

constexpr double kStart = 1767261600; // 2026-01-01T10:00:00Z

class SimulationDailyReward : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    nlohmann::ordered_json Run(const char* script, double utc) {
        testsupport::ScriptFile file(script);
        game::SimulationOptions options;
        options.dataDir = (folder.path() / "game").string();
        options.scriptFile = file.path.string();
        options.utcStart = utc;
        testsupport::AsReturningPlayer(options);
        auto earlier = options.onEngineStart;
        options.onEngineStart = [earlier](engine::Engine& engine) {
            if (earlier) earlier(engine);
            // The event's quest is done in this save.
            engine.AddHook(engine::FramePhase::EndFrame, [] {
                if (game::DataWrapperInfo::CurrentMap() != nullptr)
                    game::DataWrapperQuest::GetAllCompleteQuest().insert("q3_01");
            });
        };
        game::Simulation simulation(options);
        EXPECT_TRUE(simulation.Run()) << simulation.error();
        return simulation.summary();
    }
    testsupport::TempDataFolder folder;
};

TEST_F(SimulationDailyReward, ADayLaterThePopupOpensAndItsCloseClaimsBothDays) {
    const auto first = Run("wait 8\n", kStart);
    ASSERT_TRUE(first.contains("dailyReward")) << first.dump();
    EXPECT_EQ(first["dailyReward"].dump(), R"({"dayCanGet":0,"claimed":[],"complete":false})");
    const int gems = first["items"].value("ss_001", 0);
    const int energy = first["items"].value("ss_000", 0);

    const auto later = Run("wait 8\ntapui DailyRewardPanel/Popup/BtnClose\nwait 1\n", kStart + 86400);
    EXPECT_EQ(later["dailyReward"].dump(), R"({"dayCanGet":1,"claimed":[0,1],"complete":false})");
    EXPECT_EQ(later["items"].value("ss_001", 0), gems + 20);
    EXPECT_GE(later["items"].value("ss_000", 0), energy + 30);
}

} // namespace
