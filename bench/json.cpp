// The plain-record mapper against nlohmann-json on an island-sized record, in both directions.
#include "engine/serial/JsonRecord.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace {

struct Cell {
    int x = 0;
    int y = 0;
    ENGINE_FIELDS(Cell, x, y)
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Cell, x, y)

struct Count {
    std::string id;
    int count = 0;
    ENGINE_FIELDS(Count, id, count)
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Count, id, count)

struct Resource {
    std::string id;
    Cell position;
    int timeStampHarvest = 0;
    ENGINE_FIELDS(Resource, id, position, timeStampHarvest)
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Resource, id, position, timeStampHarvest)

struct Cloud {
    std::string id;
    Cell position;
    bool active = true;
    ENGINE_FIELDS(Cloud, id, position, active)
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Cloud, id, position, active)

struct Cooking {
    int currentEnergy = 0;
    int timeStampRefresh = 0;
    ENGINE_FIELDS(Cooking, currentEnergy, timeStampRefresh)
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Cooking, currentEnergy, timeStampRefresh)

struct Building {
    std::string id;
    Cell position;
    int level = -1;
    std::vector<int> upgradeCompleted;
    int timeStampCollect = 0;
    std::vector<Cooking> cookingStates;
    ENGINE_FIELDS(Building, id, position, level, upgradeCompleted, timeStampCollect, cookingStates)
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Building, id, position, level, upgradeCompleted,
                                                timeStampCollect, cookingStates)

struct Loot {
    std::string id;
    std::vector<Count> items;
    Cell position;
    ENGINE_FIELDS(Loot, id, items, position)
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Loot, id, items, position)

struct Island {
    int id = 0;
    std::vector<Building> buildingStates;
    std::vector<Resource> resourceStates;
    std::vector<Loot> loots;
    std::vector<Cloud> cloudStates;
    std::vector<std::string> questsCompleted;
    ENGINE_FIELDS(Island, id, buildingStates, resourceStates, loots, cloudStates, questsCompleted)
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Island, id, buildingStates, resourceStates, loots,
                                                cloudStates, questsCompleted)

// 5,000 entries nested in the island (and more inside them), about 500 KB of JSON: a well-played island.
const Island& SampleIsland() {
    static const Island island = [] {
        Island s;
        s.id = 4;
        for (int i = 0; i < 600; ++i)
            s.buildingStates.push_back({"b_" + std::to_string(i % 20),
                                        {i, -i},
                                        i % 5,
                                        {0, 1, 2},
                                        1767225600 + i,
                                        {{i, 1767225600 + i}, {0, 0}}});
        for (int i = 0; i < 2600; ++i)
            s.resourceStates.push_back(
                {"r_" + std::to_string(100 + i % 50), {i % 97, i / 97}, 1767225600 + i * 7});
        for (int i = 0; i < 600; ++i)
            s.loots.push_back({"r_010", {{"m_01", i}, {"t_03", 2}, {"ss_003", 150}}, {i, i}});
        for (int i = 0; i < 1200; ++i)
            s.cloudStates.push_back(
                {"cloud_" + std::to_string(i % 9), {i % 61 - 30, i / 61 - 30}, i % 3 != 0});
        for (int i = 0; i < 40; ++i)
            s.questsCompleted.push_back("q4_" + std::to_string(i));
        return s;
    }();
    return island;
}

void MapperWrite(benchmark::State& state) {
    const Island& island = SampleIsland();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = engine::JsonRecord::ToJson(island);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(MapperWrite)->Unit(benchmark::kMicrosecond);

void NlohmannWrite(benchmark::State& state) {
    const Island& island = SampleIsland();
    std::size_t bytes = 0;
    for (auto _ : state) {
        nlohmann::json value = island;
        std::string text = value.dump();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(NlohmannWrite)->Unit(benchmark::kMicrosecond);

void MapperRead(benchmark::State& state) {
    const std::string text = engine::JsonRecord::ToJson(SampleIsland());
    for (auto _ : state) {
        auto island = engine::JsonRecord::FromJson<Island>(text);
        if (!island || island->cloudStates.size() != 1200) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(island);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(MapperRead)->Unit(benchmark::kMicrosecond);

void NlohmannRead(benchmark::State& state) {
    const std::string text = engine::JsonRecord::ToJson(SampleIsland());
    for (auto _ : state) {
        Island island = nlohmann::json::parse(text).get<Island>();
        if (island.cloudStates.size() != 1200) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(island);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(NlohmannRead)->Unit(benchmark::kMicrosecond);

} // namespace
