// Reading a program's options: values, numbers and the answers to misuse.
#include "app/shell/CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// argv as a program receives it: writable texts that outlive the reader.
struct Arguments {
    explicit Arguments(std::vector<std::string> words)
        : texts(std::move(words)) {
        // The pointers are taken from the member once it holds its final strings, because moving a
        // short string can move its characters. A copied Arguments would still point into the
        // texts of the one it was copied from.
        for (std::string& text : texts)
            pointers.push_back(text.data());
    }
    // The count covers the program's name too, and pointers has no closing null, so a reader has
    // to stop at argc().
    int argc() const { return static_cast<int>(pointers.size()); }
    char** argv() { return pointers.data(); }

    std::vector<std::string> texts;
    std::vector<char*> pointers;
};

// CountUsage takes no arguments, so its count lives outside any test; the test that reads it sets
// it to zero first.
int usageCalls = 0;
void CountUsage() {
    ++usageCalls;
}

} // namespace

TEST(CommandLine, StepsThroughOptionsAndTheValuesTheyConsume) {
    Arguments words({"island-sim", "--data-dir", "/tmp/d", "--summary", "--script", "--seconds"});
    game::CommandLine args("island-sim", words.argc(), words.argv());
    ASSERT_TRUE(args.Next());
    EXPECT_EQ(args.option(), "--data-dir");
    EXPECT_EQ(args.Value(), "/tmp/d");
    ASSERT_TRUE(args.Next());
    EXPECT_EQ(args.option(), "--summary");
    ASSERT_TRUE(args.Next());
    EXPECT_EQ(args.option(), "--script");
    EXPECT_EQ(args.Value(), "--seconds") << "a value may look like an option";
    EXPECT_FALSE(args.Next());
    // Asking again at the end has to stay false and not step past the last argument.
    EXPECT_FALSE(args.Next());
}

TEST(CommandLine, AProgramWithoutArgumentsHasNoOptions) {
    Arguments words({"island"});
    EXPECT_FALSE(game::CommandLine("island", words.argc(), words.argv()).Next());
    // With no arguments at all there is not even a program name in argv, so the reader must not
    // touch the null pointer.
    EXPECT_FALSE(game::CommandLine("island", 0, nullptr).Next());
}

TEST(CommandLine, NumbersAreReadInFullOrNotAtAll) {
    struct Case {
        std::string text;
        std::optional<double> number;
    };
    // The refused texts include ones that begin like a number: "10s" must not be read as 10, nor
    // "1.5.2" as 1.5.
    const std::vector<Case> cases = {
        {"10", 10.0},
        {"0.5", 0.5},
        {"-3", -3.0},
        {"1767225600", 1767225600.0},
        {"1e3", 1000.0},
        {"", std::nullopt},
        {"ten", std::nullopt},
        {"10s", std::nullopt},
        {"1.5.2", std::nullopt},
        {" ", std::nullopt},
    };
    for (const Case& c : cases) {
        Arguments words({"island-sim", "--seconds", c.text});
        game::CommandLine args("island-sim", words.argc(), words.argv());
        ASSERT_TRUE(args.Next());
        EXPECT_EQ(args.Number(), c.number) << "\"" << c.text << "\"";
        // This holds for the refused texts as well: "ten" is used up as the value of --seconds and
        // does not come back as an option.
        EXPECT_FALSE(args.Next()) << "the number is consumed";
    }
}

TEST(CommandLine, AScreenSizeIsWxHInOneArgumentOrWAndHInTwo) {
    struct Case {
        std::vector<std::string> words;
        std::optional<std::pair<int, int>> size;
        bool restLeft; // an argument after the size is left for the next option
    };
    // The limits are tested from both sides: 64 and 16384 are accepted, 63 and 16385 refused.
    // "540x" lacks its height, and "540" followed by "--summary" has no number to pair with.
    const std::vector<Case> cases = {
        {{"540", "960"}, std::pair{540, 960}, false},
        {{"450x800"}, std::pair{450, 800}, false},
        {{"1080", "2400", "--summary"}, std::pair{1080, 2400}, true},
        {{"1000x700", "--summary"}, std::pair{1000, 700}, true},
        {{"64", "16384"}, std::pair{64, 16384}, false},
        {{"63", "960"}, std::nullopt, false},
        {{"540", "16385"}, std::nullopt, false},
        {{"540x"}, std::nullopt, false},
        {{"540", "--summary"}, std::nullopt, false},
        {{"-540", "960"}, std::nullopt, true},
        {{"5.5", "960"}, std::nullopt, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> all = {"island-sim", "--size"};
        all.insert(all.end(), c.words.begin(), c.words.end());
        Arguments words(all);
        game::CommandLine args("island-sim", words.argc(), words.argv());
        ASSERT_TRUE(args.Next());
        const auto size = args.ScreenSize();
        const std::string shown = c.words.front() + (c.words.size() > 1 ? " " + c.words[1] : "");
        ASSERT_EQ(size.has_value(), c.size.has_value()) << shown;
        // The assertion above has shown that both sizes are present or both absent, so c.size can
        // be read here.
        if (size) {
            EXPECT_EQ(std::pair(size->width, size->height), *c.size) << shown;
        }
        // After {"1080", "2400", "--summary"} Next has to find --summary; after {"540", "960"}
        // nothing is left. What follows a refused size is not checked.
        if (c.size) {
            EXPECT_EQ(args.Next(), c.restLeft) << shown;
        }
    }
}

TEST(CommandLine, HelpPrintsTheUsageAndAnUnknownOptionIsAnError) {
    Arguments words({"island", "--help", "-h", "--fly"});
    game::CommandLine args("island", words.argc(), words.argv());
    // Two help options and one unknown option each print the usage, which makes the 3 expected at
    // the end.
    usageCalls = 0;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(args.Next());
        // CountUsage writes nothing, so whatever is captured comes from NotOwn itself.
        testing::internal::CaptureStderr();
        EXPECT_EQ(args.NotOwn(CountUsage), 0) << args.option();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    ASSERT_TRUE(args.Next());
    testing::internal::CaptureStderr();
    EXPECT_EQ(args.NotOwn(CountUsage), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "island: unknown option --fly\n");
    EXPECT_EQ(usageCalls, 3);
}

TEST(CommandLineDeathTest, AnOptionWithoutItsValueEndsTheProgram) {
    // In this style the child process runs the test binary again from its start instead of going
    // on from a fork, which holds up when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Arguments words({"island-sim", "--utc"});
    game::CommandLine args("island-sim", words.argc(), words.argv());
    ASSERT_TRUE(args.Next());
    // The arguments end at --utc, so Value has nothing to return and leaves with 2, the same code
    // NotOwn gives for an unknown option.
    EXPECT_EXIT(args.Value(), testing::ExitedWithCode(2), "island-sim: --utc needs a value");
}
