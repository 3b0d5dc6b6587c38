// The plain-record JSON mapper: saved form, reading rules and failures.
#include "engine/serial/JsonRecord.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <random>

namespace {

// Pins down how JsonRecord turns plain structs into JSON text and back. The structs list their
// members through ENGINE_FIELDS or a handwritten Fields(), and the tests write them with ToJson,
// read them with FromJson, Overwrite or the array functions, then compare values, text or error
// messages. Later tests cover number precision, UTF-8 and escapes, the matching of member names,
// and the limits on nesting, list length and element memory. Many failure checks look for a
// fragment of the message, so rewording the reader's errors affects them.
struct Cell {
    int x = 0;
    int y = 0;
    ENGINE_FIELDS(Cell, x, y)
};

// The gaps make the saved form visible: a Kind travels as its numeric value, so Tree is written as
// 7 and not as its position, 1.
enum class Kind { Stone = 0, Tree = 7, Special = 100 };

// A count kept as an int in memory and written as decimal text, as the saved item counts are.
struct CountText {
    static constexpr const char* expected = "a count";
    static void Write(engine::JsonWriter& w, const int& count) { w.String(std::to_string(count)); }
    static bool Read(const engine::JsonScalar& value, int& count, std::string& error) {
        // The JSON type is strict although the content is not: an unquoted 5 fails the whole read
        // with this error, while quoted text that is no number is accepted below.
        if (value.kind != engine::JsonScalar::Kind::String) {
            error = "count must be text";
            return false;
        }
        auto [end, ec] = std::from_chars(value.text.data(), value.text.data() + value.text.size(), count);
        // Unusable text becomes 1 instead of failing the read. Both conditions are needed: for
        // "12x" from_chars stores 12 and reports no error, and only the end pointer shows that the
        // x was left over. Empty text and values outside int are caught by the error code.
        if (ec != std::errc() || end != value.text.data() + value.text.size()) count = 1;
        return true;
    }
};

struct Count {
    std::string id;
    int count = 0;
    // Spelled out instead of using ENGINE_FIELDS, so that count can carry its CountText converter
    // as the third argument of Field.
    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("id", &Count::id),
                               engine::Field("count", &Count::count, CountText{}));
    }
};

struct Building {
    std::string id;
    Cell position;
    int level = -1;
    std::vector<int> upgradeCompleted;
    Kind kind = Kind::Stone;
    bool isFlip = false;
    ENGINE_FIELDS(Building, id, position, level, upgradeCompleted, kind, isFlip)
};

struct Island {
    int id = 0;
    std::vector<Building> buildingStates;
    // The starting element lets tests tell a member missing from the text, which leaves the 70 in
    // place, from an empty list in the text, which removes it.
    std::vector<Count> inventory{{"ss_000", 70}};
    std::vector<std::string> tutorials;
    float speed = 1.5f;
    double ratio = 0;
    std::int64_t ticks = 0;
    // An absent optional is written as the zero form of its type, so absence does not survive a
    // round trip: a missing anchor is written as a cell at 0,0 and read back as a present one.
    std::optional<Cell> anchor;
    std::optional<std::string> note;
    std::optional<std::vector<int>> marks;
    ENGINE_FIELDS(Island, id, buildingStates, inventory, tutorials, speed, ratio, ticks, anchor, note, marks)
};

struct Base {
    int a = 1;
    ENGINE_FIELDS(Base, a)
};
struct Derived : Base {
    int b = 2;
    // The members of Base come first, so a default Derived is written as a, then b.
    ENGINE_FIELDS_EXTEND(Derived, Base, b)
};

using engine::JsonRecord;

TEST(JsonRecord, WritesCompactJsonInDeclaredOrderWithZeroFormsForMissingValues) {
    Island island;
    // The comparison is on the whole text, so adding, renaming or reordering a field of Island
    // changes this expectation.
    EXPECT_EQ(JsonRecord::ToJson(island),
              R"({"id":0,"buildingStates":[],"inventory":[{"id":"ss_000","count":"70"}],"tutorials":[],)"
              R"("speed":1.5,"ratio":0,"ticks":0,"anchor":{"x":0,"y":0},"note":"","marks":[]})");
    Building building;
    building.id = "b_02";
    building.kind = Kind::Tree;
    EXPECT_EQ(
        JsonRecord::ToJson(building),
        R"({"id":"b_02","position":{"x":0,"y":0},"level":-1,"upgradeCompleted":[],"kind":7,"isFlip":false})");
    EXPECT_EQ(JsonRecord::ToJson(Derived{}), R"({"a":1,"b":2})");
}

