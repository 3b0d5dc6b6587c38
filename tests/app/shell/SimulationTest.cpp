// The headless runner: frames, the game clock and the new day it reports, and the script commands.
#include "app/shell/Simulation.h"
#include "ReturningPlayer.h"
#include "core/text/GameUtils.h"
#include "data/ShippedContentFixture.h"
#include "data/records/saved/GameData.h"
#include "data/records/saved/MapState.h"
#include "data/records/saved/ResourceState.h"
#include "data/save/SaveFile.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Resources.h"
#include "engine/scene/Screen.h"
#include "engine/serial/JsonRecord.h"
#include "ui/framework/Notify.h"
#include "ui/panels/inventory/InventoryUI.h"

#include "ScriptFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <unistd.h>
#include <utility>

// Every run plays the shipped content.
class Simulation : public testsupport::NeedsShippedContent, public ::testing::Test {};

// The runner steps 60 frames for each game second, so 10 seconds must give exactly 600 frames,
// however long the run takes in real time.
TEST_F(Simulation, TenSecondsAreSixHundredFramesAndEndOnIslandOne) {
    game::SimulationOptions options;
    options.seconds = 10;
    options.utcStart = 1767225600;
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    EXPECT_EQ(simulation.summary()["scene"], "MAP_1");
    EXPECT_EQ(simulation.summary()["frames"], 600);
    EXPECT_EQ(simulation.summary()["seconds"], 10.0);
    // The frame at which the island came up. The bounds below allow more than 1 second (60 frames)
    // and less than 2.5 seconds (150 frames).
    const int64_t islandFrame = simulation.summary()["map1Frame"];
    EXPECT_GT(islandFrame, 60) << "the overlay alone waits 0.4 + 0.1 s, the boot 0.3 s";
    EXPECT_LT(islandFrame, 150);
    // The summary rounds to milliseconds, so the expected value is rounded the same way: frame 100
    // gives 1.6666..., then 1667 / 1000 = 1.667.
    EXPECT_DOUBLE_EQ(simulation.summary()["map1Seconds"].get<double>(),
                     std::round(islandFrame / 60.0 * 1000) / 1000);
}

TEST_F(Simulation, ARunIsLaidOutAndDrawnOnTheScreenSizeItIsGiven) {
    // The screen size is static state shared by the whole process, so it is noted before the run
    // and compared after it.
    const int before = engine::Screen::width();
    game::SimulationOptions options;
    options.seconds = 1;
    options.utcStart = 1767225600;
    options.screenWidth = 450;
    options.screenHeight = 800;
    std::pair<int, int> during;
    // The size is read inside the run, because the earlier one is back once Run returns. Returning
    // true reports success to the runner.
    options.drive = [&](engine::Engine&, std::string&) {
        during = {engine::Screen::width(), engine::Screen::height()};
        return true;
    };
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    EXPECT_EQ(during, std::pair(450, 800));
    EXPECT_EQ(engine::Screen::width(), before) << "the run leaves the screen it found";
}

// Half a second is 30 frames, fewer than the 60 the island needs at the least. The run still
// succeeds, and the missing arrival shows as a null map1Frame.
TEST_F(Simulation, ARunTooShortForTheIslandSaysSo) {
    game::SimulationOptions options;
    options.seconds = 0.5;
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    EXPECT_TRUE(simulation.summary()["map1Frame"].is_null());
}

TEST_F(Simulation, ReportsTheNewDayAcrossUtcMidnight) {
    game::SimulationOptions options;
    options.seconds = 20;
    // Ten seconds before midnight, so a 20-second run crosses it once and ends about ten seconds
    // into the new day.
    options.utcStart = 1798329590; // 2026-12-26T23:59:50Z
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    EXPECT_EQ(simulation.summary()["newDays"], 1);
    const int64_t utc = simulation.summary()["utc"];
    // The clock should end at the start plus 20; one second either way is accepted.
    EXPECT_GE(utc, 1798329590 + 19);
    EXPECT_LE(utc, 1798329590 + 21);
}

