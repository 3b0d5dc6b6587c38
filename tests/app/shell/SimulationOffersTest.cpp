// The summary's piggy bank and growth fund: locked and on offer on a fresh run, and past the piggy's quest a
// harvest's energy and a gem spending fill the piggy by its rates.
#include "app/shell/Simulation.h"
#include "data/ShippedContentFixture.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "engine/scene/Engine.h"

#include "ReturningPlayer.h"
#include "ScriptFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class SimulationOffers : public testsupport::NeedsShippedContent, public ::testing::Test {};

TEST_F(SimulationOffers, AFreshRunHasThePiggyLockedAndTheFirstFundOnOffer) {
    testsupport::ScriptFile script("wait 2\n");
    game::SimulationOptions options;
    options.scriptFile = script.path.string();
    options.utcStart = 1767261600;
    testsupport::AsReturningPlayer(options);
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    const auto summary = simulation.summary();
    EXPECT_EQ(summary["piggy"].dump(), R"({"progress":0,"target":0,"full":false})") << summary.dump();
    EXPECT_EQ(summary["growthFund"].dump(), R"({"offered":"growth_pack_1","claimed":0})");
}

TEST_F(SimulationOffers, PastItsQuestAHarvestAndAGemSpendingFillThePiggy) {
    // Show the harvest bubble, confirm it, and give the worker time to walk there and work (2 energy: one
    // piggy gem at 10 a gem, rounded up to the least).
    testsupport::ScriptFile script("wait 6\nsummary\ntapobject r_102\ntapobject r_102\nwait 10\nsummary\n");
    game::SimulationOptions options;
    options.scriptFile = script.path.string();
    options.utcStart = 1767261600;
    std::vector<nlohmann::ordered_json> summaries;
    options.printSummary = [&summaries](const nlohmann::ordered_json& summary) {
        summaries.push_back(summary);
    };
    testsupport::AsReturningPlayer(options);
    auto earlier = options.onEngineStart;
    options.onEngineStart = [earlier](engine::Engine& engine) {
        if (earlier) earlier(engine);
        auto marked = std::make_shared<bool>(false);
        engine.AddHook(engine::FramePhase::EndFrame, [&engine, marked] {
            if (*marked || game::DataWrapperInfo::CurrentMap() == nullptr || engine.GetSceneByName("MAP_1"))
                return;
            *marked = true;
            game::DataWrapperQuest::GetAllCompleteQuest().insert("q5_01");
        });
    };
    // Seven gems at 2 a piggy gem: 3.5 rounds to 4.
    options.drive = [](engine::Engine&, std::string&) {
        game::DataWrapperItem::RemoveItem("ss_001", 7);
        return true;
    };
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    ASSERT_EQ(summaries.size(), 2u);
    EXPECT_EQ(summaries[0]["piggy"].dump(), R"({"progress":0,"target":300,"full":false})")
        << summaries[0].dump();
    EXPECT_EQ(summaries[1]["piggy"]["progress"], 1) << summaries[1].dump();
    EXPECT_EQ(simulation.summary()["piggy"]["progress"], 1 + 4);
}

} // namespace
