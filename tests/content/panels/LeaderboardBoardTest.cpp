// The ranking board on island 1 with a saved running event: its bands, the list frame and the pinned row
// by the player's rank, the arrows of moved ranks, the score bar and its text, and the milestone claims.
#include "IslandFixture.h"

#include "data/accessors/offers/DataWrapperEvent.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/records/saved/EventState.h"
#include "data/save/PlayerPrefController.h"
#include "engine/base/TimeUtil.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Slider.h"
#include "liveops/panels/LeaderboardElement.h"
#include "liveops/panels/LeaderboardIcon.h"
#include "liveops/panels/LeaderboardPanel.h"
#include "liveops/panels/LeaderboardRewardMilestone.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace game;

namespace {

// The saved state, the panel's data and each lookup in these tests use this one key; with
// different keys the panel would show one event and the checks read another.
constexpr const char* kTrigger = "level7";

// Each board test starts with Open, feeds rows from Board to the panel and reads the result back
// through the small getters. Open is meant to be called once per test, as it appends its reward
// bands to the shared data.
class LeaderboardBoardTest : public testsupport::IslandFixture {
protected:
    using UserData = LeaderboardPanel::UserData;

    // Saves a running event with the given score and shows the panel for it. A milestone reads
    // score, item, count, with "|" between them: "100,ss_001,5" pays 5 of ss_001 from a score of
    // 100 on.
    void Open(int score, const std::string& milestones = "100,ss_001,5|300,ss_001,10|600,m_01,2") {
        // A fatal failure inside RunToIsland returns only from that function; the wrapper makes
        // Open stop as well instead of working on an island that did not load.
        ASSERT_NO_FATAL_FAILURE(RunToIsland());
        engine.RunSeconds(1);
        EventState state;
        state.id = "event-1";
        state.triggerPoint = kTrigger;
        state.score = score;
        // The event has to be saved before the panel is set up, because the saved state is looked
        // up and dereferenced for SetupData.
        DataWrapperEvent::StartEvent(state);
        data.id = "event-1";
        data.triggerPoint = kTrigger;
        data.milestones = milestones;
        // An hour from the clock's now.
        data.endTime =
            engine::TimeUtil::kUnixEpochTicks +
            (static_cast<int64_t>(TimeManager::UnixTimeNow()) + 3600) * engine::TimeUtil::kTicksPerSecond;
        // Bands of first rank, last rank and reward, both ends included. Together they cover ranks
        // 1 to 100 without a gap, so a rank such as 150 lies outside them all.
        for (const auto& [from, to, reward] :
             {std::tuple{1, 1, "ss_001,100"}, std::tuple{2, 3, "ss_001,50"}, std::tuple{4, 10, "ss_001,20"},
              std::tuple{11, 100, "ss_001,5"}})
            data.rewards.push_back({from, to, reward});
        panel = LeaderboardPanel::Instance();
        ASSERT_NE(panel, nullptr);
        panel->SetupData(data, *DataWrapperEvent::GetEventState(kTrigger));
        panel->Show({});
        // Gives the opening animation time to end; the first test relies on it when it expects the
        // popup at full scale.
        engine.RunSeconds(0.6);
    }
    // A board of `count` rows with the player at `self` (1-based; 0: not on it).
    static std::vector<UserData> Board(int count, int self, const std::string& prefix = "u") {
        // Scores fall by one per row, from 999 for the first, so the rows are already in rank
        // order. Since the count starts at 1, a `self` of 0 marks no row.
        std::vector<UserData> rows;
        for (int i = 1; i <= count; ++i)
            rows.push_back(
                {prefix + std::to_string(i), "Name " + std::to_string(i), "3", 1000 - i, i == self});
        return rows;
    }
    // Ranks start at 1 and the elements at 0. A rank without an element throws from at() instead
    // of reading past the end.
    LeaderboardElement* Row(int rank) const { return panel->elements.at(rank - 1).Get(); }
    float ListHeight() const { return engine::RectTransform::Of(panel->rankScrollView.Get()).sizeDelta().y; }
    bool PinnedShown() const { return panel->playerElement.Get()->gameObject()->activeSelf(); }

