// The plain-record mapper against nlohmann-json on an island-sized record, in both directions, and its
// reading against RapidJSON's own SAX reader filling the same records by hand (the anchor: the mapper runs
// on that reader, so the gap between the two is what the mapping costs) and against that reader's parse
// alone (the floor under both). Goals for reading: at least 10 times nlohmann-json's speed, and within 2
// times the anchor's.
#include "engine/serial/JsonRecord.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
// As the mapper's reader does: SSE2 scanning, over a buffer with sixteen zero bytes after the text.
#if defined(__SSE2__) && !defined(RAPIDJSON_SSE2)
#define RAPIDJSON_SSE2
#endif
#include <rapidjson/reader.h>

#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The smallest record, nested by value wherever something has a position. ENGINE_FIELDS gives the
// mapper its field list, and the defaulted comparison lets a read be checked against the whole
// sample island. The records stay aggregates: SampleIsland fills the larger ones with brace lists
// in declaration order, so reordering fields would shift its values without an error wherever the
// types still fit.
struct Cell {
    int x = 0;
    int y = 0;
    bool operator==(const Cell&) const = default;
    ENGINE_FIELDS(Cell, x, y)
};
// Defines the to_json and from_json functions that nlohmann-json finds by the type's namespace, so
// this must stay in the same namespace as the record. A member absent from the JSON takes its
// value from a default-constructed record instead of throwing. The field names must match those in
// ENGINE_FIELDS, because NlohmannRead parses text the mapper wrote.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Cell, x, y)

struct Count {
    std::string id;
    int count = 0;
    bool operator==(const Count&) const = default;
    ENGINE_FIELDS(Count, id, count)
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Count, id, count)

struct Resource {
    std::string id;
    Cell position;
    int timeStampHarvest = 0;
    bool operator==(const Resource&) const = default;
    ENGINE_FIELDS(Resource, id, position, timeStampHarvest)
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Resource, id, position, timeStampHarvest)

struct Cloud {
    std::string id;
    Cell position;
    // Starts as true, so a cloud whose JSON lacks this member reads as active.
    bool active = true;
    bool operator==(const Cloud&) const = default;
    ENGINE_FIELDS(Cloud, id, position, active)
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Cloud, id, position, active)

struct Cooking {
    int currentEnergy = 0;
    int timeStampRefresh = 0;
    bool operator==(const Cooking&) const = default;
    ENGINE_FIELDS(Cooking, currentEnergy, timeStampRefresh)
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Cooking, currentEnergy, timeStampRefresh)

struct Building {
    std::string id;
    Cell position;
    // Starts at -1, which keeps a building whose level was absent apart from one read with level
    // 0.
    int level = -1;
    std::vector<int> upgradeCompleted;
    int timeStampCollect = 0;
    std::vector<Cooking> cookingStates;
    bool operator==(const Building&) const = default;
    ENGINE_FIELDS(Building, id, position, level, upgradeCompleted, timeStampCollect, cookingStates)
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Building, id, position, level, upgradeCompleted,
                                                timeStampCollect, cookingStates)

struct Loot {
    std::string id;
    std::vector<Count> items;
    Cell position;
    bool operator==(const Loot&) const = default;
    ENGINE_FIELDS(Loot, id, items, position)
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Loot, id, items, position)

struct Island {
    // A number here, while the ids of the nested records are strings. The hand-written reader
    // therefore stores this one in Integer and the others in String.
    int id = 0;
    std::vector<Building> buildingStates;
    std::vector<Resource> resourceStates;
    std::vector<Loot> loots;
    std::vector<Cloud> cloudStates;
    std::vector<std::string> questsCompleted;
    bool operator==(const Island&) const = default;
    ENGINE_FIELDS(Island, id, buildingStates, resourceStates, loots, cloudStates, questsCompleted)
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Island, id, buildingStates, resourceStates, loots,
                                                cloudStates, questsCompleted)

