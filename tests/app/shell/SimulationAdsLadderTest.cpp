// The rewarded-ads ladder played in the runner: at the ladder's level the HUD button opens the day's row,
// its watch button plays the mediation stand-in's video, and the reward popup's close leaves the first
// reward in the items once, the day's count at 1 and the "relax" placement counted.
#include "app/shell/Simulation.h"
#include "data/ShippedContentFixture.h"
#include "data/records/saved/GameData.h"
#include "data/save/SaveFile.h"
#include "engine/serial/JsonRecord.h"
#include "platform/FirebaseServiceController.h"

#include "ReturningPlayer.h"
#include "ScriptFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

constexpr std::int32_t kStart = 1767261600; // 2026-01-01T10:00:00Z

class SimulationAdsLadder : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    SimulationAdsLadder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "island-sim-ladder-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
    }
    ~SimulationAdsLadder() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // A returning player on island 1 at the ladder's level.
    void WriteSave(int level) const {
        game::GameData data;
        data.level = level;
        data.tutorials = {"tt1_1_1", "tt1_1_2"};
        data.dialogs = {"dl_q1_01"};
        data.inventory = {game::CountObject("ss_000", 20)};
        data.energyAddTimeStamp = kStart;
        std::ofstream out(folder / "data.dat", std::ios::binary);
        out << game::SaveFile::Encode(engine::JsonRecord::ToJson(data));
    }

    std::filesystem::path folder;
};

TEST_F(SimulationAdsLadder, TheButtonTheVideoAndTheRewardPopupsCloseClaimTheFirstStepOnce) {
    testsupport::ScriptFile script(
        "wait 6\nsummary\ntapui BtnAdsRelax\nwait 1\ntapui WatchAdsBtn\nwait 2\ntapui CloseBtn\nwait 1\n");
    game::SimulationOptions options;
    options.dataDir = folder.string();
    options.scriptFile = script.path.string();
    options.utcStart = kStart;
    testsupport::AsReturningPlayer(options);
    nlohmann::ordered_json before;
    options.printSummary = [&before](const nlohmann::ordered_json& now) { before = now; };
    // The ladder's level comes from the shipped setting of the first segment.
    WriteSave(4);
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();

    ASSERT_TRUE(before.contains("adsLadder")) << before.dump();
    EXPECT_EQ(before["adsLadder"].dump(), R"({"count":0,"bought":false})");
    const auto config = game::FirebaseServiceController::GetAdsRelaxConfig();
    ASSERT_TRUE(config.has_value());
    const game::CountObject first = config->config.at(0);
    const auto& summary = simulation.summary();
    EXPECT_EQ(summary["adsLadder"].dump(), R"({"count":1,"bought":false})");
    EXPECT_EQ(summary["items"].value(first.id, 0) - before["items"].value(first.id, 0), first.count)
        << before["items"].dump() << " then " << summary["items"].dump();
    EXPECT_EQ(summary["ads"]["placements"]["relax"], 1) << summary["ads"].dump();
}

} // namespace
