// .NET-compatible formatting and parsing: the forms the game's texts and sheets depend on.
#include "engine/base/DotNetFormat.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::DotNetFormat;
using engine::FormatArg;

// Checks number formatting and parsing against tables of inputs and exact expected results.
// Composite formats fill placeholders in a text, and ToString applies a single standard or custom
// format to one value. Errors show in different ways: Format logs one error and returns its text
// unchanged, while ToString and the parsers return an empty optional. Rounding to even and
// conversion to a 32-bit integer have a table and checks of their own.
TEST(DotNetFormat, CompositeFormatsPadAlignAndEscape) {
    EXPECT_EQ(DotNetFormat::Format("{0:0}h {1:00}m {2:00}s", 1, 2, 5), "1h 02m 05s");
    EXPECT_EQ(DotNetFormat::Format("{0:00}m {1:00}s", -5, 0), "-05m 00s");
    EXPECT_EQ(DotNetFormat::Format("{0}d{1:D2}h", 3, 7), "3d07h");
    EXPECT_EQ(DotNetFormat::Format("{0:D2}|{1:D2}|{2:D3}", -5, 123, 7), "-05|123|007");
    // A positive width aligns right and a negative one left, each padding to 5 characters. Spaces
    // around the width are accepted, and the number format still applies after it.
    EXPECT_EQ(DotNetFormat::Format("[{0,5}|{1,-5}|{0, 3 :D2}]", 42, "ab"), "[   42|ab   | 42]");
    EXPECT_EQ(DotNetFormat::Format("{{{0}}} {1} {2} {3}", 7, true, "text", std::string("s")),
              "{7} True text s");
    EXPECT_EQ(DotNetFormat::Format("{1}/{0}", "a", "b"), "b/a");
    EXPECT_EQ(DotNetFormat::Format("{0:D2} ignores formats on text", "x"), "x ignores formats on text");
    EXPECT_EQ(DotNetFormat::Format("no placeholders"), "no placeholders");
}

TEST(DotNetFormat, MalformedFormatsAreLoggedAndShownUnchanged) {
    const char* bad[] = {"{0", "{1}", "}", "a } b", "{a}", "{0,}", "{0:{1}}", "{-1}", "{0:D2}"};
    for (const char* format : bad) {
        engine::LogCapture log;
        // "D" takes integers only, so this one format is well formed and fails only when it is
        // given 2.5. The others fail with an integer too, "{1}" because there is just one
        // argument.
        std::string out = std::string(format) == "{0:D2}" ? DotNetFormat::Format(format, 2.5)
                                                          : DotNetFormat::Format(format, 1);
        EXPECT_EQ(out, format);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << format;
    }
}