// The island read by hand with RapidJSON's SAX reader: a stack of what is open and the member whose value
// comes next, each value stored straight into its field. It parses as the mapper does (in place, in a
// buffer kept between reads, checking the text's encoding) but lets RapidJSON convert the numbers, and it
// knows no member it does not expect: what a careful hand-written reader of this one record would be.
class IslandSaxReader : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, IslandSaxReader> {
public:
    // RapidJSON's own check of the strings' encoding, as the mapper's reads make sure of it too; without it
    // (`checked` false) the row shows what the parse costs when nothing is checked.
    bool Read(std::string_view text, Island& island, bool checked = true) {
        // The caller may pass the same island again and again, as the timed loop does. The lists
        // grow by appending, so without this reset a second read would add another 1,200 clouds to
        // the first 1,200.
        island = Island{};
        island_ = &island;
        open_.clear();
        key_ = Member::None;
        // The in-situ parse writes decoded strings back over its input, so it works on a copy and
        // the caller's text stays intact for the next read. Assigning to the kept buffer reuses
        // its memory once it has grown to the size of the text.
        buffer_.assign(text.data(), text.size());
        // The zeros end the text for the stream and keep a sixteen-byte SSE2 load that starts near
        // the end inside the buffer.
        buffer_.append(16, '\0');
        rapidjson::Reader reader;
        rapidjson::InsituStringStream stream(buffer_.data());
        constexpr unsigned kFlags = rapidjson::kParseInsituFlag;
        // The flags are template arguments, so the choice is made once between two instantiations
        // and costs nothing per character. Just one branch runs, so the stream is consumed once.
        const rapidjson::ParseResult result =
            checked ? reader.Parse<kFlags | rapidjson::kParseValidateEncodingFlag>(stream, *this)
                    : reader.Parse<kFlags>(stream, *this);
        // False for malformed JSON and also when a handler method returned false, which makes
        // RapidJSON stop. The island then holds whatever was stored up to that point.
        return !result.IsError();
    }

