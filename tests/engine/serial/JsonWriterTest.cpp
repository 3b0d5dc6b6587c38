// The JSON writer gives RapidJSON's text for the same calls (saves written before keep their exact form),
// and a text written into a kept buffer reuses its storage.
#include "engine/serial/JsonWriter.h"
#include "engine/serial/JsonRecord.h"
#include "engine/serial/TextBuffer.h"

#include <gtest/gtest.h>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Every call made on both writers alike.
class BothWriters {
public:
    void StartObject() {
        ours.StartObject();
        theirs.StartObject();
    }
    void EndObject() {
        ours.EndObject();
        theirs.EndObject();
    }
    void StartArray() {
        ours.StartArray();
        theirs.StartArray();
    }
    void EndArray() {
        ours.EndArray();
        theirs.EndArray();
    }
    // The length goes along with the pointer, so neither writer has to look for a terminating
    // zero. RapidJSON counts in its own SizeType, hence the cast.
    void Key(const std::string& name) {
        ours.Key(name.data(), name.size());
        theirs.Key(name.data(), static_cast<rapidjson::SizeType>(name.size()));
    }
    // Passing the length keeps a text with zero bytes whole: "a\0b" with length 3 would end after
    // its first byte if it were read as a C string.
    void String(const std::string& text) {
        ours.String(text);
        theirs.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    }
    void Int(std::int32_t value) {
        ours.Int(value);
        theirs.Int(value);
    }
    void Int64(std::int64_t value) {
        ours.Int64(value);
        theirs.Int64(value);
    }
    void Uint64(std::uint64_t value) {
        ours.Uint64(value);
        theirs.Uint64(value);
    }
    void Bool(bool value) {
        ours.Bool(value);
        theirs.Bool(value);
    }
    void Null() {
        ours.Null();
        theirs.Null();
    }

    // The view is copied into a string, so the result stays valid on its own while it is compared.
    std::string Ours() const { return std::string(ours.View()); }
    std::string Theirs() const { return {buffer.GetString(), buffer.GetSize()}; }

private:
    engine::JsonWriter ours;
    // Must stay declared before the RapidJSON writer: members are initialised in declaration
    // order, and that writer is bound to this buffer when it is constructed.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> theirs{buffer};
};

// The counter is an int because an 8-bit one could never reach 256 and the loop would not end. The
// result starts with a zero byte, so it must be passed on with its length and never as a C string.
std::string AllBytes() {
    std::string text;
    for (int c = 0; c < 256; ++c)
        text.push_back(static_cast<char>(c));
    return text;
}

