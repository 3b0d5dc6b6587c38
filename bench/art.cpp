// Island 1's drawn set rasterised for a 1080 x 1920 screen, twice the engine's 540 x 960: cold (a fresh
// cache reading and drawing every SVG file; goal under 300 ms) and cached (the same look-ups again; goal
// under 5 ms). The set is every picture of the art table but the figures of characters island 1 does
// not list; the whole table, cold, is measured beside it.
#include "app/render/OffscreenTarget.h"
#include "app/render/SdlLibraries.h"
#include "app/render/TextureCache.h"
#include "content/templates/CharacterTemplates.h"
#include "engine/io/Resources.h"
#include "engine/world2d/ArtTable.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr float kScale = 1080.0f / 540.0f;

struct Picture {
    std::string file;
    int width = 0, height = 0;
};

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A character's figure island 1 does not show: a frame of the worker skeleton in a skin no character of
// its layout wears (the plain worker's frames are the skin "").
bool OtherCharacter(const std::string& address, const std::set<std::string>& skins) {
    const std::string worker = "Skeletons/worker/";
    if (address.rfind(worker, 0) != 0) return false;
    const std::size_t slash = address.find('/', worker.size());
    const std::string skin =
        slash == std::string::npos ? "" : address.substr(worker.size(), slash - worker.size());
    return !skins.contains(skin);
}

// The table's pictures at their shown size (island 1's, or all of them); the content folder in `root`.
std::vector<Picture> Set(std::string& root, bool islandOne = true) {
    const auto found = engine::Resources::FindContentRoot();
    if (!found.root) return {};
    root = found.root->string();
    std::string error;
    const auto table = engine::ArtTable::Parse(Read(*found.root / engine::ArtTable::kPath), error);
    std::vector<Picture> out;
    if (!table) return out;
    std::set<std::string> skins;
    const auto layout = nlohmann::json::parse(Read(*found.root / "Maps/MAP_1.json"), nullptr, false);
    if (layout.is_object()) {
        for (const auto& character : layout.value("characters", nlohmann::json::array()))
            skins.insert(std::string(game::CharacterSkin(character.value("name", -1))));
    }
    for (const auto& [address, picture] : table->pictures()) {
        if (islandOne && OtherCharacter(address, skins)) continue;
        const std::string file = std::string(engine::ArtTable::kFolder) + picture.file;
        if (const auto size = engine::ArtTable::SvgSize(Read(*found.root / file))) {
            out.push_back({file, static_cast<int>(size->x * kScale), static_cast<int>(size->y * kScale)});
        }
    }
    return out;
}

void Cold(benchmark::State& state, bool islandOne) {
    game::SdlLibraries sdl;
    game::OffscreenTarget target(64, 64);
    std::string root;
    const std::vector<Picture> set = Set(root, islandOne);
    if (set.empty() || !target.ok()) {
        state.SkipWithError("no art table or no renderer");
        return;
    }
    for (auto _ : state) {
        game::TextureCache cache(target.renderer(), nullptr, root, true);
        for (const Picture& p : set)
            benchmark::DoNotOptimize(cache.ForDrawn(p.file, game::Shade::Normal, p.width, p.height));
    }
    state.counters["pictures"] = static_cast<double>(set.size());
}

void BM_IslandOneArtCold(benchmark::State& state) {
    Cold(state, true);
}
BENCHMARK(BM_IslandOneArtCold)->Unit(benchmark::kMillisecond);

void BM_WholeArtTableCold(benchmark::State& state) {
    Cold(state, false);
}
BENCHMARK(BM_WholeArtTableCold)->Unit(benchmark::kMillisecond);

void BM_IslandOneArtCached(benchmark::State& state) {
    game::SdlLibraries sdl;
    game::OffscreenTarget target(64, 64);
    std::string root;
    const std::vector<Picture> set = Set(root);
    if (set.empty() || !target.ok()) {
        state.SkipWithError("no art table or no renderer");
        return;
    }
    game::TextureCache cache(target.renderer(), nullptr, root, true);
    for (const Picture& p : set)
        cache.ForDrawn(p.file, game::Shade::Normal, p.width, p.height);
    for (auto _ : state) {
        for (const Picture& p : set)
            benchmark::DoNotOptimize(cache.ForDrawn(p.file, game::Shade::Normal, p.width, p.height));
    }
    state.counters["pictures"] = static_cast<double>(set.size());
}
BENCHMARK(BM_IslandOneArtCached)->Unit(benchmark::kMicrosecond);

} // namespace
