// The runner's ads as a player meets them: at 20 energy the HUD offers free energy, a tap plays the
// mediation stand-in's video and pays the "energy" reward, the placement counts the view and the sound is
// back; with the stand-in's fill off there is no offer.
#include "app/shell/Simulation.h"
#include "data/ShippedContentFixture.h"
#include "data/records/saved/GameData.h"
#include "data/save/SaveFile.h"
#include "engine/serial/JsonRecord.h"
#include "ui/hud/UIPlay.h"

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

class SimulationAds : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    SimulationAds() {
        std::string pattern = (std::filesystem::temp_directory_path() / "island-sim-ads-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
        WriteSave();
    }
    ~SimulationAds() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // A returning player on island 1 with 20 energy, none of it due back soon.
    void WriteSave() const {
        game::GameData data;
        data.level = 3;
        data.tutorials = {"tt1_1_1", "tt1_1_2"};
        data.dialogs = {"dl_q1_01"};
        data.inventory = {game::CountObject("ss_000", 20)};
        data.energyAddTimeStamp = kStart;
        std::ofstream out(folder / "data.dat", std::ios::binary);
        out << game::SaveFile::Encode(engine::JsonRecord::ToJson(data));
    }

    game::SimulationOptions Options(const testsupport::ScriptFile& script) const {
        game::SimulationOptions options;
        options.dataDir = folder.string();
        options.scriptFile = script.path.string();
        options.utcStart = kStart;
        testsupport::AsReturningPlayer(options);
        return options;
    }

    std::filesystem::path folder;
};

} // namespace

TEST_F(SimulationAds, TheHudsFreeEnergyVideoPaysTheEnergyRewardAndCountsThePlacement) {
    testsupport::ScriptFile script("wait 6\nsummary\ntapui BtnAds\nwait 2\n");
    auto options = Options(script);
    nlohmann::ordered_json before;
    options.printSummary = [&before](const nlohmann::ordered_json& now) { before = now; };
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();

    ASSERT_TRUE(before.contains("ads")) << before.dump();
    EXPECT_EQ(before["energy"], 20);
    EXPECT_EQ(before["ads"]["placements"]["energy"], 0);
    const auto& summary = simulation.summary();
    const auto& ads = summary["ads"];
    EXPECT_EQ(summary["energy"], 30) << "the shipped \"energy\" reward is 10";
    EXPECT_EQ(ads["placements"]["energy"], 1) << ads.dump();
    EXPECT_EQ(ads["shown"]["rewarded"], 1);
    EXPECT_EQ(ads["shown"]["interstitial"], 0);
    EXPECT_EQ(ads["muted"], false) << "the sound came back with the close";
}

TEST_F(SimulationAds, WithTheMediationFillOffThereIsNoOffer) {
    testsupport::ScriptFile script("standin mediation fill off\nwait 8\n");
    auto options = Options(script);
    bool offered = true;
    options.drive = [&offered](engine::Engine&, std::string&) {
        const game::UIPlay* hud = game::UIPlay::Instance();
        offered = hud == nullptr || hud->IsAdsOffered();
        return true;
    };
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    EXPECT_FALSE(offered);
    const auto& summary = simulation.summary();
    EXPECT_EQ(summary["energy"], 20);
    EXPECT_EQ(summary["ads"]["placements"]["energy"], 0);
    EXPECT_EQ(summary["ads"]["shown"]["rewarded"], 0);

    // And a tap on the offer that is not there stops the run.
    testsupport::ScriptFile tap("standin mediation fill off\nwait 8\ntapui BtnAds\n");
    game::Simulation tapped(Options(tap));
    EXPECT_FALSE(tapped.Run());
}
