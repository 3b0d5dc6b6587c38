// Client utilities: time conversion and formats, the XOR, the nonce digest and text, and link parts.
#include "gameservices/utils/TimeNonceUtils.h"
#include "gameservices/utils/UriExtension.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace {

using Vorn::Utils;
using Vorn::Extension::UriExtension;

// Checks the helpers for time, nonces, XOR and links by comparing results with literal values. The
// calls are static and share no state here, so the tests need no client or engine and can run in
// any order. Many use a table of cases and print the failing input after a mismatch. Edge inputs
// such as zero, negative, empty and malformed values sit beside the ordinary ones, because callers
// depend on those results too.
TEST(VornUtils, UnixTimeRoundTripKeepsTheFraction) {
    const Vorn::DateTime time = Utils::ConvertFromUnixTime(1767225600.25);
    EXPECT_DOUBLE_EQ(Utils::ConvertToUnixTime(time), 1767225600.25);
    EXPECT_EQ(Vorn::ToDotNetTicks(Utils::ConvertFromUnixTime(0)), engine::TimeUtil::kUnixEpochTicks);
    // Tick 0 is the start of year 1, which lies 62135596800 seconds before the Unix epoch.
    EXPECT_DOUBLE_EQ(Utils::ConvertToUnixTime(Vorn::FromDotNetTicks(0)), -62135596800.0);
}

TEST(VornUtils, WholePartsOfSecondsTruncateTowardZero) {
    struct Case {
        float seconds;
        int hours, minutes, secs;
    };
    // Hours do not wrap at a day: 90061 is 25 hours, 1 minute and 1 second. 59.9 gives 59, not 60.
    // For -3725 each part carries the sign, as -1, -2 and -5.
    for (const Case& c : {Case{0, 0, 0, 0}, Case{59.9f, 0, 0, 59}, Case{3725, 1, 2, 5}, Case{90061, 25, 1, 1},
                          Case{-3725, -1, -2, -5}}) {
        EXPECT_EQ(Utils::GetHours(c.seconds), c.hours) << c.seconds;
        EXPECT_EQ(Utils::GetMinutes(c.seconds), c.minutes) << c.seconds;
        EXPECT_EQ(Utils::GetSeconds(c.seconds), c.secs) << c.seconds;
    }
}

TEST(VornUtils, TimeFormatsKeepEachPartsSign) {
    struct Case {
        int value;
        const char* minutes;
        const char* seconds;
    };
    // The first function reads the value as minutes, the second as seconds: 75 is 1:15:00 in one
    // and 01:15 in the other. The hours part appears only when it is not zero, and is not padded.
    // Padding counts digits without the sign, hence -01:-15.
    for (const Case& c : {Case{75, "1:15:00", "01:15"}, Case{5, "05:00", "00:05"}, Case{59, "59:00", "00:59"},
                          Case{-75, "-1:-15:00", "-01:-15"}, Case{3600, "60:00:00", "1:00:00"},
                          Case{3725, "62:05:00", "1:02:05"}, Case{125, "2:05:00", "02:05"},
                          Case{0, "00:00", "00:00"}, Case{-3725, "-62:-05:00", "-1:-02:-05"}}) {
        EXPECT_EQ(Utils::FormatTime(c.value), c.minutes) << c.value;
        EXPECT_EQ(Utils::FormatTimeSecond(c.value), c.seconds) << c.value;
    }
}

TEST(VornUtils, XorIsItsOwnInverseAndRefusesAnEmptyKey) {
    const std::u16string input = u"Island save \u00e9\u4e2d";
    const std::u16string once = Utils::XOROperator(input, u"key");
    EXPECT_NE(once, input);
    EXPECT_EQ(once.size(), input.size());
    EXPECT_EQ(Utils::XOROperator(once, u"key"), input);
    // Equal units give zero units, which the result keeps.
    EXPECT_EQ(Utils::XOROperator(u"aa", u"a"), std::u16string(2, u'\0'));
    EXPECT_EQ(Utils::XOROperator(u"", u"key"), u"");
    EXPECT_THROW(Utils::XOROperator(u"abc", u""), std::invalid_argument);
}

TEST(VornUtils, NonceDigestIsLowercaseSha256) {
    // The published SHA-256 test value for "abc"; 32 bytes give 64 hex digits.
    EXPECT_EQ(Utils::GenerateSHA256NonceFromRawNonce("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Utils::GenerateSHA256NonceFromRawNonce("").size(), 64u);
}

TEST(VornUtils, RandomStringDrawsOnlyFromTheAlphabet) {
    for (int length : {1, 16, 17, 200}) {
        const std::string text = Utils::GenerateRandomString(length);
        ASSERT_EQ(text.size(), static_cast<std::size_t>(length));
        for (char c : text)
            EXPECT_NE(Utils::NONCE_ALPHABET.find(c), std::string_view::npos) << c;
        EXPECT_EQ(text.find('W'), std::string::npos);
    }
    EXPECT_EQ(Utils::NONCE_ALPHABET.size(), 64u);
    for (int length : {0, -3}) {
        // A plain try block, because the message is checked as well as the type.
        try {
            Utils::GenerateRandomString(length);
            ADD_FAILURE() << "no exception for " << length;
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "Expected nonce to have positive length");
        }
    }
}

TEST(VornUtils, ToHashSetKeepsDistinctValues) {
    EXPECT_EQ(Utils::ToHashSet({3, 1, 3, 2}), (std::unordered_set<std::int32_t>{1, 2, 3}));
}

TEST(VornUriExtension, QueryParts) {
    const char* link =
        "https://Play.Example.com:8443/app/open?referrer=utm_source%3Dads%26x%3D1&empty=&a=b+c#frag";
    EXPECT_EQ(UriExtension::GetQuery(link), "referrer=utm_source%3Dads%26x%3D1&empty=&a=b+c");
    EXPECT_EQ(UriExtension::GetQueryParamValue(link, "referrer"), "utm_source=ads&x=1");
    EXPECT_EQ(UriExtension::GetQueryParamValue(link, "a"), "b c");
    EXPECT_EQ(UriExtension::GetQueryParamValue(link, "empty"), "");
    // A missing parameter gives no value, while a present but empty one gives an empty string.
    EXPECT_EQ(UriExtension::GetQueryParamValue(link, "missing"), std::nullopt);
    EXPECT_EQ(UriExtension::GetQuery("https://example.com/path"), "");
    EXPECT_EQ(UriExtension::GetQueryParamValue("https://example.com/path", "a"), std::nullopt);
    // The question mark comes after the #, so it belongs to the fragment and there is no query.
    EXPECT_EQ(UriExtension::GetQuery("https://example.com/p#x?y=1"), "");
}

TEST(VornUriExtension, BaseUrlDropsUserPortQueryAndFragment) {
    struct Case {
        const char* uri;
        const char* base;
    };
    // The host is lowered and an empty path becomes a slash. The brackets of an IPv6 host stay
    // when its port goes. Text without a scheme or a host gives an empty string.
    for (const Case& c :
         {Case{"https://Play.Example.com:8443/app/open?x=1#f", "https://play.example.com/app/open"},
          Case{"https://example.com", "https://example.com/"},
          Case{"https://example.com?x=1", "https://example.com/"},
          Case{"http://user:pw@[::1]:80/a", "http://[::1]/a"}, Case{"not a link", ""},
          Case{"https:///nohost", ""}}) {
        EXPECT_EQ(UriExtension::GetBaseUrl(c.uri), c.base) << c.uri;
    }
}

} // namespace