// An unreadable script file makes Run return false with the reason in error(), rather than playing
// an empty script.
TEST_F(Simulation, BadScriptIsReported) {
    game::SimulationOptions options;
    options.scriptFile = "/nonexistent/script.txt";
    game::Simulation simulation(options);
    EXPECT_FALSE(simulation.Run());
    EXPECT_NE(simulation.error().find("cannot read script"), std::string::npos);
}

namespace {

// A data folder holding a prepared save.
class PreparedFolder {
public:
    // mkdtemp creates the folder and replaces the X's in the pattern, so each instance gets a
    // folder of its own and tests do not see each other's saves.
    PreparedFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "island-sim-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    // Removes the folder with all the runs wrote to it. A failure goes to the error code, since a
    // destructor must not throw.
    ~PreparedFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    // Writes data.dat in the game's own encoding, the one SaveFile::Decode reads back. It must be
    // called before the run that is to load it.
    void WriteSave(const game::GameData& data) const {
        std::ofstream out(path / "data.dat", std::ios::binary);
        out << game::SaveFile::Encode(engine::JsonRecord::ToJson(data));
    }
    std::filesystem::path path;
};

// Runs on the folder and returns the last summary by value, as the simulation ends with this
// function. It uses EXPECT because gtest's ASSERT macros need a void function. Each call starts
// the clock at the same moment, so a second run on a folder does not continue the first one's
// time.
nlohmann::ordered_json RunOn(const std::filesystem::path& folder, double seconds) {
    game::SimulationOptions options;
    options.dataDir = folder.string();
    options.seconds = seconds;
    options.utcStart = 1767225600;
    game::Simulation simulation(options);
    EXPECT_TRUE(simulation.Run()) << simulation.error();
    return simulation.summary();
}

// Level 6 and experience 11 differ from a new game's values, so a test can tell whether the save
// was kept. Without the tutorials the save counts as one from before the first tutorial, and the
// game starts anew.
game::GameData PreparedSave(bool finishedFirstTutorial) {
    game::GameData data;
    data.level = 6;
    data.exp = 11;
    if (finishedFirstTutorial) data.tutorials = {"tt1_1_1", "tt1_1_2"};
    data.inventory = {game::CountObject("ss_000", 50), game::CountObject("m_01", 7)};
    data.energyAddTimeStamp = 1767225600;
    return data;
}

} // namespace

TEST_F(Simulation, ASecondRunOnTheSameFolderLoadsWhatTheFirstWrote) {
    PreparedFolder folder;
    folder.WriteSave(PreparedSave(true));
    // 130 seconds is long enough for one energy unit, due at 120 seconds: the save's 50 of ss_000
    // become at least 51.
    const auto first = RunOn(folder.path, 130);
    if (!first.contains("level")) GTEST_SKIP() << "the splash scene does not start the saved-data manager";
    EXPECT_EQ(first["level"], 6);
    EXPECT_EQ(first["exp"], 11);
    ASSERT_TRUE(first.contains("items"));
    EXPECT_EQ(first["items"].value("m_01", 0), 7);
    const int energy = first["energy"];
    EXPECT_GE(energy, 51) << "a unit every 120 s";

    // The first run ended with a pause, which wrote what was dirty; the second reads it back.
    const auto second = RunOn(folder.path, 1);
    ASSERT_TRUE(second.contains("items"));
    EXPECT_EQ(second["level"], 6);
    EXPECT_EQ(second["items"].value("m_01", 0), 7);
    // Not less than the first run's energy: falling back to the prepared 50 would mean the first
    // run's save was not read.
    EXPECT_GE(second["energy"].get<int>(), energy);
}