TEST(JsonRecord, RoundTripKeepsNestedRecordsListsAndEveryKindOfText) {
    Island island;
    island.id = 3;
    island.ticks = 639028512000000000LL;
    island.ratio = 0.1;
    island.speed = 0.1f;
    island.note = std::string("note");
    island.anchor = Cell{-4, 9};
    // Present but empty. It is written as [], the same text an absent list gives.
    island.marks = std::vector<int>{};
    // Mixes plain ASCII, characters of two, three and four UTF-8 bytes, characters that JSON must
    // escape, and an empty string.
    island.tutorials = {"tt1_1_2", "Café crème", "漢字かな", "🏝️ island", "quote\" back\\ tab\t nl\n",
                        ""};
    for (int i = 0; i < 3; ++i) {
        Building b;
        b.id = "b_" + std::to_string(i);
        b.position = {i, -i};
        b.level = i;
        b.upgradeCompleted = {i, i + 1};
        b.kind = Kind::Special;
        b.isFlip = i % 2 == 1;
        island.buildingStates.push_back(b);
    }
    // Counts go through CountText, so the negative value and the largest int must both survive as
    // decimal text.
    island.inventory = {{"ss_000", -5}, {"m_01", 2147483647}};

    std::string text = JsonRecord::ToJson(island);
    std::string error;
    auto back = JsonRecord::FromJson<Island>(text, &error);
    ASSERT_TRUE(back) << error;
    // Equal texts alone would not show a value the writer had already altered, because both
    // writings would carry the same error. The checks below therefore compare with the original
    // island.
    EXPECT_EQ(JsonRecord::ToJson(*back), text);
    EXPECT_EQ(back->tutorials, island.tutorials);
    EXPECT_EQ(back->speed, 0.1f);
    EXPECT_EQ(back->ratio, 0.1);
    EXPECT_EQ(back->ticks, island.ticks);
    EXPECT_EQ(back->inventory[0].count, -5);
    EXPECT_EQ(back->buildingStates[2].kind, Kind::Special);
    // Widened to double before writing, 0.1f would come out as 0.10000000149011612.
    EXPECT_NE(text.find(R"("speed":0.1,)"), std::string::npos) << "floats are written in their shortest form";
}

TEST(JsonRecord, ReadsByNameKeepsDefaultsIgnoresUnknownMembersAndReplacesLists) {
    // The members are out of declared order, and a nested unknown value stands before id, so the
    // reader has to step over the whole of it to find the 4.
    const char* text = R"({ "tutorials" : ["a"], "unknown": {"deep": [1, {"x": [2]}]}, "id": 4,
                           "extra": null, "inventory": [], "speed": 2 })";
    auto island = JsonRecord::FromJson<Island>(text);
    ASSERT_TRUE(island);
    EXPECT_EQ(island->id, 4);
    EXPECT_EQ(island->tutorials, std::vector<std::string>{"a"});
    EXPECT_TRUE(island->inventory.empty()) << "a list in the text replaces the constructor's list";
    EXPECT_EQ(island->speed, 2.0f);
    EXPECT_FALSE(island->anchor);

    auto fresh = JsonRecord::FromJson<Island>("{}");
    ASSERT_TRUE(fresh);
    ASSERT_EQ(fresh->inventory.size(), 1u);
    EXPECT_EQ(fresh->inventory[0].count, 70);

    // A member that is null keeps its value; an optional one becomes absent.
    Island filled;
    // Set beforehand, so that the null in the text has something to clear.
    filled.note = "x";
    // The anchor starts out absent: the object in the text creates a Cell, and the y it names is
    // set to 2.
    ASSERT_TRUE(JsonRecord::Overwrite(R"({"id":null,"note":null,"anchor":{"y":2}})", filled));
    EXPECT_EQ(filled.id, 0);
    EXPECT_FALSE(filled.note);
    ASSERT_TRUE(filled.anchor);
    EXPECT_EQ(filled.anchor->y, 2);
}

TEST(JsonRecord, ReadsEscapesAndRawUtf8Alike) {
    // The raw literal leaves the escapes for the reader to decode. The last two are a surrogate
    // pair for one character: (0xD83C - 0xD800) * 0x400 + (0xDD - 0x00 + 0x300) + 0x10000 gives
    // U+1F3DD.
    auto escaped = JsonRecord::FromJson<Building>(R"({"id":"caf\u00e9 \u6f22 \ud83c\udfdd"})");
    auto raw = JsonRecord::FromJson<Building>("{\"id\":\"café 漢 🏝\"}");
    ASSERT_TRUE(escaped);
    ASSERT_TRUE(raw);
    EXPECT_EQ(escaped->id, raw->id);
    EXPECT_EQ(raw->id, "café 漢 🏝");
}