    // The base handler sends the events not overridden here to this method: null, fractional
    // numbers and integers wider than 32 bits. Returning false ends the parse, since no field of
    // the island can take them.
    bool Default() { return false; }
    bool Bool(bool b) {
        if (Top() != Open::Cloud || key_ != Member::Active) return false;
        cloud_->active = b;
        return true;
    }
    // RapidJSON reports negative integers here and the others through Uint. A building position of
    // {5, -5} thus arrives as one call to each.
    bool Int(int v) { return Integer(v); }
    bool Uint(unsigned v) {
        // The range test comes first, so a value that does not fit an int never reaches Integer.
        // 1767225600 passes, being below 2147483647, while 2147483648 ends the parse.
        return v <= static_cast<unsigned>(std::numeric_limits<int>::max()) && Integer(static_cast<int>(v));
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        // The view points into buffer_, which the next Read overwrites, so each case copies the
        // characters into the record.
        const std::string_view value(text, length);
        switch (Top()) {
        case Open::Building:
            // The comma expression assigns and then yields true, and it runs only if the key
            // matched. A string under another member returns false and stops the parse with the
            // record's id untouched.
            return key_ == Member::Id && (building_->id.assign(value), true);
        case Open::Resource:
            return key_ == Member::Id && (resource_->id.assign(value), true);
        case Open::Loot:
            return key_ == Member::Id && (loot_->id.assign(value), true);
        case Open::Cloud:
            return key_ == Member::Id && (cloud_->id.assign(value), true);
        case Open::Count:
            return key_ == Member::Id && (count_->id.assign(value), true);
        case Open::Quests:
            // Array elements have no key of their own, so the open list alone decides where the
            // string goes.
            island_->questsCompleted.emplace_back(value);
            return true;
        default:
            return false;
        }
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        key_ = KeyOf(std::string_view(text, length));
        // An unknown name maps to None and stops the parse here, before its value is seen.
        return key_ != Member::None;
    }
    // Chooses the record to create from what is open. An object inside a list appends an element
    // and remembers its address, and an object directly inside a record can only be its position.
    bool StartObject() {
        switch (Top()) {
        case Open::Nothing:
            open_.push_back(Open::Island);
            return true;
        case Open::Buildings:
            // Appending may move the earlier buildings, but the pointer is replaced in the same
            // step and the earlier ones are finished. It stays valid while this building is open,
            // because the next append to this list comes after it has closed.
            building_ = &island_->buildingStates.emplace_back();
            open_.push_back(Open::Building);
            return true;
        case Open::Resources:
            resource_ = &island_->resourceStates.emplace_back();
            open_.push_back(Open::Resource);
            return true;
        case Open::Loots:
            loot_ = &island_->loots.emplace_back();
            open_.push_back(Open::Loot);
            return true;
        case Open::Clouds:
            cloud_ = &island_->cloudStates.emplace_back();
            open_.push_back(Open::Cloud);
            return true;
        case Open::Cookings:
            // Relies on building_ still being the open building. Growing its inner list does not
            // move the building itself.
            cooking_ = &building_->cookingStates.emplace_back();
            open_.push_back(Open::Cooking);
            return true;
        case Open::Items:
            count_ = &loot_->items.emplace_back();
            open_.push_back(Open::Count);
            return true;
        case Open::Building:
        case Open::Resource:
        case Open::Loot:
        case Open::Cloud: {
            if (key_ != Member::Position) return false;
            const Open owner = Top();
            // The owner stays on the stack below the cell, so once the cell closes, the following
            // keys belong to the owner again.
            cell_ = owner == Open::Building   ? &building_->position
                    : owner == Open::Resource ? &resource_->position
                    : owner == Open::Loot     ? &loot_->position
                                              : &cloud_->position;
            open_.push_back(Open::Cell);
            return true;
        }
        // Refuses an object straight inside the island, a cell, a cooking state or a count, and
        // inside the lists of quests and upgrades.
        default:
            return false;
        }
    }
    bool EndObject(rapidjson::SizeType) { return Close(); }
    bool StartArray() {
        // Nothing doubles as the answer for a refused array. It remains when the open item has no
        // list under the current key, which also covers an array at the root or directly inside
        // another array.
        Open list = Open::Nothing;
        switch (Top()) {
        case Open::Island:
            list = key_ == Member::BuildingStates    ? Open::Buildings
                   : key_ == Member::ResourceStates  ? Open::Resources
                   : key_ == Member::Loots           ? Open::Loots
                   : key_ == Member::CloudStates     ? Open::Clouds
                   : key_ == Member::QuestsCompleted ? Open::Quests
                                                     : Open::Nothing;
            break;
        case Open::Building:
            list = key_ == Member::UpgradeCompleted ? Open::Upgrades
                   : key_ == Member::CookingStates  ? Open::Cookings
                                                    : Open::Nothing;
            break;
        case Open::Loot:
            list = key_ == Member::Items ? Open::Items : Open::Nothing;
            break;
        default:
            break;
        }
        if (list == Open::Nothing) return false;
        // The list gets its own entry above its owner, so its elements see the list on top.
        // Reading a loot's second item, the stack is Island, Loots, Loot, Items, Count.
        open_.push_back(list);
        return true;
    }
    bool EndArray(rapidjson::SizeType) { return Close(); }

private:
    // What can be open: single records, and the lists that hold them or plain values. Nothing
    // stands for an empty stack and is not pushed.
    enum class Open {
        Nothing,
        Island,
        Building,
        Resource,
        Loot,
        Cloud,
        Cooking,
        Count,
        Cell,
        Buildings,
        Resources,
        Loots,
        Clouds,
        Quests,
        Upgrades,
        Cookings,
        Items
    };
    // The member names of all the records in one set, since a name such as "id" or "position"
    // means the same key wherever it occurs. Whether it fits the open record is decided when the
    // value arrives. None means both an unknown name and no key waiting.
    enum class Member {
        None,
        Id,
        X,
        Y,
        Count,
        Level,
        Active,
        Items,
        Position,
        Loots,
        CloudStates,
        CookingStates,
        CurrentEnergy,
        BuildingStates,
        ResourceStates,
        QuestsCompleted,
        TimeStampCollect,
        TimeStampHarvest,
        TimeStampRefresh,
        UpgradeCompleted
    };

    // By length, then by a letter that tells the names of that length apart: one comparison a key, as a
    // reader written for this record would do it.
    static Member KeyOf(std::string_view name) {
        // Compares the whole name, so the letter tests below merely pick the candidate. "limit"
        // has five letters and falls through to the comparison with "loots", which yields None.
        auto is = [name](std::string_view expected, Member key) {
            return name == expected ? key : Member::None;
        };
        switch (name.size()) {
        case 1:
            return name[0] == 'x' ? Member::X : name[0] == 'y' ? Member::Y : Member::None;
        case 2:
            return is("id", Member::Id);
        case 5:
            if (name[0] == 'c') return is("count", Member::Count);
            if (name[0] == 'i') return is("items", Member::Items);
            return name[1] == 'e' ? is("level", Member::Level) : is("loots", Member::Loots);
        case 6:
            return is("active", Member::Active);
        case 8:
            return is("position", Member::Position);
        case 11:
            return is("cloudStates", Member::CloudStates);
        case 13:
            return name[1] == 'o' ? is("cookingStates", Member::CookingStates)
                                  : is("currentEnergy", Member::CurrentEnergy);
        case 14:
            return name[0] == 'b' ? is("buildingStates", Member::BuildingStates)
                                  : is("resourceStates", Member::ResourceStates);
        case 15:
            return is("questsCompleted", Member::QuestsCompleted);
        case 16:
            if (name[0] == 'u') return is("upgradeCompleted", Member::UpgradeCompleted);
            // Index 9 exists because the length is 16. In "timeStampHarvest" it is 'H', the first
            // letter after the nine of the shared prefix.
            switch (name[9]) { // after "timeStamp"
            case 'C':
                return is("timeStampCollect", Member::TimeStampCollect);
            case 'H':
                return is("timeStampHarvest", Member::TimeStampHarvest);
            default:
                return is("timeStampRefresh", Member::TimeStampRefresh);
            }
        default:
            return Member::None;
        }
    }