TEST(DotNetFormat, StandardNumericFormats) {
    struct Case {
        FormatArg value;
        const char* format;
        const char* expected;
    };
    // Exact halves go to the even digit: 0.125 gives 0.12 and 2.5 gives 2. 2.675 gives 2.67 for
    // another reason, as the nearest double lies slightly below it. A value that rounds to zero
    // loses its minus sign. Hexadecimal output of -1 shows the width of the type: 8 digits for 32
    // bits, 16 for 64.
    const Case cases[] = {
        {5, "D", "5"},
        {-5, "D2", "-05"},
        {0, "D3", "000"},
        {std::int64_t{-9223372036854775807LL - 1}, "D", "-9223372036854775808"},
        {255, "X", "FF"},
        {255, "x4", "00ff"},
        {-1, "X", "FFFFFFFF"},
        {std::int64_t{-1}, "X", "FFFFFFFFFFFFFFFF"},
        {5, "F2", "5.00"},
        {2.675, "F2", "2.67"},
        {0.125, "F2", "0.12"},
        {2.5, "F0", "2"},
        {3.5, "F0", "4"},
        {-2.5, "F0", "-2"},
        {1.0, "F", "1.00"},
        {-0.001, "F2", "0.00"},
        {1234.5, "N0", "1,234"},
        {-1234567, "N0", "-1,234,567"},
        {1234.5678, "N2", "1,234.57"},
        {999.995, "N2", "1,000.00"},
        {0.1234, "P", "12.34 %"},
        {1, "P0", "100 %"},
        {1234.5678, "E2", "1.23E+003"},
        {0.0, "e", "0.000000e+000"},
        {-12.5, "C",
         "-\xC2\xA4"
         "12.50"},
        {12345, "G", "12345"},
        {123456.0, "G5", "1.2346E+05"},
        {12345.0, "G5", "12345"},
        {0.1, "G", "0.1"},
        {0.1, "", "0.1"},
        {1.0 / 3, "G", "0.3333333333333333"},
        {0.1f, "G", "0.1"},
        {1e15, "G", "1E+15"},
        {123456789012345.0, "G", "123456789012345"},
        {0.0001, "G", "0.0001"},
        {0.00001, "G", "1E-05"},
        {-0.0, "G", "0"},
        {0.1, "R", "0.1"},
        {std::numeric_limits<double>::quiet_NaN(), "F2", "NaN"},
        {-std::numeric_limits<double>::infinity(), "0", "-Infinity"},
        {std::uint64_t{18446744073709551615ULL}, "N0", "18,446,744,073,709,551,615"},
    };
    for (const Case& c : cases) {
        auto text = DotNetFormat::ToString(c.value, c.format);
        // Stops at a refused format, since reading the text of an empty optional below would be
        // undefined behaviour.
        ASSERT_TRUE(text) << c.format << " -> " << c.expected;
        EXPECT_EQ(*text, c.expected) << c.format;
    }
    EXPECT_FALSE(DotNetFormat::ToString(2.5, "D2")) << "D is for integers only";
    EXPECT_FALSE(DotNetFormat::ToString(2.5, "X")) << "X is for integers only";
    EXPECT_FALSE(DotNetFormat::ToString(5, "R")) << "R is for floating point only";
    EXPECT_FALSE(DotNetFormat::ToString(5, "Z"));
}

