// Shared helpers: time formats, the save-text scramble, date reading, nonces.
#include "core/utils/Utils.h"
#include "core/container/ZelMessageType.h"
#include "core/json/JsonHelper.h"
#include "data/records/saved/AchievementType.h"
#include "engine/base/Log.h"
#include "engine/base/TextEncoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using game::Utils;

// Pins down the general helpers by comparing their results with values worked out by hand. Where a
// helper has several edge cases, a table of inputs runs through one loop and the failing input is
// printed with the mismatch. The tests build what they need locally, so they can run in any order.
// Random helpers are checked by properties that hold for every draw, and rejected input either by
// the exception thrown or by the fallback value returned.
TEST(Utils, TimeFormats) {
    struct Case {
        std::string (*format)(int);
        int value;
        const char* expected;
    };
    // The largest unit that fits decides the layout: 3599 stays in minutes, 3600 gains hours,
    // 86400 gains days and drops the seconds. FormatTime counts minutes, so 75 gives 1h 15m. With
    // negative input each non-zero part can carry its own sign, as in -65.
    const Case cases[] = {
        {Utils::FormatTimeSecond, 3599, "59m 59s"},
        {Utils::FormatTimeSecond, 3600, "1h 00m 00s"},
        {Utils::FormatTimeSecond, 3725, "1h 02m 05s"},
        {Utils::FormatTimeSecond, 0, "00m 00s"},
        {Utils::FormatTimeSecond, -65, "-01m -05s"},
        {Utils::FormatTimeDay, 86399, "23h 59m 59s"},
        {Utils::FormatTimeDay, 86400, "1d 00h 00m"},
        {Utils::FormatTimeDay, 90061, "1d 01h 01m"},
        {Utils::FormatTimeSingle, 61, "00h 01m 01s"},
        {Utils::FormatTime, 75, "1h 15m 00s"},
        {Utils::FormatTime, 45, "45m 00s"},
        {Utils::FormatTime, -60, "-1h 00m 00s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.format(c.value), c.expected) << c.value;
}

TEST(Utils, SecondSplitsTruncateTowardZero) {
    EXPECT_EQ(Utils::GetDays(172799.9f), 1);
    EXPECT_EQ(Utils::GetHours(7199.0f), 1);
    // 90000 is one day plus 3600 seconds, so the hour within the day is 1, not the total of 25.
    EXPECT_EQ(Utils::GetHoursInDay(90000.0f), 1);
    EXPECT_EQ(Utils::GetMinutes(3725.0f), 2);
    EXPECT_EQ(Utils::GetSeconds(3725.5f), 5);
    // -61 leaves a remainder of -1; rounding down instead would give 59.
    EXPECT_EQ(Utils::GetSeconds(-61.0f), -1);
}

TEST(Utils, ScrambleIsItsOwnInverseAndKeepsEveryCharacterSize) {
    // The samples mix characters of one, two, three and four UTF-8 bytes, so a key that pushed a
    // character into another length class would show up in the byte count below.
    const char* texts[] = {"",         "{\"count\":\"70\"}", "café crème",
                           "島の冒険", "🏝️ rocks 🐚", "qtzmwhe"};
    for (const char* t : texts) {
        const std::u16string original = engine::TextEncoding::Utf8ToUtf16(t);
        const std::u16string scrambled = Utils::XOROperator(original);
        ASSERT_EQ(scrambled.size(), original.size());
        EXPECT_EQ(Utils::XOROperator(scrambled), original) << t;
        EXPECT_EQ(engine::TextEncoding::Utf16ToUtf8(scrambled).size(), std::string(t).size()) << t;
        // An empty text has nothing to scramble and equals its own result.
        if (!original.empty()) {
            EXPECT_NE(scrambled, original);
        }
    }
    EXPECT_EQ(Utils::KEY.size(), 7u);
}

TEST(Utils, ToDateTimeReadsDayMonthYearOrGivesTheSmallestDate) {
    const auto date = Utils::ToDateTime("  25/12/2026  10:30:00 ", '/', ':', '.');
    // The expected value is midnight UTC on 25 December 2026: the time 10:30:00 in the input is
    // read past, and the surrounding blanks do no harm.
    EXPECT_DOUBLE_EQ(Utils::ConvertToUnixTime(date), 1798156800.0);
    // Empty text, a missing year, non-numeric parts and a day the month does not have all end in
    // the same fallback, without an exception.
    for (const char* bad : {"", "25/12", "x/y/z", "31/02/2026"}) {
        EXPECT_EQ(Utils::ToDateTime(bad, '/', ':', '.'), Utils::MinDateTime()) << bad;
    }
    EXPECT_DOUBLE_EQ(Utils::ConvertToUnixTime(Utils::ConvertFromUnixTime(1.5)), 1.5);
}

TEST(Utils, NoncesAndDigests) {
    const std::string nonce = Utils::GenerateRandomString(32);
    ASSERT_EQ(nonce.size(), 32u);
    EXPECT_EQ(nonce.find('W'), std::string::npos) << "the alphabet has no capital W";
    EXPECT_THROW(Utils::GenerateRandomString(0), std::invalid_argument);
    // The well-known SHA-256 result for "abc", as lower-case hex; upper-case digits would fail the
    // comparison.
    EXPECT_EQ(Utils::GenerateSHA256NonceFromRawNonce("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Utils, SmallHelpers) {
    std::vector<int> items{1, 2, 3, 4, 5, 6};
    Utils::Shuffle(items);
    // The order is random, so only the contents are compared. With six slots, a duplicated value
    // would have to push another one out of the set.
    EXPECT_EQ(std::set<int>(items.begin(), items.end()), (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Utils::ToHashSet({3, 3, 4}).size(), 2u);
    // 1994 splits into 1000, 900, 90 and 4: M, CM, XC, IV.
    EXPECT_EQ(Utils::ToRoman(1994), "MCMXCIV");
    EXPECT_EQ(Utils::ToRoman(0), "");
    EXPECT_THROW(Utils::ToRoman(4000), std::out_of_range);
    // The start value is a midnight UTC. Five seconds later the answer is the next midnight, not
    // the moment 24 hours ahead.
    EXPECT_EQ(Utils::GetNextDayUnixTime(1767225600 + 5), 1767225600 + 86400);
}

TEST(Utils, ConvertStringToEnumReadsAMembersExactName) {
    using game::AchievementType;
    using game::ZelMessageType;
    EXPECT_EQ(Utils::ConvertStringToEnum<ZelMessageType>("OnReceiveItem"), ZelMessageType::OnReceiveItem);
    EXPECT_EQ(Utils::ConvertStringToEnum<ZelMessageType>("None"), ZelMessageType::None);
    EXPECT_EQ(Utils::ConvertStringToEnum<ZelMessageType>("OnReplaceData"), ZelMessageType::OnReplaceData);
    EXPECT_EQ(Utils::ConvertStringToEnum<AchievementType>("CompleteDailyQuest"),
              AchievementType::CompleteDailyQuest);
    struct Case {
        const char* text;
        const char* message;
    };
    // Names only: a number, another case or surrounding blanks are not members.
    for (const Case& c : {Case{"onreceiveitem", "onreceiveitem is not defined in ZelMessageType"},
                          Case{"1", "1 is not defined in ZelMessageType"},
                          Case{" OnLevelUp", " OnLevelUp is not defined in ZelMessageType"},
                          Case{"", " is not defined in ZelMessageType"}}) {
        try {
            Utils::ConvertStringToEnum<ZelMessageType>(c.text);
            // Reached only when the conversion returns normally; without it a wrongly accepted
            // text would pass unnoticed.
            ADD_FAILURE() << "no error for \"" << c.text << "\"";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_THROW(Utils::ConvertStringToEnum<AchievementType>("ReceiveItems"), std::invalid_argument);
    EXPECT_STREQ(game::ZelMessageTypeName(ZelMessageType::OnLevelUp), "OnLevelUp");
    // A value without a member is printed as its number.
    EXPECT_STREQ(game::ZelMessageTypeName(static_cast<ZelMessageType>(77)), "77");
}

TEST(Utils, LogSizeLogsTheSizeOfTheObjectsType) {
    // The capture has to exist before the call whose entry it is to hold.
    engine::LogCapture log;
    const std::int64_t stamp = 0;
    Utils::LogSize("stamp", stamp);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Info);
    EXPECT_EQ(log.Entries()[0].message, "Size of stamp is 8 bytes");
}

namespace {
struct Row {
    std::string id;
    // The default is unlike zero, so a row read without an amount shows that the default survived.
    int amount = 7;
    ENGINE_FIELDS(Row, id, amount)
};
} // namespace

TEST(JsonHelper, ArraysGoThroughTheItemsWrapper) {
    // An empty array is a success holding no rows, unlike the "{}" below, which gives no result at
    // all.
    EXPECT_TRUE(game::JsonHelper::ArrayFromJson<Row>("[]")->empty());
    auto rows = game::JsonHelper::ArrayFromJson<Row>(R"([{"id":"m_01"},{"id":"m_02","amount":2}])");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].amount, 7);
    EXPECT_FALSE(game::JsonHelper::ArrayFromJson<Row>("{}"));
    // Reading takes a bare array, but writing wraps it in an object under "Items". The default
    // amount 7 is written out too.
    EXPECT_EQ(game::JsonHelper::ArrayToJsonString(*rows),
              R"({"Items":[{"id":"m_01","amount":7},{"id":"m_02","amount":2}]})");
}