// Text that is not UTF-8 fails the read wherever the fault lies in a string, also past runs of plain
// ASCII; text that is reads back whole, however long its strings and wherever their escapes fall.
TEST(JsonRecord, RefusesEveryMalformedUtf8FormAndReadsLongStringsWhole) {
    // Forty characters fill more than two sixteen-byte blocks, so a fault placed after them is met
    // well past the start of the string.
    const std::string plain(40, 'a');
    // Overlong, an encoded surrogate, past U+10FFFF, a lone continuation, cut short, past U+10FFFF by its
    // second byte, overlong by its second byte.
    const std::string bytes[] = {"\xc0\x80", "\xed\xa0\x80",     "\xf5\x80\x80\x80", "\x80",
                                 "\xe2\x82", "\xf4\x90\x80\x80", "\xe0\x9f\xbf"};
    for (const std::string& fault : bytes) {
        for (const std::string& before : {std::string(), plain}) {
            std::string error;
            const std::string text = "{\"tutorials\":[\"" + before + fault + "\"]}";
            EXPECT_FALSE(JsonRecord::FromJson<Island>(text, &error)) << text;
            EXPECT_NE(error.find("encoding"), std::string::npos) << text << " -> " << error;
        }
    }
    for (std::size_t length = 0; length <= 40; ++length) {
        // Seven shares no factor with sixteen, so the insertion point drifts across block offsets
        // instead of returning to the same one.
        for (std::size_t at = 0; at <= length; at += 7) {
            std::string expected(length, 'x');
            // The quote and the backslash have to be escaped by the writer, so the reader meets
            // escapes at this position with plain runs of varying length around them.
            expected.insert(at, "\"\\\u00e9");
            Island island;
            island.tutorials = {expected, std::string(length, 'y') + "\xe6\xbc\xa2"};
            auto read = JsonRecord::FromJson<Island>(JsonRecord::ToJson(island));
            ASSERT_TRUE(read) << length << " " << at;
            EXPECT_EQ(read->tutorials, island.tutorials) << length << " " << at;
        }
    }
}

TEST(JsonRecord, ReadsFloatMembersInSinglePrecision) {
    auto island =
        JsonRecord::FromJson<Island>(R"({"speed":0.30000001192092896,"ratio":0.30000001192092896})");
    ASSERT_TRUE(island);
    // 0.30000001192092896 is the value of 0.3f written with double precision. The float member
    // gets exactly 0.3f back, while the double keeps the difference from 0.3.
    EXPECT_EQ(island->speed, 0.3f);
    EXPECT_NE(island->ratio, 0.3);
}

TEST(JsonRecord, RefusesTextThatIsNotJsonOfTheRecord) {
    struct Case {
        const char* text;
        const char* errorContains;
    };
    // The fragments include the path to the faulty member where there is one. Indexes count from
    // zero, so buildingStates[1].level is the level of the second building; 2147483648 is one more
    // than an int holds.
    const Case cases[] = {
        {"", "empty"},
        {"[1,2]", "expected an object, got an array"},
        {"\"text\"", "expected an object, got a string"},
        {"null", "expected an object, got null"},
        {" null\n", "expected an object, got null"},
        {R"({"id":"x"})", "id: expected an integer, got a string"},
        {R"({"id":2147483648})", "id: number 2147483648 is not an integer in range"},
        {R"({"id":1.5})", "not an integer"},
        {R"({"buildingStates":[{"level":1},{"level":true}]})",
         "buildingStates[1].level: expected an integer"},
        {R"({"buildingStates":{}})", "buildingStates: expected an array, got an object"},
        {R"({"inventory":[{"count":5}]})", "inventory[0].count: count must be text"},
        {R"({"id":1} trailing)", "root"},
        {R"({"id":1)", "Missing"},
        {"{\"tutorials\":[\"\xff\"]}", "encoding"},
    };
    for (const Case& c : cases) {
        std::string error;
        Island island;
        EXPECT_FALSE(JsonRecord::Overwrite(c.text, island, &error)) << c.text;
        EXPECT_NE(error.find(c.errorContains), std::string::npos) << c.text << " -> " << error;
    }
    // The JSON is eight characters long, and the explicit length of 9 takes in the zero byte after
    // it. Without the length the string would end before that byte and the read would succeed.
    std::string withZero("{\"id\":1}\0", 9);
    EXPECT_FALSE(JsonRecord::FromJson<Island>(withZero));
}

