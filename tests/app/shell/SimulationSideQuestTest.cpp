// The runner plays island 3's side-quest pass: on a save whose pass is running, the HUD's pass icon opens
// the pass panel on island 1, its Go button travels to island 3, and there the icon opens the panel again
// with its tasks and its ladder.
#include "app/render/Screenshot.h"
#include "app/render/SdlLibraries.h"
#include "app/shell/Simulation.h"
#include "data/ShippedContentFixture.h"
#include "data/records/saved/GameData.h"
#include "data/records/saved/MapState.h"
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

// Builds a save folder with a running pass for island 3 and plays a script on it that opens the
// pass panel on two islands. The fixture makes the folder, WriteSave fills it, and the run reads
// it through dataDir; each "summary" command hands a snapshot to a callback, and the checks
// compare the two snapshots. This constant is both the run's clock and the base of the save's time
// stamps, so the pass's age does not depend on the real date.
constexpr int32_t kStart = 1767225600; // 2026-01-01T00:00:00Z

class SimulationSideQuest : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    SimulationSideQuest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "island-sim-pass-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so the folder is taken from the
        // pattern after the call.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
    }
    ~SimulationSideQuest() override {
        // The error_code overload reports a failed removal instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void Write(const std::string& file, const std::string& json) const {
        std::ofstream out(folder / file, std::ios::binary);
        out << game::SaveFile::Encode(json);
    }

    // A returning player at level 8 whose island 3 exists, with its pass started an hour ago: the first
    // task met and not claimed, the second part-way.
    void WriteSave() const {
        game::GameData data;
        data.level = 8;
        data.tutorials = {"tt1_1", "tt1_1_1", "tt1_1_2"};
        data.dialogs = {"dl_q1_01", "dl_map_1"};
        data.questsCompleted = {"q1_10"};
        // Equal to the run's start, so no energy time has passed when the save is loaded.
        data.energyAddTimeStamp = kStart;
        game::SideQuestState pass;
        pass.mapId = 3;
        // One hour before the run's clock: 1767225600 - 3600 = 1767222000.
        pass.initTimeStamp = kStart - 3600;
        for (const char* id : {"sq3_01", "sq3_02", "sq3_03", "sq3_04", "sq3_05", "sq3_06"})
            pass.quests.emplace_back(id);
        // Indexes 0 and 1 are valid because the loop above has added six quests.
        pass.quests[0].progress = 5;
        pass.quests[1].progress = 4;
        data.sideQuestStates.push_back(pass);
        Write("data.dat", engine::JsonRecord::ToJson(data));
        Write("MAP_3.dat", engine::JsonRecord::ToJson(game::MapState::CreateNew(3)));
    }

    game::SdlLibraries sdl;
    std::filesystem::path folder;
};

} // namespace

TEST_F(SimulationSideQuest, ThePassIconOpensThePanelAndItsGoButtonTravelsToIslandThree) {
    WriteSave();
    const std::filesystem::path picture = std::filesystem::current_path() / "side-quest-pass-on-island-3.png";
    // The first summary is taken on island 1 with the panel open. The 12 seconds after BtnGo leave
    // time for the travel, so the second icon tap and the second summary fall on island 3.
    testsupport::ScriptFile script("wait 6\ntapui BtnSideQuest3\nwait 1\nsummary\ntapui BtnGo\nwait 12\n"
                                   "tapui BtnSideQuest3\nwait 1\nsummary\nscreenshot " +
                                   picture.string() + "\n");
    game::SimulationOptions options;
    options.dataDir = folder.string();
    options.scriptFile = script.path.string();
    options.utcStart = kStart;
    options.seed = 1;
    options.screenshot = [](const std::string& file, std::string& error) {
        return game::Screenshot::Save(file, error);
    };
    std::vector<nlohmann::ordered_json> summaries;
    // Copies every snapshot, since the state on island 1 is gone by the time the run ends.
    options.printSummary = [&summaries](const nlohmann::ordered_json& summary) {
        summaries.push_back(summary);
    };
    testsupport::AsReturningPlayer(options);
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();

    // One entry for each "summary" command in the script; the checks below index both.
    ASSERT_EQ(summaries.size(), 2u);
    // Searches the list, so other open popups do not fail the test.
    auto open = [](const nlohmann::ordered_json& summary) {
        const auto& popups = summary["popups"];
        return std::find(popups.begin(), popups.end(), "SideQuestPanel") != popups.end();
    };
    EXPECT_EQ(summaries[0]["scene"], "MAP_1");
    EXPECT_TRUE(open(summaries[0])) << summaries[0].dump();
    EXPECT_EQ(summaries[1]["scene"], "MAP_3");
    EXPECT_EQ(summaries[1]["island"], 3);
    EXPECT_TRUE(open(summaries[1])) << summaries[1].dump();
    EXPECT_TRUE(std::filesystem::exists(picture));
}
