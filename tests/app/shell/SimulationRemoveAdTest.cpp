// The remove-ads offer as a player at the interstitials' level meets it: the day's first building tap at an
// interstitial moment opens the offer in the ad's place; closing it brings the notice, whose OK plays the
// interstitial and closes the offer.
#include "app/shell/Simulation.h"
#include "data/ShippedContentFixture.h"
#include "data/records/saved/GameData.h"
#include "data/save/SaveFile.h"
#include "engine/serial/JsonRecord.h"

#include "ReturningPlayer.h"
#include "ScriptFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Plays one script on a level-15 save and checks the popups and the interstitial count at three
// moments: after the building tap, after the offer is closed, and after the notice's OK. The
// constructor writes the save into a temporary folder. Play runs the script and returns the
// printed summaries with the final one added at the end, and Lists looks a popup up by name in one
// of them.
constexpr std::int32_t kStart = 1767261600; // 2026-01-01T10:00:00Z

class SimulationRemoveAd : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    SimulationRemoveAd() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "island-sim-removead-XXXXXX").string();
        // The template's X characters are replaced in place, so the path is copied into folder
        // only after this call.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
        // A returning player of level 15 who never paid.
        game::GameData data;
        data.level = 15;
        data.tutorials = {"tt1_1_1", "tt1_1_2"};
        data.dialogs = {"dl_q1_01"};
        // The stream closes when the constructor returns, so the save is flushed before a test
        // body can start a run.
        std::ofstream out(folder / "data.dat", std::ios::binary);
        out << game::SaveFile::Encode(engine::JsonRecord::ToJson(data));
    }
    ~SimulationRemoveAd() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // A script with n "summary" lines gives n + 1 entries, the last being the state when the run
    // ended.
    std::vector<nlohmann::ordered_json> Play(const std::string& lines) {
        testsupport::ScriptFile script(lines);
        game::SimulationOptions options;
        options.dataDir = folder.string();
        options.scriptFile = script.path.string();
        options.utcStart = kStart;
        testsupport::AsReturningPlayer(options);
        std::vector<nlohmann::ordered_json> summaries;
        options.printSummary = [&summaries](const nlohmann::ordered_json& now) { summaries.push_back(now); };
        game::Simulation simulation(options);
        // An ASSERT can't be used here because it returns without a value, so a failed run goes on
        // to the lines below and the caller checks the size.
        EXPECT_TRUE(simulation.Run()) << simulation.error();
        summaries.push_back(simulation.summary());
        return summaries;
    }

    // The list is bound once, so begin and end come from the same container.
    static bool Lists(const nlohmann::ordered_json& summary, const char* popup) {
        const auto& popups = summary["popups"];
        return std::find(popups.begin(), popups.end(), popup) != popups.end();
    }

    std::filesystem::path folder;
};

} // namespace

TEST_F(SimulationRemoveAd, TheDaysFirstInterstitialMomentOpensTheOfferAndItsNoticePlaysTheAd) {
    const auto summaries = Play("wait 8\n"
                                "tapobject b_07\n"
                                "wait 1\n"
                                "summary\n"
                                "tapui RemoveAdPanel/Popup/ButtonClose\n"
                                "wait 1\n"
                                "summary\n"
                                "tapui PanelNoti/PopupNoti/ButtonOkNoti\n"
                                "wait 2\n");
    // Two "summary" lines and the final state make three; stopping here keeps the indexing below
    // in range.
    ASSERT_EQ(summaries.size(), 3u);
    EXPECT_TRUE(Lists(summaries[0], "RemoveAdPanel")) << summaries[0]["popups"].dump();
    EXPECT_EQ(summaries[0]["ads"]["shown"]["interstitial"], 0) << "the offer takes the ad's place";
    EXPECT_TRUE(Lists(summaries[1], "RemoveAdPanel")) << "closing the day's first offer brings the notice";
    EXPECT_EQ(summaries[1]["ads"]["shown"]["interstitial"], 0);
    const auto& end = summaries[2];
    // The count moves from 0 to 1 only after the notice's OK, so the ad played exactly once.
    EXPECT_EQ(end["ads"]["shown"]["interstitial"], 1) << end["ads"].dump();
    EXPECT_FALSE(Lists(end, "RemoveAdPanel")) << end["popups"].dump();
}