TEST(JsonRecord, RefusesNestingBeyondTheLimitWithoutRecursing) {
    // The brackets belong to an unknown member, so the limit has to hold for skipped values too.
    // One call per bracket would need a stack 100000 frames deep.
    std::string deep = R"({"unknown":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    std::string error;
    EXPECT_FALSE(JsonRecord::FromJson<Island>(deep, &error));
    EXPECT_NE(error.find("nesting"), std::string::npos) << error;
    // A hundred levels are still accepted, and the id behind them shows that reading resumes at
    // the right place after the skipped value.
    std::string fine = R"({"unknown":)" + std::string(100, '[') + std::string(100, ']') + R"(,"id":9})";
    auto island = JsonRecord::FromJson<Island>(fine);
    ASSERT_TRUE(island);
    EXPECT_EQ(island->id, 9);
}

TEST(JsonRecord, ArraysTravelInsideTheItemsWrapper) {
    auto cells = JsonRecord::ArrayFromJson<Cell>(R"([{"x":1,"y":2},{"y":5}])");
    ASSERT_TRUE(cells);
    ASSERT_EQ(cells->size(), 2u);
    // The second element names no x and keeps the default of Cell.
    EXPECT_EQ((*cells)[1].x, 0);
    EXPECT_EQ((*cells)[1].y, 5);

    auto empty = JsonRecord::ArrayFromJson<Cell>("[]");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());

    std::string error;
    EXPECT_FALSE(JsonRecord::ArrayFromJson<Cell>(R"({"x":1})", &error));
    // The path starts with Items although the text has no such member, because the given text is
    // read as the value of the wrapper's list.
    EXPECT_NE(error.find("Items: expected an array"), std::string::npos) << error;
    // As the wrapper's member, null would keep the list empty; as the whole text it is no list.
    for (const char* null : {"null", " null ", "\tnull\r\n"}) {
        EXPECT_FALSE(JsonRecord::ArrayFromJson<Cell>(null, &error)) << null;
        EXPECT_EQ(error, "expected an array, got null");
    }
    EXPECT_FALSE(JsonRecord::FromJson<std::vector<int>>("null"));
    EXPECT_FALSE(JsonRecord::FromJson<std::string>("null"));
    EXPECT_TRUE(JsonRecord::ArrayFromJson<Cell>(R"([null,{"x":1}])")) << "null elements are still elements";
    EXPECT_FALSE(JsonRecord::ArrayFromJson<Cell>("nullx"));

    // The array functions do not mirror each other: ArrayToJson writes the object with its Items
    // member, which ItemsFromJson reads, while ArrayFromJson takes the bare array.
    std::string written = JsonRecord::ArrayToJson(std::vector<Cell>{{1, 2}});
    EXPECT_EQ(written, R"({"Items":[{"x":1,"y":2}]})");
    auto again = JsonRecord::ItemsFromJson<Cell>(written);
    ASSERT_TRUE(again);
    EXPECT_EQ((*again)[0].y, 2);
}

TEST(JsonRecord, NumbersReadAsTextOnlyWhereTheReadAllowsIt) {
    struct Profile {
        std::string id;
        std::optional<std::string> name;
        std::vector<std::string> tags;
        ENGINE_FIELDS(Profile, id, name, tags)
    };
    // The strict read already stops at id. The lenient one gets as far as the true at index 4 of
    // tags, which shows that the option admits numbers and not other types.
    const std::string text = R"({"id":1234,"name":-7,"tags":["a",18446744073709551615,1.5,2e21,true]})";
    std::string error;
    EXPECT_FALSE(JsonRecord::FromJson<Profile>(text, &error)) << "strict by default";
    EXPECT_NE(error.find("id: expected a string, got a number"), std::string::npos) << error;

    const engine::JsonReadOptions lenient{.numbersAsText = true, .refuseStandIns = false};
    EXPECT_FALSE(JsonRecord::FromJson<Profile>(text, &error, lenient)) << "a boolean is no text";
    EXPECT_NE(error.find("tags[4]: expected a string, got a boolean"), std::string::npos) << error;

    const auto profile = JsonRecord::FromJson<Profile>(
        R"({"id":1234,"name":-7,"tags":["a",18446744073709551615,1.5,2e21]})", &error, lenient);
    ASSERT_TRUE(profile) << error;
    EXPECT_EQ(profile->id, "1234");
    EXPECT_EQ(profile->name, "-7");
    // Numbers converted and printed again could change their spelling, for instance 2e21 to 2e+21,
    // so the text has to be taken from the source.
    EXPECT_EQ(profile->tags, (std::vector<std::string>{"a", "18446744073709551615", "1.5", "2e21"}))
        << "each number as written";
}

