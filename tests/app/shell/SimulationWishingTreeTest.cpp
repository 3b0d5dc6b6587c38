// The summary's wishing tree on a fresh run: no plays used, no refresh period, no board in play; and the
// tree on island 2 played from a tap on it.
#include "app/render/Screenshot.h"
#include "app/render/SdlLibraries.h"
#include "app/shell/Simulation.h"
#include "data/ShippedContentFixture.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/records/saved/BuildingState.h"
#include "data/records/saved/GameData.h"
#include "data/records/saved/MapState.h"
#include "data/records/saved/Vector2IntSerializable.h"
#include "data/save/SaveFile.h"
#include "engine/io/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/serial/JsonRecord.h"

#include "ReturningPlayer.h"
#include "ScriptFile.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Two scripted runs of the game check the wishingTree section that the simulation's summary
// carries. The first expects its four counters at zero when no tree has been touched. The second
// puts a save and a script in a temporary folder, lets a frame hook raise the tree's level in
// island 2's record, and plays the board by taps. Save, script and hook all have to be in place
// before Run, because the summary is read only once the run has ended.
class SimulationWishingTree : public testsupport::NeedsShippedContent, public ::testing::Test {};

TEST_F(SimulationWishingTree, TheSummaryReportsThePlaysThePeriodAndTheMatchedCards) {
    testsupport::ScriptFile script("wait 2\n");
    game::SimulationOptions options;
    options.scriptFile = script.path.string();
    options.utcStart = 1767261600;
    testsupport::AsReturningPlayer(options);
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    const auto summary = simulation.summary();
    // The summary is const, so indexing an absent key would be undefined instead of inserting
    // null; this assertion stops the test first.
    ASSERT_TRUE(summary.contains("wishingTree")) << summary.dump();
    const auto& tree = summary["wishingTree"];
    // Comparing the dumped text also pins the order of the keys and fails on an extra one, which
    // four separate value checks would not.
    EXPECT_EQ(tree.dump(), R"({"freePlays":0,"adPlays":0,"refreshAt":0,"matched":0})");
}