// Each case is a list of calls replayed on a pair of writers. RapidJSON serves as the expected
// value, so no JSON text is written by hand and a difference in commas, escapes or number form
// shows as unequal strings.
TEST(JsonWriter, WritesTheTextRapidJsonWritesForTheSameCalls) {
    const struct {
        const char* what;
        std::function<void(BothWriters&)> calls;
    } cases[] = {
        {"an empty object",
         [](BothWriters& w) {
             w.StartObject();
             w.EndObject();
         }},
        {"an empty array",
         [](BothWriters& w) {
             w.StartArray();
             w.EndArray();
         }},
        {"a bare value", [](BothWriters& w) { w.Int(7); }},
        {"members of every kind",
         [](BothWriters& w) {
             w.StartObject();
             w.Key("id");
             w.String("r_101");
             w.Key("n");
             w.Int(-42);
             w.Key("big");
             // The lowest value, -9223372036854775808, has no positive counterpart in its own
             // type, so a writer that negated it before taking digits would overflow.
             w.Int64(std::numeric_limits<std::int64_t>::min());
             w.Key("huge");
             // 18446744073709551615 lies above the signed range; if it passed through a signed
             // 64-bit value it would come out as -1.
             w.Uint64(std::numeric_limits<std::uint64_t>::max());
             w.Key("yes");
             w.Bool(true);
             w.Key("no");
             w.Bool(false);
             w.Key("none");
             w.Null();
             w.Key("low");
             w.Int(std::numeric_limits<std::int32_t>::min());
             w.Key("high");
             w.Int(std::numeric_limits<std::int32_t>::max());
             w.Key("zero");
             w.Int(0);
             w.EndObject();
         }},
        {"nesting, with members after closed lists and records",
         [](BothWriters& w) {
             w.StartObject();
             w.Key("cells");
             w.StartArray();
             // Three equal records in one list: the second and third need a comma before them, the
             // first must not have one. The coordinates run (0, 0), (1, -1), (2, -2), so a sign
             // appears in some.
             for (int i = 0; i < 3; ++i) {
                 w.StartObject();
                 w.Key("position");
                 w.StartObject();
                 w.Key("x");
                 w.Int(i);
                 w.Key("y");
                 w.Int(-i);
                 w.EndObject();
                 w.Key("marks");
                 // Empty containers between members check that closing a level brings back the
                 // state of the outer one: the next key still needs its comma although nothing was
                 // written inside.
                 w.StartArray();
                 w.EndArray();
                 w.Key("empty");
                 w.StartObject();
                 w.EndObject();
                 w.EndObject();
             }
             w.EndArray();
             w.Key("lists");
             w.StartArray();
             w.StartArray();
             w.Int(1);
             w.EndArray();
             w.StartArray();
             w.EndArray();
             w.EndArray();
             w.Key("after");
             w.String("");
             w.EndObject();
         }},
        {"every byte alone, each escape and raw UTF-8 among them",
         [](BothWriters& w) {
             w.StartArray();
             // One element for each byte value, 256 in all. Bytes from 0x80 up are not valid UTF-8
             // when alone; RapidJSON's writer does not validate by default and passes them
             // through, so ours has to do the same.
             for (const char c : AllBytes())
                 w.String(std::string(1, c));
             w.EndArray();
         }},
        {"escapes inside longer texts",
         [](BothWriters& w) {
             w.StartArray();
             w.String(AllBytes());
             // The explicit length of 3 is needed: built from the literal alone, the string would
             // stop at the zero byte and hold just "a".
             w.String(std::string("a\0b", 3));
             w.String("quote \" and backslash \\ in the middle of a sentence\n");
             // Sequences of two, three and four bytes, then 0xFF, which never occurs in valid
             // UTF-8. The spaces after the hex escapes also end them, since such an escape takes
             // in every hex digit that follows.
             w.String("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8C\xB4 and a lone \xFF byte");
             // A single escape with 40 plain bytes on either side (40 + 1 + 40 = 81), so a long
             // run of plain text is broken in its middle and has to resume correctly.
             std::string tabbed(81, 'x');
             tabbed[40] = '\t';
             w.String(tabbed);
             w.EndArray();
         }},
        {"texts of every short length",
         [](BothWriters& w) {
             w.StartObject();
             // Lengths 0 to 40 pass 8, 16 and 32, the widths at which code working in blocks
             // changes over to its remainder. Length 0 also gives an empty key, and the differing
             // lengths keep the keys distinct.
             for (std::size_t n = 0; n <= 40; ++n) {
                 w.Key(std::string(n, 'k'));
                 w.String(std::string(n, 'v'));
             }
             w.EndObject();
         }},
    };
    for (const auto& test : cases) {
        // A new pair for each case, because both writers carry their text and nesting state along,
        // and a RapidJSON writer takes just one root value.
        BothWriters writers;
        test.calls(writers);
        EXPECT_EQ(writers.Ours(), writers.Theirs()) << test.what;
    }
}

struct Cell {
    int x = 0;
    int y = 0;
    ENGINE_FIELDS(Cell, x, y)
};

// The member order matters twice: IslandOf fills this aggregate by position, and the field list
// names the members in the same order.
struct Resource {
    std::string id;
    Cell position;
    int stamp = 0;
    ENGINE_FIELDS(Resource, id, position, stamp)
};