TEST(JsonRecord, EveryNumberTextReadsExactlyOrFailsCleanly) {
    struct Numbers {
        // Starting at 7 separates the outcomes: a 0 shows that the member was read, and a 7 shows
        // that its neighbours were left alone.
        int i = 7;
        std::uint64_t u = 7;
        float f = 7;
        double d = 7;
        ENGINE_FIELDS(Numbers, i, u, f, d)
    };
    const std::string zeros23(23, '0'), zeros400(400, '0'), zeros100k(100000, '0');
    struct Case {
        std::string number;
        bool reads; // into every member, as 0
    };
    // Zeros with a long fraction or a large exponent once crashed the reader or read as 1e31 and 1e-192.
    const Case cases[] = {
        {"0." + zeros23, true},
        {"0." + zeros400, true},
        {"0." + zeros100k, true},
        {"-0." + zeros400, true},
        {"0e300", true},
        {"-0e307", true},
        {"0." + zeros23 + "e-300", true},
        {"0.0e400", false},
        {"1e400", false},
        {"1e-400", false},
        {"1e99999", false},
        {"-1e-99999", false},
    };
    // Acceptance depends on how the number is written and not just on its value: 0e300 reads as 0,
    // but 0.0e400 is refused although it is zero as well. The outcome must be the same for integer
    // and floating members.
    for (const Case& c : cases) {
        for (const char* member : {"i", "u", "f", "d"}) {
            const std::string text = std::string("{\"") + member + "\":" + c.number + "}";
            std::string error;
            const auto read = JsonRecord::FromJson<Numbers>(text, &error);
            EXPECT_EQ(read.has_value(), c.reads)
                << member << " <- " << c.number.substr(0, 30) << ": " << error;
            if (!read) continue;
            const std::string m = member;
            EXPECT_EQ(read->i, m == "i" ? 0 : 7) << c.number.substr(0, 30);
            EXPECT_EQ(read->u, m == "u" ? 0u : 7u) << c.number.substr(0, 30);
            // A negative zero compares equal to 0.0f, so the sign is not checked here; the next
            // test compares bits.
            EXPECT_EQ(read->f, m == "f" ? 0.0f : 7.0f) << c.number.substr(0, 30);
            EXPECT_EQ(read->d, m == "d" ? 0.0 : 7.0) << c.number.substr(0, 30);
        }
    }
    // Exact where the value has a form: integers to their last digit, a float rounded once from the text.
    const auto exact = JsonRecord::FromJson<Numbers>(
        R"({"i":-2147483648,"u":18446744073709551615,"f":0.30000001192092896,"d":1e-300})");
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->i, INT32_MIN);
    EXPECT_EQ(exact->u, UINT64_MAX);
    EXPECT_EQ(exact->f, 0.3f);
    EXPECT_EQ(exact->d, 1e-300);
    // A point or an exponent does not rule out an integer member as long as the value is whole:
    // 1.2e1 is 12. A negative zero fits even the unsigned member.
    for (const char* whole : {R"({"i":12.0})", R"({"i":1.2e1})", R"({"i":-0})", R"({"u":-0.0})"})
        EXPECT_TRUE(JsonRecord::FromJson<Numbers>(whole)) << whole;
    // 1e10 is whole but too large for an int, and 18446744073709551616 is one past the largest
    // 64-bit unsigned value.
    for (const char* notWhole : {R"({"i":12.5})", R"({"i":2147483648})", R"({"u":-1})",
                                 R"({"u":18446744073709551616})", R"({"i":1e10})"})
        EXPECT_FALSE(JsonRecord::FromJson<Numbers>(notWhole)) << notWhole;
}

