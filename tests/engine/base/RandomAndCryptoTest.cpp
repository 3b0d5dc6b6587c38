// The engine-wide generator and the cryptographic helpers.
#include "engine/base/Crypto.h"
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace {

using engine::Crypto;
using engine::Random;

TEST(Random, SameSeedSameDrawsAndRangesHoldTheirBounds) {
    // One seed must give one sequence, so the two generators are drawn from in lockstep; an extra
    // draw on either side would shift every later pair.
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // The integer upper bound is exclusive: -3 to 3 are the 7 distinct values counted after
        // the loop.
        int v = a.Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
        int w = a.RangeInclusive(1, 3);
        ASSERT_GE(w, 1);
        ASSERT_LE(w, 3);
        // Unlike the integer overload, the float one is allowed to return its upper bound.
        float f = a.Range(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.5f);
        // With reversed bounds the first stays inclusive and the second exclusive, so this gives
        // 3, 4 or 5.
        int r = a.Range(5, 2);
        ASSERT_GT(r, 2);
        ASSERT_LE(r, 5);
    }
    EXPECT_EQ(seen.size(), 7u) << "every value of the range comes up";
    // An empty range answers its first bound instead of failing.
    EXPECT_EQ(a.Range(7, 7), 7);
    // The width here is 2^32 - 1, which a signed 32-bit value cannot hold, so this catches
    // overflow in computing the span.
    int wide = a.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

// A generator whose draws a test chooses.
class Scripted : public Random {
public:
    explicit Scripted(std::vector<int> draws)
        : draws_(std::move(draws)) {}
    // Ignores the bounds, and at() throws once the script is used up, so a shuffle that draws more
    // often than expected fails the test.
    std::int32_t Range(std::int32_t, std::int32_t) override { return draws_.at(next_++); }

private:
    std::vector<int> draws_;
    std::size_t next_ = 0;
};

TEST(Random, ShuffleSwapsEachPositionWithADrawAndTheSharedGeneratorIsReplaceable) {
    Scripted scripted({0, 0, 1}); // n = 4: k = 0; n = 3: k = 0; n = 2: k = 1
    Random::SetInstance(&scripted);
    std::vector<char> items{'a', 'b', 'c', 'd'};
    Random::Instance().Shuffle(items);
    // Null puts the default generator back. This must happen before scripted goes out of scope, or
    // the shared instance would refer to a dead object.
    Random::SetInstance(nullptr);
    // swap(0,3) -> d b c a; swap(0,2) -> c b d a; swap(1,1) -> c b d a
    EXPECT_EQ(items, (std::vector<char>{'c', 'b', 'd', 'a'}));

    std::vector<int> one{1};
    Random::Instance().Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{1});
    EXPECT_NE(&Random::Instance(), static_cast<Random*>(&scripted));
}

TEST(Crypto, Crc32IsTheOneOfZlibAndPng) {
    EXPECT_EQ(Crypto::Crc32(""), 0u);
    EXPECT_EQ(Crypto::Crc32("123456789"), 0xCBF43926u) << "the standard check value";
    EXPECT_EQ(Crypto::Crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}

TEST(Crypto, Sha256IsLowercaseHex) {
    EXPECT_EQ(Crypto::Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Crypto::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // The explicit length keeps the leading zero byte, which would otherwise end the string at
    // once. The next check shows that this byte is hashed and not skipped.
    EXPECT_EQ(Crypto::Sha256Hex(std::string("\0x", 2)), Crypto::Sha256Hex(std::string("\0x", 2)));
    EXPECT_NE(Crypto::Sha256Hex(std::string("\0x", 2)), Crypto::Sha256Hex("x"));
}

TEST(Crypto, RandomBytesAndGuidsDiffer) {
    EXPECT_EQ(Crypto::RandomBytes(16).size(), 16u);
    // Two draws of 128 random bits match with negligible chance, so the inequality is a stable
    // check.
    EXPECT_NE(Crypto::RandomBytes(16), Crypto::RandomBytes(16));
    EXPECT_TRUE(Crypto::RandomBytes(0).empty());
    std::string guid = Crypto::NewGuid();
    // The form of a version 4 GUID: the third group starts with 4, and the fourth with 8, 9, a or
    // b because its top two bits are 10.
    EXPECT_TRUE(std::regex_match(
        guid, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << guid;
    EXPECT_NE(guid, Crypto::NewGuid());
}

TEST(Crypto, Base64RoundTripsAndRefusesMalformedText) {
    struct Case {
        std::string bytes;
        const char* text;
    };
    // Covers two, one and no padding signs. In the last case the bytes 00 FF split into the
    // six-bit values 0, 15 and 60, giving A, P and 8, then one padding sign.
    const Case cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {std::string("\0\xff", 2), "AP8="}};
    for (const Case& c : cases) {
        EXPECT_EQ(Crypto::Base64Encode(c.bytes), c.text);
        auto back = Crypto::Base64Decode(c.text);
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(std::string(back->begin(), back->end()), c.bytes);
    }
    // Refused in turn for a wrong length, too few data characters for a byte, data after padding,
    // a foreign character, a space and leading padding.
    for (const char* bad : {"Zg=", "Z===", "Zg=a", "Zm9v!A==", "Zm 9v", "=Zm9"})
        EXPECT_FALSE(Crypto::Base64Decode(bad)) << bad;
}

} // namespace
