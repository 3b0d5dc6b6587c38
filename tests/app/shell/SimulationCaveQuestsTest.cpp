// The cave quests played through the runner on island 1: a returning level-8 player whose island has the
// cave quest table and whose gold quest waits for its claim.
#include "ReturningPlayer.h"
#include "ScriptFile.h"
#include "app/shell/Simulation.h"
#include "data/ShippedContentFixture.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/records/saved/BuildingState.h"
#include "data/records/saved/GameData.h"
#include "data/save/SaveFile.h"
#include "engine/scene/Engine.h"
#include "engine/serial/JsonRecord.h"
#include "progression/cave/CaveQuestPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Plays one scripted run against a prepared save and records what the player would see. WriteSave
// has to come first, as it puts data.dat into the temporary folder that Play hands to the
// simulation. Play adds an end-of-frame hook that places the quest table in the island's record
// once and samples the cave experience bar, while the script's summaries arrive through a
// callback. The results land in the fixture's summaries, bars and error, which the test reads once
// the run is over.
class SimulationCaveQuests : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    SimulationCaveQuests() {
        std::string pattern = (std::filesystem::temp_directory_path() / "island-sim-cave-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
    }
    ~SimulationCaveQuests() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Level 8, cave level 1 with 40 of its 45 points; the first cave quest claimed, the gold quest (3 gold,
    // 30 cave experience) met.
    void WriteSave() const {
        game::GameData data;
        data.level = 8;
        // Past the opening tutorials: an earlier save is started over.
        data.tutorials = {"tt1_1", "tt1_1_2"};
        data.levelCave = 1;
        data.expCave = 40;
        data.inventory = {game::CountObject("ss_000", 50)};
        data.energyAddTimeStamp = 1767225600;
        data.caveQuestsCompleted = {"cq_01"};
        game::CaveQuestState gold("cq_02");
        gold.progress = 3;
        gold.hasLog = true;
        data.caveQuestStates = {gold};
        std::ofstream out(folder / "data.dat", std::ios::binary);
        out << game::SaveFile::Encode(engine::JsonRecord::ToJson(data));
    }

    bool Play(const std::string& text) {
        testsupport::ScriptFile script(text);
        game::SimulationOptions options;
        options.dataDir = folder.string();
        options.scriptFile = script.path.string();
        options.utcStart = 1767225600;
        options.printSummary = [this](const nlohmann::ordered_json& summary) {
            summaries.push_back(summary);
        };
        // The hook and the fixture share this list, so the test can still read it after the
        // simulation is gone. Each call starts a new list, while summaries keeps growing across
        // calls.
        auto shown = std::make_shared<std::vector<std::string>>();
        bars = shown;
        options.onEngineStart = [shown](engine::Engine& engine) {
            // Kept on the heap because the hook still runs after this callback has returned.
            auto placed = std::make_shared<bool>(false);
            engine.AddHook(engine::FramePhase::EndFrame, [&engine, placed, shown] {
                // The table stands in the island's record before the island is built from it.
                if (!*placed && game::DataWrapperInfo::CurrentMap() != nullptr &&
                    !engine.GetSceneByName("MAP_1")) {
                    *placed = true;
                    game::DataWrapperBuilding::CreateBuilding("b_121", {5, 2})->level = 1;
                }
                // Every text the cave experience bar shows.
                const game::CaveQuestPanel* panel = game::CaveQuestPanel::Instance();
                if (panel == nullptr || panel->textProgress.Get() == nullptr) return;
                const std::string now = panel->textProgress.Get()->text;
                // Only a change of text is stored, so a value that stays for many frames gives one
                // entry and neighbours in the list differ. Empty texts are left out.
                if (!now.empty() && (shown->empty() || shown->back() != now)) shown->push_back(now);
            });
        };
        // Must follow the assignment above: it wraps the present onEngineStart, so setting that
        // later would drop the returning player's hook.
        testsupport::AsReturningPlayer(options);
        game::Simulation simulation(options);
        const bool ok = simulation.Run();
        error = simulation.error();
        return ok;
    }

    std::filesystem::path folder;
    std::vector<nlohmann::ordered_json> summaries;
    std::shared_ptr<std::vector<std::string>> bars;
    std::string error;
};

TEST_F(SimulationCaveQuests, TappingTheTableOpensThePanelAndAClaimCountsTheCaveExperienceUp) {
    WriteSave();
    // The three summaries show the game before the tap, with the panel open and after the claim.
    // The long last wait leaves the bar time to count up.
    ASSERT_TRUE(Play("wait 6\nsummary\ntapobject b_121\nwait 1\nsummary\n"
                     "tapui cq_02/BtnClaim\nwait 8\nsummary\n"))
        << error;
    ASSERT_EQ(summaries.size(), 3u);
    const auto lists = [](const nlohmann::ordered_json& summary, const char* popup) {
        const auto& popups = summary["popups"];
        return std::find(popups.begin(), popups.end(), popup) != popups.end();
    };
    EXPECT_FALSE(lists(summaries[0], "CaveQuestPanel")) << summaries[0].dump();
    EXPECT_TRUE(lists(summaries[1], "CaveQuestPanel")) << summaries[1]["popups"].dump();
    // 30 points at 40 of 45: cave level 2 with 25 of 70.
    ASSERT_FALSE(bars->empty());
    EXPECT_EQ(bars->front(), "40/45");
    // The list holds no repeats in a row, so the entry after 45/45 is the next text shown. A bar
    // that jumped from 45/45 straight to 25/70 would fail here.
    const auto full = std::find(bars->begin(), bars->end(), "45/45");
    ASSERT_NE(full, bars->end()) << "the bar counts up to the old level's end";
    ASSERT_NE(full + 1, bars->end());
    EXPECT_EQ(*(full + 1), "0/70");
    EXPECT_EQ(bars->back(), "25/70");
}

} // namespace