// Every number read gives the value std::from_chars gives for its text, to the bit: plainly written
// numbers are taken from the digits the reader met, the others from the text, and the two must agree.
TEST(JsonRecord, PlainAndOtherNumberFormsReadBitForBitAsTheirText) {
    struct Numbers {
        std::int32_t i = 7;
        std::int64_t l = 7;
        std::uint32_t u = 7;
        float f = 7;
        double d = 7;
        ENGINE_FIELDS(Numbers, i, l, u, f, d)
    };
    // Many of these sit on a boundary. 16777217 is 2^24 + 1 and 9007199254740993 is 2^53 + 1, the
    // first whole numbers that a float and a double cannot hold, so both need rounding. 3.5e38 is
    // too large for a float but an ordinary double, so the same text must fail for f and read for
    // d.
    std::vector<std::string> texts = {
        "0",
        "-0",
        "0.0",
        "-0.0",
        "1",
        "-1",
        "2147483647",
        "2147483648",
        "-2147483648",
        "-2147483649",
        "4294967295",
        "4294967296",
        "999999999999999999",
        "-999999999999999999",
        "1000000000000000000",
        "9223372036854775807",
        "-9223372036854775808",
        "9223372036854775808",
        "16777216",
        "16777217",
        "16777217.5",
        "9007199254740993",
        "9007199254740993.0",
        "900719925474099.3",
        "0.1",
        "0.3",
        "-0.7",
        "0.30000001192092896",
        "1234567.891",
        "3.14159265358979",
        "0.000000000000000001",
        "12.5",
        "1e3",
        "1.5E-7",
        "123456789012345678.9",
        "0.1234567890123456789",
        "3.4028235e38",
        "3.5e38",
        "1e-46",
    };
    // Decimals of every length the plain form covers, and one beyond it, from a fixed seed.
    std::mt19937_64 random(12345);
    for (int n = 0; n < 4000; ++n) {
        const int whole = static_cast<int>(random() % 12), fraction = static_cast<int>(random() % 12);
        std::string text = random() % 3 == 0 ? "-" : "";
        // The first digit is 1 to 9 because JSON allows no leading zeros. It is written even when
        // whole is 0, so whole values of 0 and 1 both give one digit, and the longest text has 11
        // digits on either side of the point.
        text += std::to_string(1 + random() % 9);
        for (int k = 1; k < whole; ++k)
            text += static_cast<char>('0' + random() % 10);
        // JSON requires a digit after the point, so the point is left out when no fraction
        // follows.
        if (fraction > 0) text += '.';
        for (int k = 0; k < fraction; ++k)
            text += static_cast<char>('0' + random() % 10);
        texts.push_back(text);
    }
    // The second argument picks the type through its own type; its value is just the place
    // from_chars writes to. An empty result means that the reader must refuse the text for that
    // type.
    auto expected = [](const std::string& text, auto value) -> std::optional<decltype(value)> {
        const char* end = text.data() + text.size();
        std::from_chars_result r;
        if constexpr (std::is_floating_point_v<decltype(value)>)
            r = std::from_chars(text.data(), end, value, std::chars_format::general);
        else
            r = std::from_chars(text.data(), end, value);
        // A partial parse counts as a failure too, since from_chars reports success when it stops
        // early at a character it cannot use.
        if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
        if constexpr (std::is_floating_point_v<decltype(value)>) {
            if (!std::isfinite(value)) return std::nullopt;
        }
        return value;
    };
    // The pointer to member lets one lambda serve all five fields, with want as an optional of the
    // matching type.
    auto check = [&](const std::string& text, const char* member, auto want, auto Numbers::*field) {
        const auto read = JsonRecord::FromJson<Numbers>(std::string("{\"") + member + "\":" + text + "}");
        if (!want) {
            EXPECT_FALSE(read) << member << " <- " << text;
            return;
        }
        // Inside the lambda a failed ASSERT returns from this one check, and the loop goes on with
        // the next text.
        ASSERT_TRUE(read) << member << " <- " << text;
        const auto got = (*read).*field;
        // Floating values compare by their bits: -0 and 0 differ, as two roundings would.
        auto bits = [](auto v) {
            if constexpr (std::is_same_v<decltype(v), float>)
                return std::bit_cast<std::uint32_t>(v);
            else if constexpr (std::is_same_v<decltype(v), double>)
                return std::bit_cast<std::uint64_t>(v);
            else
                return v;
        };
        EXPECT_EQ(bits(got), bits(*want)) << member << " <- " << text;
    };
    for (const std::string& text : texts) {
        check(text, "f", expected(text, 0.0f), &Numbers::f);
        check(text, "d", expected(text, 0.0), &Numbers::d);
        // Integers written with a point or an exponent read as their whole value (see above).
        if (text.find_first_of(".eE") != std::string::npos) continue;
        // from_chars accepts no minus sign for unsigned types, so it would call -0 unreadable for
        // u, while the reader takes it as 0. The signed types give 0 either way.
        const bool negativeZero = text == "-0";
        check(text, "i", negativeZero ? std::optional<std::int32_t>(0) : expected(text, std::int32_t{}),
              &Numbers::i);
        check(text, "l", negativeZero ? std::optional<std::int64_t>(0) : expected(text, std::int64_t{}),
              &Numbers::l);
        check(text, "u", negativeZero ? std::optional<std::uint32_t>(0) : expected(text, std::uint32_t{}),
              &Numbers::u);
    }
}

