// MessagePack array-form records: exact bytes, tolerant reading, and a second decoder's view of the bytes.
#include "engine/serial/MsgPackRecord.h"

#include "engine/serial/JsonRecord.h"

#include <gtest/gtest.h>
#include <msgpack.hpp>

#include <array>

namespace {

using engine::MsgPackRecord;
using Bytes = std::vector<std::uint8_t>;

// In the array form a member is known by its position and no name is written, so the order in the
// field list is the wire format. Reordering the list would change the bytes.
struct Parameter {
    std::string name;
    std::string value;
    ENGINE_FIELDS(Parameter, name, value)
};

// The optional around the list keeps two states apart: no list at all, and a list with no
// elements. They have different bytes on the wire.
struct EventItem {
    std::string eventName;
    std::optional<std::vector<Parameter>> parameters;
    ENGINE_FIELDS(EventItem, eventName, parameters)
};

// Travels as its integer value, so MessagePack appears as 1 in the encoded array; renumbering
// would change the format.
enum class Mode { Json = 0, MessagePack = 1 };

// The non-zero defaults 10 and 20 let the tests tell a member that kept its default from one that
// was zeroed.
struct Reply {
    std::string accessToken;
    std::int64_t utcTime = 0;
    std::string userId;
    int logBatchSize = 10;
    int delayTimeSendScore = 20;
    bool isTest = false;
    Mode mode = Mode::Json;
    ENGINE_FIELDS(Reply, accessToken, utcTime, userId, logBatchSize, delayTimeSendScore, isTest, mode)
};

struct Numbers {
    int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
    ENGINE_FIELDS(Numbers, a, b, c, d, e, f)
};

// A member with its own wire form: a count that travels as decimal text.
struct CountAsText {
    static void Write(engine::JsonWriter& w, const int& v) { w.String(std::to_string(v)); }
    static bool Read(const engine::JsonScalar&, int&, std::string&) { return true; }
    static nlohmann::json ToMsgPack(const int& v) { return std::to_string(v); }
    // Reports failure by filling the error and returning false; the comma expression does both in
    // one statement. The text names just the fault, and the record reader puts the member's name
    // before it.
    static bool FromMsgPack(const nlohmann::json& j, int& v, std::string& error) {
        if (!j.is_string()) return error = "count must be text", false;
        v = std::stoi(j.get<std::string>());
        return true;
    }
};

struct Count {
    std::string id;
    int count = 0;
    // Spelled out by hand so that count can be given its converter as a third argument, while id
    // keeps the ordinary form.
    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("id", &Count::id),
                               engine::Field("count", &Count::count, CountAsText{}));
    }
};

// Builds input with the JSON library instead of the writer under test, so reading is checked on
// its own. A braced list becomes an array: {"t", 5} gives 0x92, 0xA1, 't', 0x05.
Bytes Encode(const nlohmann::json& value) {
    return nlohmann::json::to_msgpack(value);
}

struct Tiny {
    int x = 0;
    ENGINE_FIELDS(Tiny, x)
};

// 64 KiB in memory for the one byte of a nil element.
struct Wide {
    // Left out of the field list, so it never reaches the wire; it just makes each element
    // expensive in memory.
    std::array<char, 65536> bytes{};
    int x = 0;
    ENGINE_FIELDS(Wide, x)
};

} // namespace

// A specialisation has to stand in a namespace that encloses the template, which is why the
// unnamed namespace is closed and reopened around it. It must also come before the first read of a
// Tiny list, or the general limit would be instantiated instead.
template <> struct engine::ListLimit<Tiny> { static constexpr std::size_t value = 3; };