// Each id of the inventory is listed once, where its first row stands, however many rows repeat it.
TEST_F(Simulation, SummaryListsEachItemOnceInTheInventorysOrder) {
    PreparedFolder folder;
    game::GameData data = PreparedSave(true);
    // m_01 and t_02 are repeated with different counts, which shows how repeats are treated: the
    // summary gives 7 and 3, the first rows' counts, and not the sums 9 and 4.
    data.inventory = {game::CountObject("ss_000", 50), game::CountObject("m_01", 7),
                      game::CountObject("t_02", 3), game::CountObject("m_01", 2),
                      game::CountObject("t_02", 1)};
    folder.WriteSave(data);
    const auto summary = RunOn(folder.path, 1);
    if (!summary.contains("items")) GTEST_SKIP() << "the splash scene does not start the saved-data manager";
    // ordered_json keeps insertion order, so walking the items gives the order in which the
    // summary listed them.
    std::vector<std::string> ids;
    for (const auto& [id, count] : summary["items"].items())
        ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<std::string>{"ss_000", "m_01", "t_02"}));
    EXPECT_EQ(summary["items"].value("m_01", 0), 7);
    EXPECT_EQ(summary["items"].value("t_02", 0), 3);
}

TEST_F(Simulation, IslandOneStandsWithItsObjectsAndASecondRunRestoresTheSame) {
    PreparedFolder folder;
    // The folder is empty here, so this run starts a new game, and the second run starts from
    // whatever this one has saved.
    const auto first = RunOn(folder.path, 3);
    ASSERT_TRUE(first.contains("objects")) << first.dump();
    EXPECT_EQ(first["island"], 1);
    EXPECT_EQ(first["zonesUnlocked"], 1) << "the start zone only";
    EXPECT_EQ(first["objects"]["buildings"], 5);
    EXPECT_GT(first["objects"]["minerals"].get<int>(), 40);
    const auto second = RunOn(folder.path, 3);
    EXPECT_EQ(second["island"], 1);
    // Compares the whole object block, so a count that changed over the restart fails even if it
    // is not checked above.
    EXPECT_EQ(second["objects"], first["objects"]);
}

TEST_F(Simulation, ASaveFromBeforeTheFirstTutorialStartsANewGame) {
    PreparedFolder folder;
    // The prepared save holds level 6 and seven of m_01. Level 1 and no m_01 below show that none
    // of it was carried over.
    folder.WriteSave(PreparedSave(false));
    const auto summary = RunOn(folder.path, 1);
    if (!summary.contains("level")) GTEST_SKIP() << "the splash scene does not start the saved-data manager";
    EXPECT_EQ(summary["level"], 1);
    // A new game's count starts at 0, so the first catch-up fills the 70 units of the new inventory to the
    // cap.
    EXPECT_EQ(summary["energy"], 100);
    EXPECT_FALSE(summary["items"].contains("m_01"));
}

namespace {

using testsupport::ScriptFile;

} // namespace

// The popup command takes the first word as the popup's name and passes on the rest, so "Notify
// Max storage" shows the toast for the key "Max storage".
TEST_F(Simulation, ThePopupCommandOpensAPopupOfTheIsland) {
    ScriptFile script("wait 5\npopup InventoryUI\npopup Notify Max storage\nwait 1\n");
    game::SimulationOptions options;
    options.scriptFile = script.path.string();
    options.utcStart = 1767225600;
    bool open = false;
    std::string toast;
    // The popups are looked up while the run is still going, and their state is copied out for the
    // checks after it. With no Notify instance the toast stays empty and the comparison below
    // fails.
    options.drive = [&](engine::Engine&, std::string&) {
        auto* storage = game::InventoryUI::ExistingInstance();
        // An instance alone is not enough: a popup can exist while its object is inactive.
        open = storage && storage->gameObject()->activeSelf();
        if (auto* notice = game::Notify::ExistingInstance()) toast = notice->conten.Get()->text;
        return true;
    };
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    EXPECT_TRUE(open);
    EXPECT_EQ(toast, game::GameUtils::GetTranslateText("Max storage")) << "the rest of the line is the key";
}