TEST(JsonRecord, AnUnpairedSurrogateEscapeReadsAsTheReplacementCharacter) {
    // Read, write, read gives the same text, and the text is UTF-8 throughout.
    auto lone = JsonRecord::FromJson<Building>(R"({"id":"ads\udd7a_data"})");
    ASSERT_TRUE(lone);
    // The three bytes are U+FFFD in UTF-8. The characters on both sides of the escape stay as they
    // were.
    EXPECT_EQ(lone->id, "ads\xEF\xBF\xBD_data");
    auto again = JsonRecord::FromJson<Building>(JsonRecord::ToJson(*lone));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->id, lone->id);
    // Two low halves in a row give one replacement character each, and the proper pair after them
    // still joins into a single character.
    auto pairs = JsonRecord::FromJson<Building>(R"({"id":"\udc00\udfff\ud83c\udfdd"})");
    ASSERT_TRUE(pairs);
    EXPECT_EQ(pairs->id, "\xEF\xBF\xBD\xEF\xBF\xBD🏝");
    std::string error;
    EXPECT_FALSE(JsonRecord::FromJson<Building>(R"({"id":"\ud800x"})", &error))
        << "a lone high one is refused";
    EXPECT_NE(error.find("surrogate"), std::string::npos) << error;
}

struct Tiny {
    int x = 0;
    ENGINE_FIELDS(Tiny, x)
};

} // namespace

// Stands outside the unnamed namespace because a specialization named with engine:: has to be
// declared in a namespace that encloses engine. It also has to come before the first use of a list
// of Tiny, or the default limit would already be in place.
template <> struct engine::ListLimit<Tiny> { static constexpr std::size_t value = 3; };

