// UTF-8/UTF-16 conversion and URL encoding.
#include "engine/base/TextEncoding.h"
#include "engine/net/UrlEncoding.h"

#include <gtest/gtest.h>

namespace {

using engine::TextEncoding;
using engine::UrlEncoding;

TEST(TextEncoding, RoundTripsEveryPlaneAndZeroCharacters) {
    // The length adds up the UTF-8 size of each character, 12 bytes in all; without it the string
    // would end at the embedded zero.
    std::string text("a\0é漢🏝z", 1 + 1 + 2 + 3 + 4 + 1);
    std::u16string wide = TextEncoding::Utf8ToUtf16(text);
    // The island lies above U+FFFF and needs a surrogate pair: 0x1F3DD - 0x10000 = 0xF3DD, whose
    // upper bits 0x3C give D83C and whose lower ten bits 0x3DD give DFDD.
    EXPECT_EQ(wide, (std::u16string{u'a', u'\0', u'é', u'漢', 0xD83C, 0xDFDD, u'z'}));
    EXPECT_EQ(TextEncoding::Utf16ToUtf8(wide), text);
    EXPECT_TRUE(TextEncoding::IsValidUtf8(text));
}

TEST(TextEncoding, IllFormedInputBecomesReplacementCharacters) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // A sequence that was valid up to where it breaks becomes one replacement, while bytes that
    // could never belong to a valid sequence get one each. So E6 BC gives one, but E0 80 AF gives
    // three because 80 may not follow E0. The byte that breaks a sequence is read afresh, which is
    // why z survives in the last case.
    const Case cases[] = {
        {"\x80", u"\uFFFD"},
        {"a\xFFz", u"a\uFFFDz"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                     // overlong '/'
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},           // overlong, three bytes
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
        {"\xE6\xBC", u"\uFFFD"},                           // cut short: one replacement for the maximal part
        {"\xE6\xBCz", u"\uFFFDz"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextEncoding::Utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_FALSE(TextEncoding::IsValidUtf8(c.utf8));
    }
    // Only the unpaired unit is replaced; the x after it is kept.
    EXPECT_EQ(TextEncoding::Utf16ToUtf8(std::u16string{0xD800, u'x'}), "\xEF\xBF\xBDx")
        << "lone high surrogate";
    EXPECT_EQ(TextEncoding::Utf16ToUtf8(std::u16string{0xDC00}), "\xEF\xBF\xBD") << "lone low surrogate";
}

TEST(UrlEncoding, EncodesEachPartWithItsOwnKeptSet) {
    // One text holding the characters the encoders treat differently, so their results can be
    // compared place by place.
    const std::string text = "a b&c=d/e?f#g%h+i~j.k_l-m!n'é";
    EXPECT_EQ(UrlEncoding::EscapeData(text), "a%20b%26c%3Dd%2Fe%3Ff%23g%25h%2Bi~j.k_l-m%21n%27%C3%A9");
    // A slash, question mark or hash would end the segment and is encoded, while & = + ! and the
    // apostrophe may stay.
    EXPECT_EQ(UrlEncoding::EscapePathSegment(text), "a%20b&c=d%2Fe%3Ff%23g%25h+i~j.k_l-m!n'%C3%A9");
    // A space becomes + here, so a real + has to become %2B. Unlike EscapeData, this also encodes
    // the tilde.
    EXPECT_EQ(UrlEncoding::FormEncode(text), "a+b%26c%3Dd%2Fe%3Ff%23g%25h%2Bi%7Ej.k_l-m%21n%27%C3%A9");
    EXPECT_EQ(UrlEncoding::FormEncode({{"name", "Ann Lee"}, {"q", "1&2"}}), "name=Ann+Lee&q=1%262");
    // As given: its own parameters stay parameters; only what a URL cannot carry is encoded.
    EXPECT_EQ(UrlEncoding::EscapeUnsafe(text), "a%20b&c=d/e?f%23g%25h+i~j.k_l-m!n'%C3%A9");
    EXPECT_EQ(UrlEncoding::EscapeUnsafe("utm_source=ads&utm_term=a%20b"), "utm_source=ads&utm_term=a%20b")
        << "an escape already there stays one";
    // A percent sign stays only when two hex digits follow. None of the three here qualifies, so
    // each becomes %25.
    EXPECT_EQ(UrlEncoding::EscapeUnsafe("%4%zz%"), "%254%25zz%25");
    // The explicit length of 15 is needed because the fourth byte is zero.
    EXPECT_EQ(UrlEncoding::EscapeUnsafe(std::string("\t\n\x7f\0<>\"[\\]^`{|}", 15)),
              "%09%0A%7F%00%3C%3E%22%5B%5C%5D%5E%60%7B%7C%7D");
}

TEST(UrlEncoding, DecodesAndParsesQueries) {
    // Hex digits are read in either case, and a plus stays a plus unless the caller asks for the
    // form rule.
    EXPECT_EQ(UrlEncoding::Decode("a%20b+c%2B%e2%82%ac"), "a b+c+€");
    EXPECT_EQ(UrlEncoding::Decode("a+b", UrlEncoding::PlusIsSpace::Yes), "a b");
    EXPECT_EQ(UrlEncoding::Decode("100% %zz %4"), "100% %zz %4") << "a bad escape stays as written";
    std::string withZero = UrlEncoding::Decode("a%00b");
    EXPECT_EQ(withZero, std::string("a\0b", 3));

    // The text is split before it is decoded, so the %26 inside referrer becomes part of the value
    // and starts no new pair. The leading question mark is dropped, and so is the empty piece
    // between the two ampersands, leaving 4 pairs of 5 pieces.
    auto pairs = UrlEncoding::ParseQuery("?referrer=utm%3Dx%26y&empty=&flag&&a+b=c+d");
    ASSERT_EQ(pairs.size(), 4u);
    EXPECT_EQ(pairs[0], (std::pair<std::string, std::string>{"referrer", "utm=x&y"}));
    EXPECT_EQ(pairs[1], (std::pair<std::string, std::string>{"empty", ""}));
    EXPECT_EQ(pairs[2], (std::pair<std::string, std::string>{"flag", ""}));
    EXPECT_EQ(pairs[3], (std::pair<std::string, std::string>{"a b", "c d"}));
    // The first of repeated names wins, and a missing name answers nullopt rather than an empty
    // string.
    EXPECT_EQ(UrlEncoding::QueryValue("x=1&x=2", "x"), "1");
    EXPECT_EQ(UrlEncoding::QueryValue("x=1", "y"), std::nullopt);
    EXPECT_TRUE(UrlEncoding::ParseQuery("").empty());

    // What a data value encodes to decodes back to the same bytes.
    std::string value = "space & ampersand = 100% ✓";
    EXPECT_EQ(UrlEncoding::QueryValue("v=" + UrlEncoding::EscapeData(value), "v"), value);
}

} // namespace
