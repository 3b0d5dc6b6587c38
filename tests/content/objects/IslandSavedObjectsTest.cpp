// Saved map objects that cannot stand on the island (of the wrong kind, off the grid, on a cell another
// object takes, saved in the file of another island) are refused at load with an error naming the record:
// nothing is made of them, and the save keeps them as they were.
#include "IslandFixture.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/records/saved/GameData.h"
#include "data/records/saved/MapState.h"
#include "data/save/DataController.h"
#include "data/save/SaveFile.h"
#include "engine/io/DataFolder.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/serial/JsonRecord.h"
#include "objects/animals/Animal.h"
#include "objects/buildings/BuildingObject.h"
#include "objects/decorations/Decoration.h"
#include "objects/farms/Farm.h"
#include "objects/loot/Loot.h"
#include "world/map/MapManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace game;

namespace {

struct SavedCase {
    const char* name;
    std::function<void(MapState&)> save; // the island record as loaded, changed before the island is built
    const char* error;                   // the error line, naming the record
    int decorations;                     // the decorations the load makes
    // Save files written before the game starts; gives the bytes of the island file, which must be kept
    // aside unchanged.
    std::function<std::string()> files;
};

// The saved objects of the island, one line each, to see that a refusal leaves them as they were. The
// scene's own buildings are left out: their first visit records their levels and cells.
std::vector<std::string> SavedLines(const MapState& island) {
    std::set<std::string> scene;
    if (MapManager* map = MapManager::Instance())
        for (BuildingObject* building : map->GetAllBuildingOnMap())
            scene.insert(building->id);
    std::vector<std::string> lines;
    auto line = [&](const char* kind, const std::string& id, engine::Vector2Int cell) {
        if (kind == std::string("building") && scene.contains(id)) return;
        lines.push_back(std::string(kind) + " " + id + " " + std::to_string(cell.x) + "," +
                        std::to_string(cell.y));
    };
    for (const auto& state : island.buildingStates)
        line("building", state.id, state.position);
    for (const auto& state : island.animalStates)
        line("animal", state.id, state.position);
    for (const auto& state : island.loots)
        line("loot", state.id, state.position);
    for (const auto& state : island.decoration)
        line("decoration", state.id, state.position);
    return lines;
}

class IslandSavedObjectsTest : public testsupport::IslandFixture,
                               public ::testing::WithParamInterface<SavedCase> {};

TEST_P(IslandSavedObjectsTest, IsRefusedWithAnErrorAndTheSaveKeepsIt) {
    const SavedCase& c = GetParam();
    std::vector<std::string> saved;
    MapState before;
    const std::string islandFile = c.files ? c.files() : std::string();
    RunToIsland([&](MapState& island) {
        if (c.save) c.save(island);
        before = island;
    });
    engine.RunSeconds(8); // past the load's fallback and a save
    saved = SavedLines(before);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, c.error), 1) << c.name;
    EXPECT_TRUE(engine.FindObjectsOfType<Animal>().empty()) << c.name;
    EXPECT_TRUE(engine.FindObjectsOfType<Loot>().empty()) << c.name;
    EXPECT_TRUE(engine.FindObjectsOfType<Farm>().empty()) << c.name;
    EXPECT_EQ(engine.FindObjectsOfType<Decoration>().size(), static_cast<std::size_t>(c.decorations))
        << c.name;
    EXPECT_EQ(MapManager::Instance()->GetAllBuildingOnMap().size(), 5u) << "the scene's own: " << c.name;
    ASSERT_NE(DataWrapperInfo::CurrentMap(), nullptr);
    EXPECT_EQ(SavedLines(*DataWrapperInfo::CurrentMap()), saved) << c.name;
    if (c.files) {
        std::vector<std::string> kept;
        for (const std::string& name : engine::DataFolder::ListFiles())
            if (name.starts_with("MAP_1.dat.corrupt-")) kept.push_back(name);
        ASSERT_EQ(kept.size(), 1u) << c.name;
        EXPECT_EQ(engine::DataFolder::ReadAll(kept[0]), islandFile) << "kept as it was: " << c.name;
    }
}

// A kept save whose island file holds `island`.
std::string WriteSaveHolding(const MapState& island) {
    GameData record;
    record.tutorials = {DataController::KEEP_SAVE_TUTORIAL};
    const std::string islandFile = SaveFile::Seal(SaveFile::Encode(engine::JsonRecord::ToJson(island)));
    EXPECT_TRUE(engine::DataFolder::Write(
        DataController::DATA_FILE, SaveFile::Seal(SaveFile::Encode(engine::JsonRecord::ToJson(record)))));
    EXPECT_TRUE(engine::DataFolder::Write(DataController::MapFileName(1), islandFile));
    return islandFile;
}

BuildingState Building(const char* id, engine::Vector2Int cell) {
    BuildingState state(id, cell);
    state.level = 1;
    return state;
}

INSTANTIATE_TEST_SUITE_P(
    SavedObjects, IslandSavedObjectsTest,
    ::testing::Values(
        SavedCase{"an animal saved as a building",
                  [](MapState& m) {
                      m.buildingStates.push_back(Building("a_01", {2, 2}));
                  },
                  "the saved building \"a_01\" at (2, 2) is refused: it is not a building",
                  0,
                  {}},
        SavedCase{"a building saved as a decoration",
                  [](MapState& m) {
                      m.decoration.emplace_back("b_03", Vector2IntSerializable{2, 2});
                  },
                  "the saved decoration \"b_03\" at (2, 2) is refused: it is not a decoration",
                  0,
                  {}},
        SavedCase{"a building saved as loot",
                  [](MapState& m) {
                      m.AddLoot(LootState("b_02", {CountObject("m_01", 1)}, {2, 2}));
                  },
                  "the saved loot \"b_02\" at (2, 2) is refused: it is not a loot",
                  0,
                  {}},
        SavedCase{"a building far off the grid",
                  [](MapState& m) {
                      m.buildingStates.push_back(Building("b_05", {5000, 5000}));
                  },
                  "the saved building \"b_05\" at (5000, 5000) is refused: it lies off the grid",
                  0,
                  {}},
        SavedCase{"an animal at the 32-bit limits",
                  [](MapState& m) {
                      m.animalStates.emplace_back("a_01", Vector2IntSerializable{2147483647, -2147483648});
                  },
                  "the saved animal \"a_01\" at (2147483647, -2147483648) is refused: it lies off the grid",
                  0,
                  {}},
        SavedCase{"two decorations on one cell",
                  [](MapState& m) {
                      m.decoration.emplace_back("d_01", Vector2IntSerializable{2, 2});
                      m.decoration.emplace_back("d_01", Vector2IntSerializable{2, 2});
                  },
                  "the saved decoration \"d_01\" at (2, 2) is refused: it overlaps another object",
                  1,
                  {}},
        SavedCase{"an island file holding the record of another island",
                  {},
                  "MAP_1.dat does not hold an island: it holds island 2, not 1",
                  0,
                  [] {
                      MapState other = MapState::CreateNew(2);
                      other.decoration.emplace_back("d_01", Vector2IntSerializable{2, 2});
                      other.animalStates.emplace_back("a_01", Vector2IntSerializable{3, 3});
                      return WriteSaveHolding(other);
                  }}));

} // namespace