    // Kept as a member so that a test can change it, for example the end time, and set the panel
    // up again.
    LeaderboardPanel::EventData data;
    LeaderboardPanel* panel = nullptr;
};

TEST_F(LeaderboardBoardTest, TheBandsTheListFrameAndThePinnedRowFollowThePlayersRank) {
    Open(320);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(panel->popup.Get()->transform().localScale.x, 1);
    EXPECT_EQ(panel->GetRewards(3).at(0).count, 50) << "the second band";
    EXPECT_EQ(panel->GetRewards(150).at(0).count, 5) << "no band holds it: the last";
    EXPECT_EQ(panel->GetRewards(1).at(0).count, 100);

    // Set before the board is filled, so the player's row can take this name in place of "Name 2"
    // from the row data.
    PlayerPrefController::SetPlayerName("Me");
    panel->UpdateBoard(Board(12, 2));
    EXPECT_FLOAT_EQ(ListHeight(), LeaderboardPanel::LIST_HEIGHT_TOP);
    EXPECT_FALSE(PinnedShown());
    EXPECT_EQ(Row(2)->textName.Get()->text.get(), "Me") << "the local name on the player's row";
    EXPECT_EQ(Row(2)->gameObject()->name(), "u2");
    EXPECT_FALSE(panel->loadingIcon.Get()->activeSelf());
    EXPECT_FALSE(Row(1)->textTop.Get()->gameObject()->activeSelf()) << "a cup, no number, for 1 to 3";
    EXPECT_TRUE(Row(1)->cup.Get()->gameObject()->activeSelf());
    EXPECT_TRUE(Row(5)->textTop.Get()->gameObject()->activeSelf());
    EXPECT_FALSE(Row(5)->cup.Get()->gameObject()->activeSelf());

    // The same twelve rows with the player moved from rank 2 to 12, so the other list height and
    // the pinned row can only come from the rank.
    panel->UpdateBoard(Board(12, 12));
    EXPECT_FLOAT_EQ(ListHeight(), LeaderboardPanel::LIST_HEIGHT_PINNED);
    EXPECT_TRUE(PinnedShown());
    EXPECT_EQ(panel->playerElement.Get()->Top, 12);
    EXPECT_EQ(panel->playerElement.Get()->textName.Get()->text.get(), "Me");
    EXPECT_EQ(LeaderboardIcon::RankOf(Board(12, 12)), 12);
    EXPECT_EQ(LeaderboardIcon::RankOf(Board(12, 0)), std::nullopt) << "a board without the player's row";
}

TEST_F(LeaderboardBoardTest, AMovedRankShowsItsArrowAndANewcomerNone) {
    Open(0);
    std::vector<UserData> before = Board(6, 0);
    // The first board is the one the next is compared with; arrows need an earlier rank for the
    // same id.
    panel->UpdateBoard(before);
    // u5 moves from 5 to 3, u3 from 3 to 5; a newcomer takes rank 6.
    std::vector<UserData> after = before;
    std::swap(after[2], after[4]);
    // Takes the place of u6, so rank 6 has been filled before but this id has not: arrows must go
    // by the id, not by the row.
    after[5] = {"new", "Newcomer", "0", 1, false};
    panel->UpdateBoard(after);
    // Gives the up arrow first and the down arrow second.
    auto arrows = [&](int rank) {
        return std::pair{Row(rank)->arrowUp.Get()->activeSelf(), Row(rank)->arrowDown.Get()->activeSelf()};
    };
    EXPECT_EQ(Row(3)->Id, "u5");
    EXPECT_EQ(arrows(3), (std::pair{true, false})) << "up from 5 to 3";
    EXPECT_EQ(arrows(5), (std::pair{false, true})) << "down from 3 to 5";
    EXPECT_EQ(arrows(6), (std::pair{false, false})) << "new on the board";
    EXPECT_EQ(arrows(1), (std::pair{false, false})) << "unmoved";
}

TEST_F(LeaderboardBoardTest, TheBarAndItsTextFollowTheScoreAndTheMarkersStandByScore) {
    Open(320, "100, ss_001, 5 | 300,ss_001,10|600 ,m_01,2");
    ASSERT_EQ(panel->milestones.size(), 3u) << "blanks removed";
    // The bar is measured against the highest milestone: 320 of 600 is about 0.533.
    EXPECT_NEAR(panel->sliderProgress.Get()->normalizedValue(), 320.0f / 600.0f, 1e-4);
    EXPECT_EQ(panel->textProgress.Get()->text.get(), "320 / 600 points");
    const float width = engine::RectTransform::Of(panel->mileStoneHolder.Get()).size().x;
    const LeaderboardRewardMilestone* second = panel->milestoneElements.at(1).Get();
    // A marker stands at its share of the highest score, not at even steps: 300 of 600 puts the
    // second one at half the width.
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(second->gameObject()).anchoredPosition().x, width * 300 / 600);
    EXPECT_TRUE(second->highlight.Get()->activeSelf()) << "reached, not claimed";
    EXPECT_FALSE(panel->milestoneElements.at(2).Get()->highlight.Get()->activeSelf());

