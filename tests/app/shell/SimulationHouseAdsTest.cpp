// The runner's house ads as a player meets them: pointed at the campaign server with the mediation fill
// off and the campaign cached by an earlier run, the HUD's free-energy offer (made at the first change of
// the player's data once the house ads are in) plays the house video; closing it after its ten seconds pays
// the "energy" reward, and the summary counts the campaign and its cached creatives.
#include "app/shell/Simulation.h"
#include "data/ShippedContentFixture.h"
#include "data/records/saved/GameData.h"
#include "data/save/SaveFile.h"
#include "engine/serial/JsonRecord.h"
#include "engine/serial/Nrbf.h"
#include "support/FakeCampaignServer.h"

#include "ReturningPlayer.h"
#include "ScriptFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

constexpr std::int32_t kStart = 1767261600; // 2026-01-01T10:00:00Z

class SimulationHouseAds : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    SimulationHouseAds() {
        std::string pattern = (std::filesystem::temp_directory_path() / "island-sim-house-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
        hosts = folder.parent_path() / (folder.filename().string() + "-hosts.json");
        std::ofstream(hosts) << campaigns.HostsJson();
        campaigns.ServeSampleCampaign();
        // A returning player on island 1 with 19 energy, the next unit due 8 s into the run: the HUD looks
        // for an offer when the island opens (before the house ads' list is in) and again at that change.
        game::GameData data;
        data.level = 3;
        data.tutorials = {"tt1_1_1", "tt1_1_2"};
        data.dialogs = {"dl_q1_01"};
        data.inventory = {game::CountObject("ss_000", 19)};
        data.energyAddTimeStamp = kStart - 112;
        std::ofstream(folder / "data.dat", std::ios::binary)
            << game::SaveFile::Encode(engine::JsonRecord::ToJson(data));
        // An earlier run cached the campaign, so the house ads are ready when the list is read at 4 s
        // whatever time the replies take.
        std::ofstream(folder / "ads_inhouse_data.dat", std::ios::binary)
            << engine::Nrbf::WriteString(campaigns.SampleReply());
        for (const auto& [name, bytes] : testsupport::FakeCampaignServer::SampleFiles())
            std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    ~SimulationHouseAds() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        std::filesystem::remove(hosts, ignored);
    }

    game::SimulationOptions Options(const testsupport::ScriptFile& script) const {
        game::SimulationOptions options;
        options.dataDir = folder.string();
        options.scriptFile = script.path.string();
        options.utcStart = kStart;
        options.hostsFile = hosts.string();
        testsupport::AsReturningPlayer(options);
        return options;
    }

    testsupport::FakeCampaignServer campaigns;
    std::filesystem::path folder;
    std::filesystem::path hosts;
};

TEST_F(SimulationHouseAds, TheFreeEnergyOfferPlaysAHouseVideoWhoseCloseAfterTenSecondsPays) {
    testsupport::ScriptFile script("standin mediation fill off\nwait 10\ntapui BtnAds\nwait 11\ntapui "
                                   "PelkVideoAdsLandscape/Close\nwait 1\n");
    game::Simulation simulation(Options(script));
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    const auto& summary = simulation.summary();
    ASSERT_TRUE(summary.contains("houseAds")) << summary.dump();
    EXPECT_EQ(summary["houseAds"]["campaigns"], 1);
    EXPECT_EQ(summary["houseAds"]["creatives"], 3);
    EXPECT_EQ(summary["ads"]["shown"]["rewarded"], 1) << summary["ads"].dump();
    EXPECT_EQ(summary["energy"], 30) << "the shipped \"energy\" reward is 10";
    EXPECT_EQ(summary["ads"]["placements"]["energy"], 1);
    EXPECT_EQ(summary["ads"]["muted"], false) << "the sound came back with the close";
    EXPECT_EQ(campaigns.FileDownloads(), 0u) << "the cached campaign is not downloaded again";
    ASSERT_FALSE(campaigns.Reports().empty());
    const auto shown = nlohmann::json::parse(campaigns.Reports()[0]);
    EXPECT_EQ(shown["campId"], "house-1");
    EXPECT_EQ(shown["act"], 1);
    EXPECT_EQ(shown["type"], 7);
}

} // namespace