TEST(DotNetFormat, CustomNumericFormats) {
    struct Case {
        FormatArg value;
        const char* format;
        const char* expected;
    };
    // Each trailing comma divides by 1000, so 1500000 with two of them becomes 1.5 and rounds to
    // 2. Digits fill placeholders from the right and surplus ones go in front, giving 1234-56.
    // Sections separated by semicolons serve positive, negative and zero values; -0.001 rounds to
    // zero first and so uses the third. An empty second section falls back to the first, with a
    // minus sign.
    const Case cases[] = {
        {5, "0", "5"},
        {-5, "00", "-05"},
        {123, "00", "123"},
        {2.5, "0", "2"},
        {3.5, "0", "4"},
        {0, "#", ""},
        {0, "0", "0"},
        {1, "0.00", "1.00"},
        {1234.5, "#,##0.##", "1,234.5"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {0.25, "0%", "25%"},
        {0.5, "0.0\xE2\x80\xB0", "500.0\xE2\x80\xB0"},
        {1234567, "#,,", "1"},
        {1500000, "0,,", "2"},
        {1234, "00-00", "12-34"},
        {123456, "00-00", "1234-56"},
        {5, "#-#", "-5"},
        {-5, "0;(0);zero", "(5)"},
        {0, "0;(0);zero", "zero"},
        {7, "0;(0);zero", "7"},
        {-0.001, "0.0;(0.0);zero", "zero"},
        {-5, "0;", "-5"},
        {5, "'#'0", "#5"},
        {5, "\\#0 \"pts\"", "#5 pts"},
        {1.5, ".00", "1.50"},
        {0.5, ".00", ".50"},
        {-0.04, "0.0", "0.0"},
        {5, "abc", "abc"},
        {99, "0.#", "99"},
    };
    for (const Case& c : cases) {
        auto text = DotNetFormat::ToString(c.value, c.format);
        ASSERT_TRUE(text) << c.format;
        EXPECT_EQ(*text, c.expected) << c.format;
    }
}

TEST(DotNetFormat, RoundsHalvesToEven) {
    struct Case {
        double value;
        double rounded;
    };
    // The last two catch the shortcut of adding 0.5 and rounding down. 0.49999999999999994 + 0.5
    // comes out as 1, and at 4503599627370497 neighbouring doubles are 1 apart, so the added half
    // would move the value to the next even number.
    const Case cases[] = {{2.5, 2},
                          {3.5, 4},
                          {-2.5, -2},
                          {-3.5, -4},
                          {0.5, 0},
                          {1.5, 2},
                          {2.4, 2},
                          {2.6, 3},
                          {-2.6, -3},
                          {0.49999999999999994, 0},
                          {4503599627370497.0, 4503599627370497.0}};
    for (const Case& c : cases)
        EXPECT_EQ(DotNetFormat::RoundHalfEven(c.value), c.rounded) << c.value;
    EXPECT_EQ(DotNetFormat::RoundToInt(2.5), 2);
    EXPECT_EQ(DotNetFormat::RoundToInt(-7.5), -8);
    // Values beyond the 32-bit range stop at its limits, and NaN becomes 0; a plain cast would be
    // undefined behaviour in these cases.
    EXPECT_EQ(DotNetFormat::RoundToInt(1e20), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(DotNetFormat::RoundToInt(-1e20), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(DotNetFormat::RoundToInt(std::nan("")), 0);
}

TEST(DotNetFormat, LenientIntegerParse) {
    struct Case {
        std::string text;
        std::optional<std::int32_t> value;
    };
    // Surrounding white space, one sign and leading zeros are accepted, and so are trailing NUL
    // characters, for which the length 3 is passed explicitly to keep them in the string. A sign
    // must touch its digits. Numbers just outside the range give no value instead of wrapping
    // round.
    const Case cases[] = {
        {"42", 42},
        {" 42 ", 42},
        {"\t-12\r\n", -12},
        {"+7", 7},
        {"-0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {std::string("5\0\0", 3), 5},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"1 2", std::nullopt},
        {"1.0", std::nullopt},
        {"1,000", std::nullopt},
        {"0x1F", std::nullopt},
        {"+-1", std::nullopt},
        {"- 1", std::nullopt},
        {"\xD9\xA3", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DotNetFormat::ParseInt(c.text), c.value) << "'" << c.text << "'";
    // The smallest 64-bit value must parse although its positive counterpart does not fit; one
    // past the largest is refused.
    EXPECT_EQ(DotNetFormat::ParseLong(" -9223372036854775808 "), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(DotNetFormat::ParseLong("9223372036854775808"), std::nullopt);
}

TEST(DotNetFormat, InvariantDoubleParse) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Too large a number becomes infinity and too small a one becomes 0; neither counts as an
    // error. Commas are accepted between digits but not at the start, and an exponent mark needs
    // digits after it.
    const Case cases[] = {
        {"1.5", 1.5},
        {" -2.5e3 ", -2500},
        {"1,000.25", 1000.25},
        {".5", 0.5},
        {"5.", 5},
        {"+1E-2", 0.01},
        {"1e400", INFINITY},
        {"1e-400", 0.0},
        {"Infinity", INFINITY},
        {"-infinity", -INFINITY},
        {"abc", std::nullopt},
        {"1e", std::nullopt},
        {"", std::nullopt},
        {"1.2.3", std::nullopt},
        {",5", std::nullopt},
        {"1,5e", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DotNetFormat::ParseDouble(c.text), c.value) << c.text;
    // NaN is not equal to itself, so it cannot be a row in the table above, which compares with
    // EXPECT_EQ.
    auto nan = DotNetFormat::ParseDouble("NaN");
    ASSERT_TRUE(nan);
    EXPECT_TRUE(std::isnan(*nan));
}

} // namespace
