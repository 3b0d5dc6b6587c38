// island-maptiles: an island layout file's laid-out objects and clouds as tile layers, and back.
//
//   island-maptiles to-tiles ISLAND.json [TILES.json]    writes the tile form (default: ISLAND.tiles.json)
//   island-maptiles to-objects TILES.json ISLAND.json    rewrites the island's "objects" and "clouds"
//
// Exit status: 0 done, 1 a file does not read or convert (nothing is written), 2 wrong arguments.
#include "engine/scene/Engine.h"
#include "tools/authoring/IslandTiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage = "usage: island-maptiles to-tiles ISLAND.json [TILES.json]\n"
                               "       island-maptiles to-objects TILES.json ISLAND.json\n";

// Prints its own message on failure, so callers only have to test for an empty result and leave
// with status 1.
std::optional<tools::OrderedJson> ReadJson(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << path << ": cannot be opened\n";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // With exceptions switched off by the last argument, malformed text comes back as a discarded
    // value instead of throwing, which is what the check below tests.
    auto json = tools::OrderedJson::parse(text.str(), nullptr, false);
    if (json.is_discarded()) {
        std::cerr << path << ": not JSON\n";
        return std::nullopt;
    }
    return json;
}

// Whole or not at all: a temporary file beside the target, renamed over it.
bool WriteText(const std::string& path, const std::string& text) {
    const std::filesystem::path target(path);
    // Beside the target, so the rename stays within one folder: a.json is written as
    // a.json.writing first. A leftover from an interrupted run is truncated when the stream opens.
    const std::filesystem::path temporary = target.string() + ".writing";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Pushes buffered bytes out before the state is tested; a write that failed only in the
        // destructor would go unnoticed, and a cut-off file would be renamed over the target.
        out.flush();
        if (!out) {
            std::cerr << temporary.string() << ": cannot be written\n";
            std::filesystem::remove(temporary);
            return false;
        }
    }
    // The block above has ended, so the stream is closed and the file complete before it is moved.
    // The error code makes a failed rename return here rather than throw.
    std::error_code failed;
    std::filesystem::rename(temporary, target, failed);
    if (failed) {
        std::cerr << path << ": cannot be replaced (" << failed.message() << ")\n";
        std::filesystem::remove(temporary);
        return false;
    }
    return true;
}

// Only the last extension is exchanged: maps/a.json gives maps/a.tiles.json, and a.b.json gives
// a.b.tiles.json.
std::string DefaultTilesPath(const std::string& islandPath) {
    std::filesystem::path path(islandPath);
    path.replace_extension(".tiles.json");
    return path.string();
}

} // namespace

int main(int argc, char** argv) {
    // The program's name is dropped, so args[0] is the command and the sizes tested below count it
    // along with its paths.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::cout << kUsage;
        return args.empty() ? 2 : 0;
    }
    engine::Engine engine;
    std::string error;
    if (args[0] == "to-tiles" && (args.size() == 2 || args.size() == 3)) {
        auto island = ReadJson(args[1]);
        if (!island) return 1;
        std::vector<std::string> notes;
        auto tiles = tools::IslandTiles::ToTiles(*island, error, &notes);
        if (!tiles) {
            std::cerr << args[1] << ": " << error << "\n";
            return 1;
        }
        // Notes do not fail the conversion: they go to the error stream and the tiles are still
        // written.
        for (const std::string& note : notes)
            std::cerr << args[1] << ": " << note << "\n";
        const std::string out = args.size() == 3 ? args[2] : DefaultTilesPath(args[1]);
        return WriteText(out, tools::IslandTiles::WriteTiles(*tiles)) ? 0 : 1;
    }
    if (args[0] == "to-objects" && args.size() == 3) {
        auto tiles = ReadJson(args[1]);
        // The island is read only once the tiles have been, so an empty island stands for either
        // failure and one test covers both.
        auto island = tiles ? ReadJson(args[2]) : std::nullopt;
        if (!island) return 1;
        auto result = tools::IslandTiles::ToObjects(*tiles, *island, error);
        if (!result) {
            std::cerr << args[1] << ": " << error << "\n";
            return 1;
        }
        // The island file is both input and output; it was read in full above, and is replaced
        // only after the conversion succeeded.
        return WriteText(args[2], tools::IslandTiles::WriteIsland(*result)) ? 0 : 1;
    }
    std::cerr << kUsage;
    return 2;
}