struct Island {
    std::vector<Resource> resources;
    float speed = 1.5f;
    ENGINE_FIELDS(Island, resources, speed)
};

// Builds the same island for the same count, so texts can be compared between calls. For i = 250
// the resource is "r_110" at (50, 2) with stamp 1767225850; ids repeat after 40 resources, which
// does no harm in a list.
Island IslandOf(int count) {
    Island island;
    for (int i = 0; i < count; ++i)
        island.resources.push_back({"r_" + std::to_string(100 + i % 40), {i % 100, i / 100}, 1767225600 + i});
    return island;
}

TEST(JsonWriter, ATextWrittenIntoAKeptBufferIsTheSameTextInTheSameStorage) {
    const Island island = IslandOf(2000);
    const std::string expected = engine::JsonRecord::ToJson(island);
    // Guards the premise of the test: the text must be large enough for the buffer to have grown
    // well past any small first allocation.
    ASSERT_GT(expected.size(), 50000u);

    engine::TextBuffer buffer;
    engine::JsonRecord::ToJson(island, buffer);
    EXPECT_EQ(buffer.View(), expected);
    // Taken after the first write, when the buffer has reached the size this text needs. The
    // pointer is later compared but never read through, so it would do no harm if the storage had
    // moved.
    const char* storage = buffer.View().data();
    const std::size_t capacity = buffer.capacity();

    // The same text again, and a shorter one: no new storage either time, only the new text.
    engine::JsonRecord::ToJson(island, buffer);
    EXPECT_EQ(buffer.View(), expected);
    EXPECT_EQ(buffer.View().data(), storage);
    const Island smaller = IslandOf(3);
    engine::JsonRecord::ToJson(smaller, buffer);
    // Compared with a freshly made text, so any remainder of the much longer one before it would
    // show.
    EXPECT_EQ(buffer.View(), engine::JsonRecord::ToJson(smaller));
    EXPECT_EQ(buffer.View().data(), storage);
    // The capacity is checked as well as the address: a short text must not make the buffer give
    // storage back.
    EXPECT_EQ(buffer.capacity(), capacity);

    // A text that outgrows the storage moves to larger storage, whole.
    const Island larger = IslandOf(6000);
    // Three times the resources of the first island. Just the content is checked here, since the
    // address after growth may be anything.
    engine::JsonRecord::ToJson(larger, buffer);
    EXPECT_EQ(buffer.View(), engine::JsonRecord::ToJson(larger));
}

TEST(TextBuffer, CopiesAndAppendsEvenWhenTheTextIsPartOfItself) {
    engine::TextBuffer text("abc");
    text.Append(text.View()); // room runs out while its own text is copied
    EXPECT_EQ(text.View(), "abcabc");
    // Each pass doubles the text by appending its own view, so ten passes turn 6 bytes into 6 *
    // 1024 = 6144. Growth happens on the way, while the source lies in the storage being replaced.
    for (int i = 0; i < 10; ++i)
        text.Append(text.View());
    EXPECT_EQ(text.size(), 6u << 10);
    EXPECT_EQ(text.View().substr(text.size() - 6), "abcabc");
    text.Assign(text.View().substr(3, 3)); // a part of its own storage, with room to spare
    EXPECT_EQ(text.View(), "abc");

    // Copied before the move, so the later checks show that the copy owns its text and is
    // untouched by what happens to the source.
    const engine::TextBuffer copy = text;
    engine::TextBuffer moved = std::move(text);
    EXPECT_EQ(copy.View(), "abc");
    EXPECT_EQ(moved.View(), "abc");
    EXPECT_TRUE(text.empty()); // NOLINT(bugprone-use-after-move): a moved-from buffer is empty
    text.Append("again");
    EXPECT_EQ(text.View(), "again");
}

} // namespace