namespace {

TEST(JsonRecord, AListLongerThanItsKindHoldsFailsTheRead) {
    EXPECT_TRUE(JsonRecord::ArrayFromJson<Tiny>("[{},{},{}]"));
    std::string error;
    EXPECT_FALSE(JsonRecord::ArrayFromJson<Tiny>("[{},{},{},{}]", &error));
    // The index counts from zero, so Items[3] is the fourth element, the first one over the limit.
    EXPECT_EQ(error, "Items[3]: more than 3 elements, the most this list holds");
    // By default a list may take 16 MiB of its elements, and at least 1024.
    static_assert(engine::ListLimit<Cell>::value == (std::size_t{16} << 20) / sizeof(Cell));
    // An element of 1 MiB would allow just 16 by division, so the lower bound of 1024 applies.
    static_assert(engine::ListLimit<std::array<char, 1 << 20>>::value == 1024);
}

// 64 KiB in memory for the two bytes "{}": its list's own cap (1024) would allow 64 MiB.
struct Wide {
    std::array<char, 65536> bytes{};
    int x = 0;
    ENGINE_FIELDS(Wide, x)
};

// Builds an array of count empty objects. Two hundred of them take 601 bytes: 200 pairs of braces,
// 199 commas and the two brackets.
std::string EmptyRecords(std::size_t count) {
    std::string text = "[";
    for (std::size_t i = 0; i < count; ++i)
        text += i == 0 ? "{}" : ",{}";
    return text + "]";
}

TEST(JsonRecord, TheListsOfOneReadSpendOnlyABudgetSetByTheTextsSize) {
    static_assert(engine::ListLimit<Wide>::value == 1024);
    // 16 MiB whatever the size of the text: 200 elements of 64 KiB read, 300 do not.
    EXPECT_TRUE(JsonRecord::ArrayFromJson<Wide>(EmptyRecords(200)));
    std::string error;
    // Three hundred is well below the list's own cap of 1024, so the refusal has to come from the
    // budget: 300 * 64 KiB is 18.75 MiB, against 12.5 MiB for the 200 that pass.
    EXPECT_FALSE(JsonRecord::ArrayFromJson<Wide>(EmptyRecords(300), &error));
    EXPECT_NE(error.find("more elements than a text of this size can need"), std::string::npos) << error;
    // Past 16 MiB, 32 bytes per byte of text: a list of small records is never near it.
    EXPECT_EQ(engine::ElementBudget::For(1 << 20), std::size_t{32} << 20);
    EXPECT_EQ(JsonRecord::ArrayFromJson<Tiny>("[" + std::string(500000, ' ') + "{},{}]")->size(), 2u);
}

// Names that share their first eight bytes, or one that is another's start, of every length the name
// comparison treats apart (under 8, 8, 9 to 16, over 16), in any order and next to unknown ones.
struct Names {
    int a = 0;
    // This name is exactly 8 characters long and the next has 9. The Collect and Harvest names
    // have 16 each, and the last two 20 and 21, so the fields fall on both sides of the length
    // boundaries.
    int timeStam = 0;
    int timeStamp = 0;
    int timeStampCollect = 0;
    int timeStampHarvest = 0;
    int timeStampHarvestNext = 0;
    int timeStampHarvestLater = 0;
    ENGINE_FIELDS(Names, a, timeStam, timeStamp, timeStampCollect, timeStampHarvest, timeStampHarvestNext,
                  timeStampHarvestLater)
};

TEST(JsonRecord, MembersAreToldApartByTheirWholeName) {
    // Near misses such as timeStampHarvestNexu carry -1 and follow the name they resemble, so a
    // false match would replace the 6 with -1.
    const auto names = JsonRecord::FromJson<Names>(
        R"({"timeStampHarvestLater":7,"timeStampHarvestNext":6,"timeStampHarvestNexu":-1,"timeStampHarvest":5,)"
        R"("timeStampHarvesu":-1,"timeStampCollect":4,"timeStampCollec":-1,"timeStamp":3,"timeStamq":-1,)"
        R"("timeStam":2,"timeSta":-1,"b":-1,"aa":-1,"":-1,"a":1,"timeStampHarvestLaterX":-1})");
    ASSERT_TRUE(names);
    EXPECT_EQ(names->a, 1);
    EXPECT_EQ(names->timeStam, 2);
    EXPECT_EQ(names->timeStamp, 3);
    EXPECT_EQ(names->timeStampCollect, 4);
    EXPECT_EQ(names->timeStampHarvest, 5);
    EXPECT_EQ(names->timeStampHarvestNext, 6);
    EXPECT_EQ(names->timeStampHarvestLater, 7);
    // A name at the very end of the text, and names that differ only past their first eight bytes.
    for (const char* text : {R"({"timeStampHarvest":1})", R"({"timeStampHarvesX":1})", R"({"a":1})"}) {
        const auto read = JsonRecord::FromJson<Names>(text);
        ASSERT_TRUE(read) << text;
        // The texts set one of these two members or neither, so the sum is 1 when a known name was
        // matched and 0 for the name ending in X.
        EXPECT_EQ(read->timeStampHarvest + read->a, std::string(text).find('X') == std::string::npos ? 1 : 0)
            << text;
    }
}

// The text is looked over sixteen bytes at a time and its end byte by byte: what it holds counts wherever
// it lies.
TEST(JsonRecord, AZeroByteAnEscapeOrBrokenUtf8CountsWhereverItLies) {
    // Forty paddings move the tested bytes through all sixteen offsets of a block more than twice.
    for (std::size_t pad = 0; pad < 40; ++pad) {
        const std::string before = R"({"tutorials":[")" + std::string(pad, 'a');
        const std::string after = R"("],"id":3})";
        const auto escaped = JsonRecord::FromJson<Island>(before + R"(\udd7a)" + after);
        ASSERT_TRUE(escaped) << pad;
        EXPECT_EQ(escaped->tutorials[0], std::string(pad, 'a') + "\xEF\xBF\xBD") << pad;
        const auto accented = JsonRecord::FromJson<Island>(before + "\xC3\xA9" + after);
        ASSERT_TRUE(accented) << pad;
        EXPECT_EQ(accented->tutorials[0], std::string(pad, 'a') + "\xC3\xA9") << pad;
        std::string error;
        // The lone lead byte is followed by the closing quote, so its sequence is cut short.
        EXPECT_FALSE(JsonRecord::FromJson<Island>(before + "\xC3" + after, &error)) << pad;
        EXPECT_NE(error.find("encoding"), std::string::npos) << pad << ": " << error;
        // The zero byte is built by count, since a literal converted to a string would end at it.
        EXPECT_FALSE(JsonRecord::FromJson<Island>(before + std::string(1, '\0') + after, &error)) << pad;
        EXPECT_EQ(error, "the text holds a zero byte") << pad;
    }
}

TEST(JsonRecord, NonFiniteNumbersAreWrittenAsZero) {
    Island island;
    island.speed = std::numeric_limits<float>::quiet_NaN();
    island.ratio = std::numeric_limits<double>::infinity();
    // JSON has no spelling for NaN or infinity, so writing them as they are would give text that
    // the reader refuses. Reading the result back checks that it is still valid.
    auto back = JsonRecord::FromJson<Island>(JsonRecord::ToJson(island));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->speed, 0.0f);
    EXPECT_EQ(back->ratio, 0.0);
}

} // namespace