// The wishing tree as a player meets it: on island 2, whose landing holds the tree grown to its top level,
// a tap on the tree opens the board, Play starts the clock and two cards turn over. The summary counts the
// free play and the pair when the two cards matched.
class SimulationWishingTreeOnTheIsland : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    SimulationWishingTreeOnTheIsland() {
        // The template is a mutable string because mkdtemp writes the unique name over the six X's
        // in place.
        std::string pattern = (std::filesystem::temp_directory_path() / "island-sim-wish-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
    }
    ~SimulationWishingTreeOnTheIsland() override {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the whole test program.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Island 1's chain done at the level island 2 opens.
    void WriteSave() const {
        game::GameData data;
        // The level comes from the sheet, so the save still opens island 2 when the unlock level
        // is retuned.
        for (const auto& row : Sheet("Config/ConfigMapDatas"))
            if (row["mapId"] == 2) data.level = row["unlockLevel"].get<int>();
        data.tutorials = {"tt1_1", "tt1_1_1", "tt1_1_2", "tt1_0", "tt1_8"};
        data.dialogs = {"dl_q1_01", "dl_q1_05", "dl_map_1"};
        for (const auto& row : Sheet("Config/ConfigQuests_1")) {
            const std::string id = row["id"];
            if (id.starts_with("q1_")) data.questsCompleted.push_back(id);
        }
        // Equal to the run's utcStart below, so no time has passed since this stamp when play
        // begins.
        data.energyAddTimeStamp = 1767225600;
        std::ofstream out(folder / "data.dat", std::ios::binary);
        out << game::SaveFile::Encode(engine::JsonRecord::ToJson(data));
    }

    // A missing sheet gives an empty array, so loops over its rows do nothing; malformed text
    // gives a discarded value, as the last argument turns parse exceptions off.
    static nlohmann::json Sheet(const std::string& name) {
        const auto text = engine::Resources::LoadText(name);
        return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json::array();
    }

    game::SdlLibraries sdl;
    std::filesystem::path folder;
};

TEST_F(SimulationWishingTreeOnTheIsland, TheTreeAtItsTopLevelOpensTheBoardAndPlayTurnsTwoCards) {
    WriteSave();
    const std::string tree = "b_23";
    int top = 0;
    // The highest level among the tree's rows wins whatever their order: levels 1, 3, 2 give 3. No
    // matching row leaves 0, which the assertion below rejects.
    for (const auto& row : Sheet("Config/ConfigBuildings"))
        if (row["id"] == tree) top = std::max(top, row["level"].get<int>());
    ASSERT_GT(top, 0) << tree << " has no rows";
    game::Vector2IntSerializable cell;
    const nlohmann::json map = Sheet("Maps/MAP_2");
    for (const auto& object : map["objects"])
        if (object["template"] == tree)
            cell = {object["cell"]["x"].get<int>(), object["cell"]["y"].get<int>()};
    // The script travels from island 1 to island 2 through the map, then opens the board, closes
    // its tutorial and presses Play before touching the cards. The waits give each screen time to
    // appear before the next tap needs it.
    testsupport::ScriptFile script("standin mediation fill off\nwait 6\ntapui PanelBot/BtnMap\nwait 1\n"
                                   "drag 100 368 450 368 0.5\nwait 1\ntapui Island2/ButtonGo\nwait 12\n"
                                   "drag 150 500 300 500 0.4\nwait 1\ntapobject b_23\nwait 1.5\ntapui "
                                   "CloseTut\nwait 1\ntapui BtnPlay\nwait 0.5\n"
                                   "tapui Card_0\ntapui Card_1\nwait 0.3\nscreenshot wishing.png\nwait 2\n");
    game::SimulationOptions options;
    options.dataDir = folder.string();
    options.scriptFile = script.path.string();
    options.seconds = 1;
    options.utcStart = 1767225600;
    options.seed = 1;
    std::vector<std::string> pictures;
    // Only the file name is kept, so the picture lands in the temporary folder whatever path the
    // script's request carries. The list is captured by reference and therefore has to outlive the
    // simulation.
    options.screenshot = [this, &pictures](const std::string& file, std::string& error) {
        pictures.push_back(std::filesystem::path(file).filename().string());
        return game::Screenshot::Save((folder / pictures.back()).string(), error);
    };
    options.onEngineStart = [tree, top, cell](engine::Engine& engine) {
        // The flag lives on the heap because the hook outlives this callback and its captures are
        // const; the shared pointer still lets it record that the work is done.
        auto grown = std::make_shared<bool>(false);
        engine.AddHook(engine::FramePhase::EndFrame, [&engine, grown, tree, top, cell] {
            // The tree stands grown in island 2's record before the island is built from it.
            game::MapState* map = game::DataWrapperInfo::CurrentMap();
            // The hook runs at each frame's end but acts once: when island 2 is the current map
            // and its scene does not exist yet. Raising the level after the scene was built would
            // come too late for the tree placed from the record.
            if (*grown || map == nullptr || map->id != 2 || engine.GetSceneByName("MAP_2")) return;
            *grown = true;
            game::DataWrapperBuilding::CreateBuilding(tree, cell)->level = top;
        });
    };
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    const auto summary = simulation.summary();
    EXPECT_EQ(summary["island"], 2);
    const auto& played = summary["wishingTree"];
    EXPECT_EQ(played["freePlays"], 1) << summary.dump();
    EXPECT_EQ(played["adPlays"], 0);
    // Matched counts cards, not pairs, so one turn of two cards can give only 0 or 2. Both pass,
    // which keeps the test independent of how the cards were dealt.
    EXPECT_TRUE(played["matched"] == 0 || played["matched"] == 2) << played.dump();
    EXPECT_EQ(pictures, std::vector<std::string>{"wishing.png"});
    // Copies the folder out before the destructor deletes it. Failed EXPECT checks still reach
    // this point, while a failed ASSERT returns earlier and keeps nothing.
    if (const char* keep = std::getenv("ISLAND_SIM_KEEP")) {
        std::error_code ignored;
        std::filesystem::copy(folder, keep, std::filesystem::copy_options::recursive, ignored);
    }
}

} // namespace