namespace {

TEST(MsgPackRecord, ListsHoldAtMostTheirKindsCapAndTheReadsBudget) {
    // Default-constructed JSON values are null and take one byte each, so three of them encode to
    // 4 bytes, header included. The input stays tiny however large the decoded elements are.
    const auto nils = [](std::size_t count) { return Encode(std::vector<nlohmann::json>(count)); };
    EXPECT_TRUE(MsgPackRecord::FromMsgPack<std::vector<Tiny>>(nils(3)));
    std::string error;
    EXPECT_FALSE(MsgPackRecord::FromMsgPack<std::vector<Tiny>>(nils(4), &error));
    EXPECT_EQ(error, "4 elements, more than the 3 this list holds");
    // The elements of one read may cost 16 MiB whatever the size of the bytes.
    EXPECT_TRUE(MsgPackRecord::FromMsgPack<std::vector<Wide>>(nils(200)));
    // At about 64 KiB an element, 300 need about 18.75 MiB and pass the budget, while the 200
    // above need about 12.5 MiB. The per-kind cap does not catch this, so the total has to be
    // tracked too.
    EXPECT_FALSE(MsgPackRecord::FromMsgPack<std::vector<Wide>>(nils(300), &error));
    EXPECT_EQ(error, "the lists hold more elements than bytes of this size can need");
}

TEST(MsgPackRecord, WritesArraysOfMembersWithIntegersInTheirSmallestForm) {
    // One value for each width: 5 and -3 fit in the single byte itself, 200 and -100 need one byte
    // after the tag, 70000 and -40000 need four. Positive values take the unsigned tags (0xCC,
    // 0xCE) although the members are signed.
    Numbers n{5, -3, 200, -100, 70000, -40000};
    EXPECT_EQ(MsgPackRecord::ToMsgPack(n), (Bytes{0x96, 0x05, 0xFD, 0xCC, 0xC8, 0xD0, 0x9C, 0xCE, 0x00, 0x01,
                                                  0x11, 0x70, 0xD2, 0xFF, 0xFF, 0x63, 0xC0}));

    // The string prefix 0xA2 counts bytes: the one character takes two in UTF-8.
    EventItem none{"é", std::nullopt};
    EXPECT_EQ(MsgPackRecord::ToMsgPack(none), (Bytes{0x92, 0xA2, 0xC3, 0xA9, 0xC0})) << "absent list is nil";
    EventItem empty{"x", std::vector<Parameter>{}};
    EXPECT_EQ(MsgPackRecord::ToMsgPack(empty), (Bytes{0x92, 0xA1, 'x', 0x90}))
        << "empty list is an empty array";
    // 0x91 opens the list with its one element, and 0x92 opens that element as an array of its two
    // members.
    EventItem one{"e", std::vector<Parameter>{{"k", "v"}}};
    EXPECT_EQ(MsgPackRecord::ToMsgPack(one), (Bytes{0x92, 0xA1, 'e', 0x91, 0x92, 0xA1, 'k', 0xA1, 'v'}));
    EXPECT_EQ(MsgPackRecord::ToMsgPack(std::optional<EventItem>{}), (Bytes{0xC0})) << "a record that is none";
}

TEST(MsgPackRecord, AnIndependentDecoderSeesTheSameValues) {
    Reply reply{"token", 639028512000000000LL, "u1", 25, 30, true, Mode::MessagePack};
    Bytes bytes = MsgPackRecord::ToMsgPack(reply);
    msgpack::object_handle handle =
        msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // A reference into memory owned by the handle, which therefore has to outlive every use of it.
    const msgpack::object& array = handle.get();
    // Kind and size are asserted before the elements are touched: the decoded value is a union,
    // and its array part has meaning only for an array.
    ASSERT_EQ(array.type, msgpack::type::ARRAY);
    ASSERT_EQ(array.via.array.size, 7u);
    EXPECT_EQ(array.via.array.ptr[0].as<std::string>(), "token");
    EXPECT_EQ(array.via.array.ptr[1].as<std::int64_t>(), 639028512000000000LL);
    // Indices are positions in Reply's field list: 3 is logBatchSize, 5 is isTest and 6 is mode.
    EXPECT_EQ(array.via.array.ptr[3].as<int>(), 25);
    EXPECT_EQ(array.via.array.ptr[5].as<bool>(), true);
    EXPECT_EQ(array.via.array.ptr[6].as<int>(), 1);
}

TEST(MsgPackRecord, RoundTripKeepsEveryMemberAndAll64Bits) {
    // INT64_MIN + 1 is odd and needs the full width; a detour through a double would round it to
    // INT64_MIN. The -1 differs from the default of 10, so a member that was dropped would show.
    Reply reply{"tök€n 🏝", INT64_MIN + 1, "", -1, 0, true, Mode::MessagePack};
    std::string error;
    auto back = MsgPackRecord::FromMsgPack<Reply>(MsgPackRecord::ToMsgPack(reply), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->accessToken, reply.accessToken);
    EXPECT_EQ(back->utcTime, reply.utcTime);
    EXPECT_EQ(back->logBatchSize, -1);
    EXPECT_TRUE(back->isTest);
    EXPECT_EQ(back->mode, Mode::MessagePack);

    // A list can be the outermost value too. One event has no parameters and the other has one, so
    // the absent list must come back as none and not as an empty list.
    std::vector<EventItem> batch{{"a", std::nullopt}, {"b", std::vector<Parameter>{{"n", "1"}}}};
    auto batchBack = MsgPackRecord::FromMsgPack<std::vector<EventItem>>(MsgPackRecord::ToMsgPack(batch));
    ASSERT_TRUE(batchBack);
    EXPECT_FALSE((*batchBack)[0].parameters);
    ASSERT_TRUE((*batchBack)[1].parameters);
    EXPECT_EQ((*batchBack)[1].parameters->at(0).value, "1");
}

TEST(MsgPackRecord, ShorterArraysKeepDefaultsAndLongerOnesAreSkipped) {
    // Two elements fill the first two members, accessToken and utcTime; the rest keep what Reply's
    // own initialisers give them.
    auto shorter = MsgPackRecord::FromMsgPack<Reply>(Encode({"t", 5}));
    ASSERT_TRUE(shorter);
    EXPECT_EQ(shorter->accessToken, "t");
    EXPECT_EQ(shorter->utcTime, 5);
    EXPECT_EQ(shorter->logBatchSize, 10);
    EXPECT_EQ(shorter->delayTimeSendScore, 20);

    // Four elements more than Parameter has members, of different kinds. The nested array must be
    // passed over as a whole, or its contents would be taken for further elements.
    auto longer = MsgPackRecord::FromMsgPack<Parameter>(Encode({"n", "v", 1, {1, 2}, nullptr, "more"}));
    ASSERT_TRUE(longer);
    EXPECT_EQ(longer->name, "n");
    EXPECT_EQ(longer->value, "v");

    // Reading into a live value keeps what it holds past the end of the array.
    Reply live;
    live.userId = "kept";
    ASSERT_TRUE(MsgPackRecord::Read(Encode({"x"}), live));
    EXPECT_EQ(live.userId, "kept");
}

TEST(MsgPackRecord, ConvertedMembersUseTheirOwnForm) {
    EXPECT_EQ(MsgPackRecord::ToMsgPack(Count{"a", 70}), (Bytes{0x92, 0xA1, 'a', 0xA2, '7', '0'}));
    // The opposite direction: the text "12" is parsed back to the number by the converter.
    auto back = MsgPackRecord::FromMsgPack<Count>(Encode({"a", "12"}));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->count, 12);
    std::string error;
    EXPECT_FALSE(MsgPackRecord::FromMsgPack<Count>(Encode({"a", 12}), &error));
    EXPECT_EQ(error, "count: count must be text");
}