    Open Top() const { return open_.empty() ? Open::Nothing : open_.back(); }
    // Needs no check for an empty stack: RapidJSON pairs each end with a start, and a start that
    // returned true pushed exactly one entry. Clearing the key is harmless to lists, whose
    // elements are placed by Top() alone.
    bool Close() {
        open_.pop_back();
        key_ = Member::None;
        return true;
    }
    // Stores a number by the open record and the waiting key, for Int and Uint alike. With a
    // Building open and the key "level", 3 goes into its level; the same key with a Resource open
    // returns false and ends the parse.
    bool Integer(int v) {
        switch (Top()) {
        case Open::Island:
            return key_ == Member::Id && (island_->id = v, true);
        case Open::Building:
            if (key_ == Member::Level) return building_->level = v, true;
            return key_ == Member::TimeStampCollect && (building_->timeStampCollect = v, true);
        case Open::Resource:
            return key_ == Member::TimeStampHarvest && (resource_->timeStampHarvest = v, true);
        case Open::Cooking:
            if (key_ == Member::CurrentEnergy) return cooking_->currentEnergy = v, true;
            return key_ == Member::TimeStampRefresh && (cooking_->timeStampRefresh = v, true);
        case Open::Count:
            return key_ == Member::Count && (count_->count = v, true);
        case Open::Cell:
            if (key_ == Member::X) return cell_->x = v, true;
            return key_ == Member::Y && (cell_->y = v, true);
        case Open::Upgrades:
            // Elements of the list come without a key, so each number is appended in the order of
            // the text.
            building_->upgradeCompleted.push_back(v);
            return true;
        default:
            return false;
        }
    }

    // These pointers own nothing. They refer to the caller's island and to elements inside it, and
    // each is set when its record opens, before a value can be stored through it.
    Island* island_ = nullptr;
    Building* building_ = nullptr;
    Resource* resource_ = nullptr;
    Loot* loot_ = nullptr;
    Cloud* cloud_ = nullptr;
    Cooking* cooking_ = nullptr;
    Count* count_ = nullptr;
    Cell* cell_ = nullptr;
    // The innermost open item is last. Read clears it but keeps its memory, so later reads need no
    // new allocation for the same depth.
    std::vector<Open> open_;
    Member key_ = Member::None;
    std::string buffer_;
};

// RapidJSON's parse of the text alone, as the mapper runs it (in place, numbers as their text, no check of
// the encoding, which the mapper does in its own quick pass), into a handler that keeps nothing: the least
// any reader on RapidJSON can take, what neither the mapper nor the hand-written reader can go below.
class ParseOnly : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, ParseOnly> {
public:
    bool Read(std::string_view text) {
        buffer_.assign(text.data(), text.size());
        buffer_.append(16, '\0');
        // Counts afresh for each read, so that the benchmark can compare one run's count with the
        // next.
        values_ = 0;
        rapidjson::Reader reader;
        rapidjson::InsituStringStream stream(buffer_.data());
        // Numbers arrive as their characters through RawNumber, which leaves the conversion to int
        // out of the measured time.
        constexpr unsigned kFlags = rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag;
        return !reader.Parse<kFlags>(stream, *this).IsError();
    }
    // Counts an event and lets the parse go on. Starts and ends of objects and arrays come here
    // through the base handler: {"x":1} counts 4, for the start, the key, the number and the end.
    bool Default() {
        ++values_;
        return true;
    }
    bool RawNumber(const char*, rapidjson::SizeType, bool) { return Default(); }
    // Keys are counted here too, because the base handler passes them on to String.
    bool String(const char*, rapidjson::SizeType, bool) { return Default(); }
    std::size_t Values() const { return values_; }

private:
    std::string buffer_;
    std::size_t values_ = 0;
};

