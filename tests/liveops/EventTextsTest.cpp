// The ranking-event texts read part by part: what reads, what is skipped, and that a written list reads
// back the same.
#include "liveops/events/EventTexts.h"
#include "liveops/events/LeaderboardController.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// Checks the parsers and writers of the event texts, where parts are separated by a bar and fields
// by a comma. A part that does not read is dropped on its own and logged, while its neighbours
// survive in order. The remaining tests cover score types, whose first part is a label, and round
// trips from written text back to equal values.
TEST(EventTexts, RewardsAndMilestonesReadEveryWellFormedPartAndSkipTheRest) {
    struct Case {
        const char* text;
        std::vector<CountObject> rewards;
        int skipped;
    };
    // Spaces around a count are accepted. The fourth text loses all five parts: a count that is no
    // number, an empty id, zero, a negative, and a value too large for 32 bits. An empty text has
    // no parts and logs nothing, but a trailing bar leaves an empty part that counts as skipped.
    const std::vector<Case> cases = {
        {"ss_001,20", {{"ss_001", 20}}, 0},
        {"ss_001, 20 |m_01,3", {{"ss_001", 20}, {"m_01", 3}}, 0},
        {"ss_001,20|m_01", {{"ss_001", 20}}, 1},
        {"ss_001,x|,5|m_01,0|m_02,-1|m_03,99999999999", {}, 5},
        {"", {}, 0},
        {"ss_001,20|", {{"ss_001", 20}}, 1},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        const std::vector<CountObject> read = LeaderboardController::FormatRewards(c.text);
        ASSERT_EQ(read.size(), c.rewards.size()) << c.text;
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].id, c.rewards[i].id) << c.text;
            EXPECT_EQ(read[i].count, c.rewards[i].count) << c.text;
        }
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "skipped"), c.skipped) << c.text;
    }

    // Two of four parts read, so the milestone at 300 gets index 1, although it was third in the
    // text.
    const std::vector<MilestoneInfo> mileStones =
        LeaderboardController::FormatMileStone("100,ss_003,50|bad|300,ss_001,5|400,ss_001");
    ASSERT_EQ(mileStones.size(), 2u) << "the parts that read keep their order; the index counts them";
    EXPECT_EQ(mileStones[0], (MilestoneInfo{100, {"ss_003", 50}}));
    EXPECT_EQ(mileStones[1], (MilestoneInfo{300, {"ss_001", 5}}));
    EXPECT_TRUE(LeaderboardController::FormatMileStone("100,ss_003").empty());
}

TEST(EventTexts, TheScoreTypeSkipsItsLabelAndKeepsAnItemsFirstPoints) {
    EXPECT_EQ(EventTexts::ReadScoreType("x|m_01,5|t_02,10"),
              (std::map<std::string, int>{{"m_01", 5}, {"t_02", 10}}));
    EXPECT_EQ(EventTexts::ReadScoreType("m_01,5"), (std::map<std::string, int>{})) << "part 0 is the label";
    // The repeated m_01 keeps 5, not 9, and t_02 is left out because it has no points.
    EXPECT_EQ(EventTexts::ReadScoreType("x|m_01,5|m_01,9|t_02"), (std::map<std::string, int>{{"m_01", 5}}));
}

TEST(EventTexts, WrittenListsReadBackTheSame) {
    // The space inside the second id must survive, unlike the spaces around a count.
    const std::vector<CountObject> rewards = {{"ss_001", 20}, {"m 01", 3}};
    const auto read = EventTexts::ReadRewards(EventTexts::WriteRewards(rewards));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].id, "m 01");
    // A milestone's score may be negative or the largest 32-bit value; the reward count's lower
    // limit does not apply to it.
    const std::vector<MilestoneInfo> mileStones = {{-5, {"a", 1}}, {2147483647, {"b", 2}}};
    EXPECT_EQ(EventTexts::ReadMileStones(EventTexts::WriteMileStones(mileStones)), mileStones);
    // The writer needs a label, because the reader drops part 0 and would otherwise lose the first
    // pair.
    const std::map<std::string, int> points = {{"m_01", 5}, {"t_02", 10}};
    EXPECT_EQ(EventTexts::ReadScoreType(EventTexts::WriteScoreType("x", points)), points);
}

} // namespace