TEST_F(Simulation, APopupThatCannotOpenStopsTheScriptWithItsLine) {
    struct Case {
        const char* script;
        const char* error;
    };
    for (const Case& c : {Case{"popup InventoryUI\n", "script line 1: the current scene has no popup layer"},
                          Case{"wait 5\n\npopup Nothing\n", "script line 3: no popup named 'Nothing'"},
                          Case{"wait 5\npopup\n", "script line 2: popup needs a name"}}) {
        ScriptFile script(c.script);
        game::SimulationOptions options;
        options.scriptFile = script.path.string();
        options.utcStart = 1767225600;
        game::Simulation simulation(options);
        EXPECT_FALSE(simulation.Run()) << c.script;
        EXPECT_NE(simulation.error().find(c.error), std::string::npos) << simulation.error();
    }
}

TEST_F(Simulation, SavesThatKeepFailingAreCountedInTheSummary) {
    PreparedFolder folder;
    folder.WriteSave(PreparedSave(true));
    // A full disk: no new file can be made, so no save gets past its first step.
    class FullDisk : public engine::FileSystem {
    public:
        // Only the creation of new files fails. The other operations are inherited, so the
        // prepared save can still be read.
        int CreateExclusive(const Path&, std::string& error) override {
            error = "no space left on device";
            return -1;
        }
    } disk;
    // The replacement is installed for the whole process and points to a local object. It has to
    // be taken out again before this test returns, including by the skip below, or later file
    // calls would use a destroyed object.
    engine::FileSystem::SetInstance(&disk);
    // The run must pass 120 seconds, when a granted energy unit gives the game something to save.
    const auto summary = RunOn(folder.path, 130);
    engine::FileSystem::SetInstance(nullptr);
    if (!summary.contains("level")) GTEST_SKIP() << "the splash scene does not start the saved-data manager";
    ASSERT_TRUE(summary.contains("saveFailures")) << summary.dump();
    EXPECT_GE(summary["saveFailures"].get<int>(), 1) << "the energy granted at 120 s could not be saved";
    // Reads the file directly, as the summary shows the game's state in memory and not what is on
    // disk.
    std::ifstream in(folder.path / "data.dat", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto json = game::SaveFile::Decode(bytes);
    ASSERT_TRUE(json) << "the save in place is untouched";
    EXPECT_EQ(engine::JsonRecord::FromJson<game::GameData>(*json)->level, 6);
}

// Starts with quest q1_01 done and seven of m_01, enough for the five the bridge asks. The script
// drags the view first, then taps the bridge and the use button of its row, with waits between for
// each step to take effect.
TEST_F(Simulation, TappingTheFirstBridgeAndDeliveringItsRowOpensTheZoneBehindIt) {
    PreparedFolder folder;
    game::GameData data = PreparedSave(true);
    data.level = 2;
    data.questsCompleted = {"q1_01"};
    folder.WriteSave(data);
    // The bridge into zone 1 asks five of m_01; its row's use button delivers them and unlocks it.
    ScriptFile script(
        "wait 6\ndrag 400 500 100 500 0.5\nwait 1\ntapobject br_1_1\nwait 1\ntapui Row/ButtonUse\nwait 2\n");
    game::SimulationOptions options;
    options.dataDir = folder.path.string();
    options.scriptFile = script.path.string();
    options.utcStart = 1767225600;
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    const auto& summary = simulation.summary();
    // The start zone and the one behind the bridge: 1 + 1.
    EXPECT_EQ(summary["zonesUnlocked"], 2) << summary.dump();
    EXPECT_EQ(summary["items"].value("m_01", 0), 2) << "7 held, 5 delivered";
}

// Three runs share one folder. The first reports the building's cell and the camera, from which
// the touch point is worked out; the second holds, drags and confirms; the third shows that the
// new cell was saved.
TEST_F(Simulation, ABuildingHeldDraggedThreeCellsAndConfirmedStandsThereAfterARestart) {
    PreparedFolder folder;
    // Past the first tutorial, so a restart keeps the game instead of starting a new one, and past the first
    // quest, whose presentation would point the camera at its goal in the first run only.
    game::GameData data = PreparedSave(true);
    data.questsCompleted = {"q1_01"};
    folder.WriteSave(data);
    const auto before = RunOn(folder.path, 5);
    ASSERT_TRUE(before.contains("buildingCells")) << before.dump();
    const auto start = before["buildingCells"]["b_03"];
    // Both coordinates are indexed next, so a missing or malformed cell has to stop the test here.
    ASSERT_EQ(start.size(), 2u) << before.dump();
    const int x = start[0].get<int>();
    const int y = start[1].get<int>();

    // The screen point over the middle of b_03's touch shape: a 2 x 2 footprint whose picture stands a unit
    // over its bottom vertex, on a camera of size 7 over a 960-pixel-high screen.
    const double unit = 960.0 / 14.0;
    // The camera's height of 14 units (twice its size) fills 960 pixels, about 68.57 pixels a
    // unit. The position comes from the first run, so the second must start with the same view.
    const auto& camera = before["camera"];
    // Cells lie on a diamond grid: a step in x goes half a unit right and a quarter up, a step in
    // y half a unit left and a quarter up. Cell (10, 6) gives worldX 4 / 2 = 2 and worldY 16 / 4 +
    // 1 = 5.
    const double worldX = (x - y) / 2.0;
    const double worldY = (x + y) / 4.0 + 1.0;
    // 270 and 480 are the middle of the 540 x 960 screen, where the camera's position is drawn. A
    // point one unit right of the camera lands at 270 + 68.57 = 338.57.
    const double screenX = 270 + (worldX - camera["x"].get<double>()) * unit;
    const double screenY = 480 + (worldY - camera["y"].get<double>()) * unit;
    // Three cells toward lower y: half a unit right and a quarter down each.
    const double toX = screenX + 3 * 0.5 * unit;
    // Screen y grows upward here, so moving down subtracts: 3 * 0.25 * 68.57 is about 51 pixels,
    // while x moves about 103 to the right.
    const double toY = screenY - 3 * 0.25 * unit;
    std::ostringstream text;
    // The long hold picks the building up, and the drag then starts from the same point. The tap
    // on Yes confirms the new place before the run ends.
    text << "wait 7\nhold " << screenX << " " << screenY << " 1.2\nwait 0.5\ndrag " << screenX << " "
         << screenY << " " << toX << " " << toY << " 0.5\nwait 0.5\ntapui Yes\nwait 1\n";
    ScriptFile script(text.str());
    game::SimulationOptions options;
    options.dataDir = folder.path.string();
    options.scriptFile = script.path.string();
    options.utcStart = 1767225600;
    game::Simulation moved(options);
    ASSERT_TRUE(moved.Run()) << moved.error() << "\n" << text.str();
    const auto after = moved.summary()["buildingCells"]["b_03"];
    // Three cells toward lower y leave x unchanged.
    EXPECT_EQ(after, nlohmann::ordered_json({x, y - 3})) << moved.summary().dump();

    const auto restarted = RunOn(folder.path, 5);
    EXPECT_EQ(restarted["buildingCells"]["b_03"], nlohmann::ordered_json({x, y - 3})) << restarted.dump();
    // A building that was not touched must keep its cell, so the drag moved b_03 alone.
    EXPECT_EQ(restarted["buildingCells"]["b_02"], before["buildingCells"]["b_02"]);
}

TEST_F(Simulation, TheFirstHarvestOfANewGamePaysGrantsLeavesItsSuccessorAndIsSaved) {
    PreparedFolder folder;
    // Show the bubble, confirm it, and give the worker time to walk there and work.
    ScriptFile script("wait 5\ntapobject r_102\ntapobject r_102\nwait 10\npause\n");
    // The folder starts empty, so the amounts below are those of a new game after a single
    // harvest. The script's final pause is what puts the island's file on disk.
    game::SimulationOptions options;
    options.dataDir = folder.path.string();
    options.scriptFile = script.path.string();
    options.utcStart = 1767225600;
    testsupport::AsReturningPlayer(options);
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    const auto& summary = simulation.summary();
    // The shipped row of r_102: 2 energy, 2 experience, 2 of m_01, and r_101 after it.
    EXPECT_EQ(summary["energy"], 100 - 2) << summary.dump();
    EXPECT_EQ(summary["exp"], 2);
    EXPECT_EQ(summary["items"].value("m_01", 0), 2);

    // The tapped mineral is the first r_102 on the screen; its successor now stands on its cell.
    const auto& minerals = summary["minerals"];
    ASSERT_TRUE(minerals.is_array());
    // Stays empty if no r_101 at stage 2 is listed, and the assertion below then stops the test
    // before it is dereferenced.
    std::optional<nlohmann::ordered_json> successor;
    for (const auto& mineral : minerals)
        if (mineral["id"] == "r_101" && mineral["stage"] == 2) successor = mineral;
    ASSERT_TRUE(successor) << minerals.dump();
    // Rebuilt in the type the saved island uses, so it can be compared with each state's position.
    const game::Vector2IntSerializable cell((*successor)["cell"]["x"].get<int>(),
                                            (*successor)["cell"]["y"].get<int>());

    std::ifstream in(folder.path / "MAP_1.dat", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto json = game::SaveFile::Decode(bytes);
    ASSERT_TRUE(json) << "MAP_1.dat is written on the pause";
    const auto island = engine::JsonRecord::FromJson<game::MapState>(*json);
    ASSERT_TRUE(island);
    // Looked up by cell and not by id, since many minerals can share an id while the cell picks
    // out the one that was harvested.
    const auto state = std::find_if(island->resourceStates.begin(), island->resourceStates.end(),
                                    [&](const game::ResourceState& s) { return s.position == cell; });
    ASSERT_NE(state, island->resourceStates.end());
    EXPECT_EQ(state->id, "r_101");
    EXPECT_EQ(state->timeStampHarvest, 0);
}

// Works out the expected zone of each mineral from its cell and compares it with the summary, on a
// new game where zone 0 alone is open.
TEST_F(Simulation, EachMineralSaysItsZoneAndWhetherTheZoneIsOpen) {
    PreparedFolder folder;
    const auto summary = RunOn(folder.path, 10);
    const auto& minerals = summary["minerals"];
    ASSERT_TRUE(minerals.is_array()) << summary.dump();
    ASSERT_FALSE(minerals.empty());
    // Island 1: zone 0 is the 20 x 20 start square, open in a new game; zone 1 lies east of it, zone 2
    // north and zone 3 beyond both, all three behind bridges not yet built.
    int open = 0;
    int closed = 0;
    for (const auto& mineral : minerals) {
        ASSERT_TRUE(mineral.contains("zone") && mineral["zone"].is_number_integer()) << mineral.dump();
        ASSERT_TRUE(mineral.contains("zoneOpen") && mineral["zoneOpen"].is_boolean()) << mineral.dump();
        ASSERT_TRUE(mineral.contains("id") && mineral.contains("cell") && mineral.contains("stage"));
        const int x = mineral["cell"]["x"].get<int>();
        const int y = mineral["cell"]["y"].get<int>();
        // Being 20 or more in x adds 1, and in y adds 2: (19, 19) is zone 0, (20, 5) zone 1, (5,
        // 20) zone 2 and (20, 20) zone 3.
        const int zone = (x < 20 ? 0 : 1) + (y < 20 ? 0 : 2);
        EXPECT_EQ(mineral["zone"].get<int>(), zone) << mineral.dump();
        EXPECT_EQ(mineral["zoneOpen"].get<bool>(), zone == 0) << mineral.dump();
        // The conditional yields one of the two counters itself, and the increment applies to that
        // one.
        ++(mineral["zoneOpen"].get<bool>() ? open : closed);
    }
    // Both kinds must occur, or the loop would have checked the open flag in one direction only.
    EXPECT_GT(open, 0);
    EXPECT_GT(closed, 0);
}

// The shipped demo on a fresh folder: it plays island 1's first dialog and both its tutorials by their
// boxes and buttons, moves the house and harvests; the next start keeps all of it.
TEST_F(Simulation, TheDemoPlaysTheStoryAndASecondStartKeepsItsProgress) {
    const auto content = engine::Resources::ContentRoot();
    ASSERT_TRUE(content);
    // The script lies outside the content folder, in the source tree beside it. Where only the
    // content is present the test is skipped, not failed.
    const std::filesystem::path demo = *content / ".." / "tools" / "sim" / "demo.script";
    if (!std::filesystem::exists(demo)) GTEST_SKIP() << "no source tree beside the content";
    PreparedFolder folder;
    game::SimulationOptions options;
    options.dataDir = folder.path.string();
    options.scriptFile = demo.string();
    // As ./play runs it.
    options.utcStart = 1767225600;
    options.seed = 1;
    options.seconds = 1;
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    const auto& first = simulation.summary();
    EXPECT_EQ(first["dialogs"], nlohmann::ordered_json({"dl_q1_01"})) << first.dump();
    EXPECT_EQ(first["tutorials"], nlohmann::ordered_json({"tt1_1", "tt1_1_2"}));
    EXPECT_EQ(first["activeTutorial"], "");
    EXPECT_EQ(first["items"].value("m_01", 0), 2) << "the harvest";

    // Uses the same folder without a script, so whatever it reports must come from the first run's
    // save.
    const auto second = RunOn(folder.path, 3);
    // A field missing from the second summary becomes null and fails the comparison under its own
    // name, instead of ending the loop with an exception.
    for (const char* field : {"level", "exp", "items", "buildingCells", "tutorials", "dialogs"})
        EXPECT_EQ(second.value(field, nlohmann::ordered_json()), first[field]) << field;
}

// The two taps show the bubble and confirm the harvest. The waits let the worker finish and the
// counters settle before the popup is opened and the summary taken, so the HUD is compared with
// final values.
TEST_F(Simulation, TheHudShowsWhatTheSaveHoldsFourSecondsAfterAHarvestAndThePopupsOnScreenAreListed) {
    PreparedFolder folder;
    ScriptFile script("wait 5\ntapobject r_102\ntapobject r_102\nwait 10\nwait 4\npopup InventoryUI\nwait 1\n"
                      "summary\n");
    game::SimulationOptions options;
    options.dataDir = folder.path.string();
    options.scriptFile = script.path.string();
    options.utcStart = 1767225600;
    nlohmann::ordered_json summary;
    // Keeps the summary taken by the script's command, while the popup is on screen.
    options.printSummary = [&](const nlohmann::ordered_json& now) { summary = now; };
    testsupport::AsReturningPlayer(options);
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    ASSERT_TRUE(summary.contains("hud")) << summary.dump();
    const auto& hud = summary["hud"];
    // A counter's shown number: the part before "/".
    auto number = [&](const char* field) { return std::atoi(hud[field].get<std::string>().c_str()); };
    EXPECT_EQ(summary["exp"], 2) << "the harvest paid";
    EXPECT_EQ(number("level"), summary["level"].get<int>()) << hud.dump();
    EXPECT_EQ(number("exp"), summary["exp"].get<int>()) << hud.dump();
    EXPECT_EQ(number("energy"), summary["energy"].get<int>()) << hud.dump();
    // An item missing from the summary counts as 0, so the counter has to show 0 then.
    EXPECT_EQ(number("gem"), summary["items"].value("ss_001", 0)) << hud.dump();
    // Only a lower bound: the storage counter must cover at least the harvested m_01.
    EXPECT_GE(number("storage"), summary["items"].value("m_01", 0)) << hud.dump();
    EXPECT_EQ(hud["storage"].get<std::string>().find('<'), std::string::npos) << "tags are not shown";
    ASSERT_TRUE(summary["popups"].is_array()) << summary.dump();
    const auto& popups = summary["popups"];
    EXPECT_NE(std::find(popups.begin(), popups.end(), "InventoryUI"), popups.end()) << popups.dump();
    // A popup object can be loaded without being shown, so the list has to leave out the hidden
    // ones.
    EXPECT_EQ(std::find(popups.begin(), popups.end(), "LevelupUI"), popups.end())
        << "a preloaded popup is not on screen: " << popups.dump();
}
