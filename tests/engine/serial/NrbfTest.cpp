// The one-string record stream of the save files, checked against fixed bytes.
#include "engine/serial/Nrbf.h"

#include <gtest/gtest.h>

namespace {

using engine::Nrbf;

// Takes ints because values above 127, such as 0xFF, would be a narrowing error in a list of
// signed chars.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

// 17 bytes: a type byte, then four little-endian 32-bit integers, 1, -1, 1 and 0. The last two are
// the major and minor version, which the refusal cases alter at offsets 9 and 13.
const std::string kHeader = Bytes({0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0});

TEST(Nrbf, WritesTheExactBytesOfAShortString) {
    std::string stream = Nrbf::WriteString("ab");
    // After the header come the record type 0x06, the id 1 in four bytes, the length, the text and
    // the end record 0x0B.
    EXPECT_EQ(stream, kHeader + Bytes({0x06, 1, 0, 0, 0, 2, 'a', 'b', 0x0B}));
}

TEST(Nrbf, LengthPrefixUsesSevenBitGroups) {
    struct Case {
        std::size_t length;
        std::string prefix;
    };
    // Lengths on both sides of each step to a longer prefix. For 200, the low seven bits are 72
    // (0x48); with the continuation bit set that is 0xC8, and the remaining 1 follows.
    const Case cases[] = {
        {0, Bytes({0x00})},
        {127, Bytes({0x7F})},
        {128, Bytes({0x80, 0x01})},
        {200, Bytes({0xC8, 0x01})},
        {16383, Bytes({0xFF, 0x7F})},
        {16384, Bytes({0x80, 0x80, 0x01})},
        {2097152, Bytes({0x80, 0x80, 0x80, 0x01})},
    };
    for (const Case& c : cases) {
        std::string text(c.length, 'x');
        std::string stream = Nrbf::WriteString(text);
        // Header 17, record type and id 5, then the prefix, the text and one end byte. The prefix
        // therefore starts at offset 22.
        EXPECT_EQ(stream.size(), 17 + 5 + c.prefix.size() + c.length + 1) << c.length;
        EXPECT_EQ(stream.substr(22, c.prefix.size()), c.prefix) << c.length;
        EXPECT_EQ(static_cast<unsigned char>(stream.back()), 0x0B);
        auto back = Nrbf::ReadString(stream);
        ASSERT_TRUE(back) << c.length;
        EXPECT_EQ(*back, text);
    }
    EXPECT_EQ(Nrbf::WriteString(std::string(200, 'x')).size(), 225u);
}

TEST(Nrbf, KeepsZeroBytesAndUtf8) {
    // Five bytes but four characters; the length argument carries the text past its zero byte.
    std::string text("a\0b\xc3\xa9", 5);
    auto back = Nrbf::ReadString(Nrbf::WriteString(text));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, text);
    EXPECT_EQ(Nrbf::WriteString(text)[22], 5) << "the prefix counts bytes, not characters";
}

TEST(Nrbf, IgnoresBytesAfterTheEndRecord) {
    // The stray bytes include 0x06, the type of a string record, so a reader that went on past the
    // end record would meet what looks like another one.
    auto back = Nrbf::ReadString(Nrbf::WriteString("data") + std::string("stray\x06\x00 bytes", 12));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, "data");
}

TEST(Nrbf, RefusesEveryOtherShape) {
    const std::string good = Nrbf::WriteString("abc");
    // Changes one byte in a fresh copy, so each case has a single fault and the good stream stays
    // intact for the next.
    auto with = [&](std::size_t offset, int value) {
        std::string s = good;
        s[offset] = static_cast<char>(value);
        return s;
    };
    struct Case {
        const char* what;
        std::string stream;
    };
    // The stream for "abc" has 27 bytes, so a cut at 24 leaves one byte of text. The three length
    // cases fail differently: a sixth prefix byte, a value of 4294967295 that no int holds, and 16
    // promised bytes where two follow.
    const Case cases[] = {
        {"empty", ""},
        {"bad header type", with(0, 0x01)},
        {"major version", with(9, 2)},
        {"minor version", with(13, 1)},
        {"not a string record", with(17, 0x0C)},
        {"string is not the root", with(18, 2)},
        {"missing end record", with(good.size() - 1, 0x0C)},
        {"cut inside header", good.substr(0, 10)},
        {"cut inside text", good.substr(0, 24)},
        {"cut before end", good.substr(0, good.size() - 1)},
        {"length too long", kHeader + Bytes({0x06, 1, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01})},
        {"length beyond int", kHeader + Bytes({0x06, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F})},
        {"length beyond data", kHeader + Bytes({0x06, 1, 0, 0, 0, 0x10, 'a', 0x0B})},
        {"plain text", "{\"level\":1}"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Nrbf::ReadString(c.stream, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

} // namespace
