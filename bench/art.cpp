// Island 1's drawn set (every picture of the art table) rasterised for a 1080 x 1920 screen, twice the
// engine's 540 x 960: cold (a fresh cache reading and drawing every SVG file; goal under 300 ms) and
// cached (the same look-ups again; goal under 5 ms).
#include "app/render/OffscreenTarget.h"
#include "app/render/SdlLibraries.h"
#include "app/render/TextureCache.h"
#include "engine/io/Resources.h"
#include "engine/world2d/ArtTable.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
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

// The table's pictures at their shown size; the content folder in `root`.
std::vector<Picture> Set(std::string& root) {
    const auto found = engine::Resources::FindContentRoot();
    if (!found.root) return {};
    root = found.root->string();
    std::string error;
    const auto table = engine::ArtTable::Parse(Read(*found.root / engine::ArtTable::kPath), error);
    std::vector<Picture> out;
    if (!table) return out;
    for (const auto& [address, picture] : table->pictures()) {
        const std::string file = std::string(engine::ArtTable::kFolder) + picture.file;
        if (const auto size = engine::ArtTable::SvgSize(Read(*found.root / file))) {
            out.push_back({file, static_cast<int>(size->x * kScale), static_cast<int>(size->y * kScale)});
        }
    }
    return out;
}

void BM_IslandOneArtCold(benchmark::State& state) {
    game::SdlLibraries sdl;
    game::OffscreenTarget target(64, 64);
    std::string root;
    const std::vector<Picture> set = Set(root);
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
BENCHMARK(BM_IslandOneArtCold)->Unit(benchmark::kMillisecond);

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