// 5,000 entries nested in the island (and more inside them), about 500 KB of JSON: a well-played island.
const Island& SampleIsland() {
    // Built once, on the first call. The benchmarks call this before their timed loops, so
    // building the island is not measured.
    static const Island island = [] {
        Island s;
        s.id = 4;
        // The negative y makes the readers handle signed numbers. Entry 23, for example, is "b_3"
        // at {23, -23} with level 3.
        for (int i = 0; i < 600; ++i)
            s.buildingStates.push_back({"b_" + std::to_string(i % 20),
                                        {i, -i},
                                        i % 5,
                                        {0, 1, 2},
                                        1767225600 + i,
                                        {{i, 1767225600 + i}, {0, 0}}});
        // Quotient and remainder by 97 give each resource a cell of its own: entry 100 lies at {3,
        // 1}. The last stamp is 1767225600 + 2599 * 7 = 1767243793, which still fits an int.
        for (int i = 0; i < 2600; ++i)
            s.resourceStates.push_back(
                {"r_" + std::to_string(100 + i % 50), {i % 97, i / 97}, 1767225600 + i * 7});
        for (int i = 0; i < 600; ++i)
            s.loots.push_back({"r_010", {{"m_01", i}, {"t_03", 2}, {"ss_003", 150}}, {i, i}});
        // Every third cloud is inactive, so both values of the flag are written and read. The
        // count of 1,200 is repeated in the read benchmarks' checks and must change with it.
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
        // The string is created and destroyed within the iteration, so its allocation belongs to
        // the measured cost.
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
        // Writing takes two steps here, the record into a JSON value tree and the tree into text.
        // Both are timed, since the mapper's row also goes from record to text.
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
    // The full comparison runs once, outside the timing. Inside the loop a check of one list's
    // size is enough to notice a failed read without adding much to the time.
    if (engine::JsonRecord::FromJson<Island>(text) != SampleIsland()) {
        state.SkipWithError("the mapper does not read back the island it wrote");
        return;
    }
    for (auto _ : state) {
        auto island = engine::JsonRecord::FromJson<Island>(text);
        if (!island || island->cloudStates.size() != 1200) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(island);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(MapperRead)->Unit(benchmark::kMicrosecond);

void NlohmannRead(benchmark::State& state) {
    // Uses the mapper's text rather than nlohmann-json's own, so all the readers are timed on the
    // same bytes.
    const std::string text = engine::JsonRecord::ToJson(SampleIsland());
    for (auto _ : state) {
        // The time covers the value tree, the copying into the records and the release of both.
        Island island = nlohmann::json::parse(text).get<Island>();
        if (island.cloudStates.size() != 1200) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(island);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(NlohmannRead)->Unit(benchmark::kMicrosecond);

// Shared by the checked and unchecked rows. The reader outlives the loop, so its buffer and stack
// are reused, but Read replaces the island each time, so the records' allocations and the release
// of the previous ones are part of the time.
void HandWrittenRead(benchmark::State& state, bool checked) {
    const std::string text = engine::JsonRecord::ToJson(SampleIsland());
    IslandSaxReader reader;
    Island island;
    // The anchor must do the mapper's work: the same records from the same text.
    if (!reader.Read(text, island, checked) || island != SampleIsland()) {
        state.SkipWithError("the hand-written reader does not read the island the mapper wrote");
        return;
    }
    for (auto _ : state) {
        if (!reader.Read(text, island, checked) || island.cloudStates.size() != 1200)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(island);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void RapidJsonSaxRead(benchmark::State& state) {
    HandWrittenRead(state, true);
}
BENCHMARK(RapidJsonSaxRead)->Unit(benchmark::kMicrosecond);

void RapidJsonSaxReadUnchecked(benchmark::State& state) {
    HandWrittenRead(state, false);
}
BENCHMARK(RapidJsonSaxReadUnchecked)->Unit(benchmark::kMicrosecond);

void RapidJsonParseOnly(benchmark::State& state) {
    const std::string text = engine::JsonRecord::ToJson(SampleIsland());
    ParseOnly reader;
    if (!reader.Read(text)) {
        state.SkipWithError("RapidJSON does not parse the island the mapper wrote");
        return;
    }
    // Taken from the first, untimed parse. Later parses of the same text must give the same count.
    const std::size_t values = reader.Values(); // every event of the parse
    for (auto _ : state) {
        if (!reader.Read(text) || reader.Values() != values) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(reader.Values());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(RapidJsonParseOnly)->Unit(benchmark::kMicrosecond);

} // namespace
