// Writing and reading a well-played island record with the plain-record mapper, against nlohmann-json.
#include "data/records/saved/CountObject.h"
#include "data/records/saved/MapState.h"
#include "engine/serial/JsonRecord.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <tuple>
#include <type_traits>

namespace {

using Json = nlohmann::ordered_json; // the saved form keeps member order, so the comparison does too

// The same records through nlohmann-json, driven by the same member lists, so both sides do the same work.
template <class T> void ToNlohmann(Json& j, const T& value);

// Writes one entry of a record's member list under the key field.name. It and ToNlohmann call each
// other, so nested records and vectors are followed down to plain values.
template <class Record, class Field> void FieldToNlohmann(Json& j, const Record& record, const Field& field) {
    using Owner = typename Field::OwnerType;
    // The member pointer belongs to OwnerType, which may be a base of Record, so the record is
    // viewed as that type before the pointer is applied.
    const auto& member = static_cast<const Owner&>(record).*field.member;
    // Decided at compile time by the field's converter: a count of 150 is stored as the text
    // "150", not as a number.
    if constexpr (std::is_same_v<typename Field::ConverterType, game::CountText>) {
        j[field.name] = std::to_string(member);
    } else {
        ToNlohmann(j[field.name], member);
    }
}

// The type alone chooses the form: a record becomes an object, a vector an array, and anything
// else is assigned directly.
template <class T> void ToNlohmann(Json& j, const T& value) {
    if constexpr (engine::Record<T>) {
        // Set before the fields are visited, so a record with an empty member list still gives {}
        // and not null.
        j = Json::object();
        // The fold runs left to right, so keys are inserted in member-list order.
        std::apply([&](const auto&... field) { (FieldToNlohmann(j, value, field), ...); },
                   engine::recordFields<T>);
    } else if constexpr (engine::IsVector<T>::value) {
        j = Json::array();
        for (const auto& item : value) {
            Json element;
            ToNlohmann(element, item);
            j.push_back(std::move(element));
        }
    } else {
        j = value;
    }
}

// Declared ahead because FieldFromNlohmann calls it while its definition below calls
// FieldFromNlohmann.
template <class T> void FromNlohmann(const Json& j, T& value);

template <class Record, class Field>
void FieldFromNlohmann(const Json& j, Record& record, const Field& field) {
    auto it = j.find(field.name);
    // A missing or null key leaves the member as it was, so a freshly built record keeps its
    // default there.
    if (it == j.end() || it->is_null()) return;
    using Owner = typename Field::OwnerType;
    auto& member = static_cast<Owner&>(record).*field.member;
    if constexpr (std::is_same_v<typename Field::ConverterType, game::CountText>) {
        // Counts are accepted both as text, through ParseCount, and as plain numbers.
        member = it->is_string() ? game::CountObject::ParseCount(it->template get<std::string>())
                                 : it->template get<int>();
    } else {
        FromNlohmann(*it, member);
    }
}

template <class T> void FromNlohmann(const Json& j, T& value) {
    if constexpr (engine::Record<T>) {
        std::apply([&](const auto&... field) { (FieldFromNlohmann(j, value, field), ...); },
                   engine::recordFields<T>);
    } else if constexpr (engine::IsVector<T>::value) {
        // Elements the vector already holds are dropped, so reading replaces them instead of
        // appending.
        value.clear();
        value.reserve(j.size());
        for (const Json& element : j)
            FromNlohmann(element, value.emplace_back());
    } else {
        // A JSON value of a kind that does not convert to T throws here, and nothing in these
        // readers catches it.
        value = j.template get<T>();
    }
}

// 5,000 resource cells, 500 clouds and 200 buildings: a well-played island.
const game::MapState& SampleIsland() {
    // Built on the first call and then shared. The benchmarks call this before their timed loops,
    // so building the island is not measured.
    static const game::MapState island = [] {
        game::MapState map = game::MapState::CreateNew(3);
        for (int i = 0; i < 200; ++i) {
            // Buildings fill 40 columns by 5 rows with no cell used twice: i = 199 gives b_29 at
            // {39, 4}.
            game::BuildingState building("b_" + std::to_string(10 + i % 30), {i % 40, i / 40});
            building.level = 1 + i % 5;
            building.upgradeCompleted = {0, 1};
            building.timeStampCollect = 1767225600 + i;
            // One building in ten, 20 in all, carries a nested vector of two cooking states.
            if (i % 10 == 0) building.cookingStates = {{20, 1767225600}, {0, 0}};
            map.buildingStates.push_back(std::move(building));
        }
        for (int i = 0; i < 5000; ++i) {
            // Cells run from -50 to 49 across and -25 to 24 down, all distinct; i = 4999 lands on
            // {49, 24} with the id r_120.
            game::ResourceState resource({i % 100 - 50, i / 100 - 25});
            resource.id = "r_" + std::to_string(101 + i % 60);
            // Every third resource has a zero time, so short and ten-digit numbers are mixed in
            // the text.
            resource.timeStampHarvest = i % 3 == 0 ? 0 : 1767225600 + i * 7;
            map.resourceStates.push_back(std::move(resource));
        }
        for (int i = 0; i < 500; ++i)
            map.cloudStates.emplace_back("cloud_" + std::to_string(i % 12),
                                         game::Vector2IntSerializable(i % 25, i / 25), i % 4 != 0);
        for (int i = 0; i < 20; ++i)
            map.loots.emplace_back("r_010", std::vector<game::CountObject>{{"m_01", i}, {"ss_003", 150}},
                                   game::Vector2IntSerializable(i, -i));
        map.achievement.push_back({0, "r_101", 340});
        return map;
    }();
    return island;
}

void MapperWrite(benchmark::State& state) {
    const game::MapState& island = SampleIsland();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The string is made anew in each pass, so its allocation is part of the measured time.
        std::string text = engine::JsonRecord::ToJson(island);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(MapperWrite)->Unit(benchmark::kMicrosecond);

void NlohmannWrite(benchmark::State& state) {
    const game::MapState& island = SampleIsland();
    for (auto _ : state) {
        // Both building the tree and dumping it are timed, since the mapper also starts from the
        // record and ends with text.
        Json value;
        ToNlohmann(value, island);
        std::string text = value.dump();
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(NlohmannWrite)->Unit(benchmark::kMicrosecond);

void MapperRead(benchmark::State& state) {
    // The mapper writes the input for both read benchmarks, so they parse identical text.
    const std::string text = engine::JsonRecord::ToJson(SampleIsland());
    for (auto _ : state) {
        auto island = engine::JsonRecord::FromJson<game::MapState>(text);
        // The result is tested before its size is looked at, because a failed read holds no
        // island.
        if (!island || island->resourceStates.size() != 5000) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(island);
    }
}
BENCHMARK(MapperRead)->Unit(benchmark::kMicrosecond);

void NlohmannRead(benchmark::State& state) {
    const std::string text = engine::JsonRecord::ToJson(SampleIsland());
    {
        // Checked once, outside the timing: the record read through nlohmann-json is written back
        // by the mapper and must match the input text exactly, so a member lost or changed on the
        // way shows up as a difference.
        game::MapState check;
        FromNlohmann(Json::parse(text), check);
        if (engine::JsonRecord::ToJson(check) != text) {
            state.SkipWithError("the nlohmann path does not read the same record");
            return;
        }
    }
    for (auto _ : state) {
        // A new island for each pass, so no pass reuses vector storage grown by an earlier one.
        game::MapState island;
        FromNlohmann(Json::parse(text), island);
        if (island.resourceStates.size() != 5000) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(island);
    }
}
BENCHMARK(NlohmannRead)->Unit(benchmark::kMicrosecond);

} // namespace
