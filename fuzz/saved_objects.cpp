// The record of island 1 as its save file holds it (the JSON text; the file's layers are the save_file
// target's), beside a kept record of the player: the game boots into island 1 and restores the saved map
// objects into its scene. Whatever the record says, the game reaches the island within the memory cap, and
// the objects it refuses stay in the save as they were: the buildings, animals, plots, loot and decorations
// the island writes back are those it read.
#include "FuzzIsland.h"

#include "data/records/saved/GameData.h"
#include "data/records/saved/MapState.h"
#include "data/save/DataController.h"
#include "data/save/SaveFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// What of a saved island the load must leave as it was: each saved object by kind, id and cell. The
// scene's own buildings are left out, as their first visit sets their level and cell.
std::vector<std::string> SavedObjects(const game::MapState& island) {
    std::vector<std::string> lines;
    auto line = [&](const char* kind, const std::string& id, const game::Vector2IntSerializable& cell) {
        lines.push_back(std::string(kind) + " " + id + " " + std::to_string(cell.x) + "," +
                        std::to_string(cell.y));
    };
    for (const auto& state : island.animalStates)
        line("animal", state.id, state.position);
    for (const auto& state : island.farmStates)
        line("farm", state.plantId, state.position);
    for (const auto& state : island.loots)
        line("loot", state.id, state.position);
    for (const auto& state : island.decoration)
        line("decoration", state.id, state.position);
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::QuietLog();
    const std::string json(fuzzing::Text(data, size));
    auto& content = fuzzing::IslandContent::Instance();
    content.Write(content.ShippedLayout(), content.ShippedZones());

    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "island-fuzz-save-XXXXXX").string();
    fuzzing::Require(::mkdtemp(pattern.data()) != nullptr, "a scratch data folder is made");
    const fs::path folder = pattern;
    game::GameData record;
    record.tutorials = {game::DataController::KEEP_SAVE_TUTORIAL};
    WriteFile(folder / game::DataController::DATA_FILE,
              game::SaveFile::Seal(game::SaveFile::Encode(engine::JsonRecord::ToJson(record))));
    const fs::path islandFile = folder / game::DataController::MapFileName(1);
    WriteFile(islandFile, game::SaveFile::Seal(game::SaveFile::Encode(json)));

    fuzzing::RunToIsland1(folder.string());

    // An island 1 that read is written back at the run's end with every saved object it held.
    const auto read = engine::JsonRecord::FromJson<game::MapState>(json);
    if (read && read->id == 1) {
        const auto written = game::SaveFile::DecodeSealed(ReadFile(islandFile));
        fuzzing::Require(written.has_value(), "the island is written back whole");
        const auto again = engine::JsonRecord::FromJson<game::MapState>(*written);
        fuzzing::Require(again.has_value(), "the island written back reads");
        fuzzing::Require(SavedObjects(*again) == SavedObjects(*read),
                         "the saved objects are written back as they were read");
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 0;
}