    // Only the saved state is changed, and the panel is not set up again, so UpdateScore has to
    // read the score from there.
    DataWrapperEvent::GetEventState(kTrigger)->score = 600;
    panel->UpdateScore();
    EXPECT_EQ(panel->textProgress.Get()->text.get(), "Max");
    EXPECT_FLOAT_EQ(panel->sliderProgress.Get()->normalizedValue(), 1);
}

TEST_F(LeaderboardBoardTest, AClaimedMarkerPaysOnceIsDimmedAndIgnoresTaps) {
    Open(320);
    const int gems = DataWrapperItem::Gem();
    LeaderboardRewardMilestone* first = panel->milestoneElements.at(0).Get();
    LeaderboardRewardMilestone* last = panel->milestoneElements.at(2).Get();
    // The last milestone needs 600 and the score is 320, so this tap must leave no claim behind.
    last->OnClick();
    EXPECT_TRUE(DataWrapperEvent::GetEventState(kTrigger)->rewardsClaimed.empty()) << "below its score";
    first->OnClick();
    first->OnClick();
    // The claim is tried a third time through the panel itself, past the marker's own handling.
    // Three tries together may add only the 5 gems of "100,ss_001,5".
    panel->OnClickMileStone(*first);
    EXPECT_EQ(DataWrapperItem::Gem(), gems + 5);
    // Claims are saved as positions in the milestone list, so the first one is 0 and not its score
    // of 100.
    EXPECT_EQ(DataWrapperEvent::GetEventState(kTrigger)->rewardsClaimed, std::vector<int>{0});
    EXPECT_TRUE(first->tick.Get()->activeSelf());
    EXPECT_FALSE(first->highlight.Get()->activeSelf());
    EXPECT_FLOAT_EQ(first->canvasGroup.Get()->alpha, LeaderboardRewardMilestone::CLAIMED_ALPHA);
    EXPECT_FALSE(first->canvasGroup.Get()->interactable);

    // Opened again, the saved claim is shown.
    panel->OnClickClose();
    engine.RunSeconds(0.6);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    panel->SetupData(data, *DataWrapperEvent::GetEventState(kTrigger));
    panel->Show({});
    EXPECT_TRUE(panel->milestoneElements.at(0).Get()->tick.Get()->activeSelf());
    // The second milestone is reached at 320 but was not claimed, so a tick here would mean the
    // panel confuses the two.
    EXPECT_FALSE(panel->milestoneElements.at(1).Get()->tick.Get()->activeSelf());
}

TEST_F(LeaderboardBoardTest, TheCountdownClosesTheBoardAtTheEventsEnd) {
    Open(0);
    EXPECT_FALSE(panel->textCountDown.Get()->text.get().empty());
    int closed = 0;
    // The board from Open is closed first, so that the next Show is a fresh opening with its own
    // callback and end time.
    panel->OnClickClose();
    engine.RunSeconds(0.6);
    data.endTime = engine::TimeUtil::kUnixEpochTicks +
                   (static_cast<int64_t>(TimeManager::UnixTimeNow()) + 2) * engine::TimeUtil::kTicksPerSecond;
    panel->SetupData(data, *DataWrapperEvent::GetEventState(kTrigger));
    panel->Show([&closed] { ++closed; });
    // Four seconds cover the two left on the event and the closing animation. The count must be
    // exactly one, so a countdown that went on closing after the end would show.
    engine.RunSeconds(4);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(LeaderboardBoardTest, ARowsAvatarNumberFollowsItsText) {
    // AvatarNumber is static and needs no open board, so the event and the panel are left out
    // here; only the saved avatar index matters.
    ASSERT_NO_FATAL_FAILURE(RunToIsland());
    PlayerPrefController::SetAvatarIndex(6);
    struct Case {
        const char* text;
        bool isPlayer;
        const char* shown; // "" for a random 1 to 11
    };
    // "0" stands for no choice in the row: the player then gets the saved 6, others a random
    // number. Text that is not a whole number, such as "x" or "2.5", gives "1", and a number above
    // 11 such as "12" is kept as it is.
    for (const Case& c :
         {Case{"0", true, "6"}, Case{"7", false, "7"}, Case{"12", true, "12"}, Case{"x", false, "1"},
          Case{"", true, "1"}, Case{"2.5", false, "1"}, Case{"0", false, ""}}) {
        SCOPED_TRACE(std::string(c.text) + (c.isPlayer ? " (player)" : ""));
        const std::string shown = LeaderboardElement::AvatarNumber(c.text, c.isPlayer);
        if (*c.shown != 0) {
            EXPECT_EQ(shown, c.shown);
        } else {
            // A random number has no single expected value, so its range is checked. If the result
            // were not a number, stoi would throw and fail the test.
            const int number = std::stoi(shown);
            EXPECT_GE(number, 1);
            EXPECT_LE(number, 11);
        }
    }
}

} // namespace