TEST(MsgPackRecord, NilIsNoneAndNotAnError) {
    // Filled beforehand so that clearing it can be seen. An empty result with an empty error means
    // nil, and an empty result with a text means failure; callers can tell them apart just by
    // this.
    std::string error = "untouched";
    EXPECT_FALSE(MsgPackRecord::FromMsgPack<Reply>(Bytes{0xC0}, &error));
    EXPECT_TRUE(error.empty());
    auto event = MsgPackRecord::FromMsgPack<EventItem>(Encode({"e", nullptr}));
    ASSERT_TRUE(event);
    EXPECT_FALSE(event->parameters);
}

TEST(MsgPackRecord, RefusesWrongKindsTruncationTrailingBytesAndDeepNesting) {
    struct Case {
        const char* what;
        Bytes bytes;
        const char* errorContains;
        // Chooses the record type the bytes are read as: EventItem for the cases about the list,
        // Reply for the others.
        bool asEvent = false;
    };
    // The last three members take one byte each here, so the cut removes delayTimeSendScore,
    // isTest and mode while the header still promises seven elements.
    Bytes truncated = MsgPackRecord::ToMsgPack(Reply{"token", 1, "u", 1, 1, false, Mode::Json});
    truncated.resize(truncated.size() - 3);
    // A complete value followed by the start of another: the first alone would be accepted, so the
    // refusal comes from the extra byte.
    Bytes trailing = Encode({"a"});
    trailing.push_back(0x01);
    // Each 0x91 opens an array of one element, and the final nil closes the chain. The bytes are
    // well formed, so depth alone is the reason to refuse them; a reader that recursed without a
    // limit could exhaust its stack.
    Bytes deep(100000, 0x91);
    deep.push_back(0xC0);
    // The nested element uses explicit array calls because the JSON library would take a braced
    // list of pairs such as {{"n", 5}} for an object. 3000000000 exceeds the int maximum of
    // 2147483647, so it must be refused and not wrapped.
    const Case cases[] = {
        {"not an array", Encode("text"), "expected an array, got string"},
        {"string where int", Encode({"t", "five"}), "utcTime: expected an integer, got string"},
        {"int out of range", Encode({"t", 1, "u", 3000000000LL}),
         "logBatchSize: integer 3000000000 out of range"},
        {"bool where int", Encode({"t", true}), "utcTime: expected an integer, got boolean"},
        {"nested element", Encode({"e", nlohmann::json::array({nlohmann::json::array({"n", 5})})}),
         "parameters[0].value: expected a string", true},
        {"list not array", Encode({"e", "x"}), "parameters: expected an array", true},
        {"empty", Bytes{}, "unexpected end"},
        {"truncated", truncated, "unexpected end"},
        {"trailing bytes", trailing, "expected end of input"},
        {"deep nesting", deep, "nesting deeper than 500"},
    };
    for (const Case& c : cases) {
        std::string error;
        bool read = c.asEvent ? MsgPackRecord::FromMsgPack<EventItem>(c.bytes, &error).has_value()
                              : MsgPackRecord::FromMsgPack<Reply>(c.bytes, &error).has_value();
        EXPECT_FALSE(read) << c.what;
        EXPECT_NE(error.find(c.errorContains), std::string::npos) << c.what << ": " << error;
    }
}

} // namespace
