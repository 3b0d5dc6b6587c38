// The end-of-event reward popup on island 1: the cup and rank of a page, its reward slots and milestone
// strip, the pages waiting in line, and the final close that runs the callbacks once and pays nothing.
#include "IslandFixture.h"

#include "data/accessors/player/DataWrapperItem.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "liveops/panels/LeaderboardRewardPanel.h"
#include "progression/rewards/PopupGiftElement.h"

using namespace game;

namespace {

// Brings the game to the island and holds the reward popup for each test. Pages go in through
// Show, which lines them up while one is open, or straight through InitPanel, which refills the
// popup at once.
class RewardPanel : public testsupport::IslandFixture {
protected:
    void SetUp() override {
        RunToIsland();
        Frames(30);
        panel = LeaderboardRewardPanel::Instance();
        ASSERT_NE(panel, nullptr);
    }
    // Looks at the whole chain of parents, so a slot inside a hidden strip counts as not shown,
    // and so does a null object.
    static bool Shown(const engine::GameObject* object) {
        return object != nullptr && object->activeInHierarchy();
    }
    // Returns the index of the active cup, or -1 when there is none. A second active cup is
    // reported here, so the callers compare a single index.
    int ShownCup() const {
        int shown = -1;
        for (std::size_t i = 0; i < panel->cups.size(); ++i) {
            if (!panel->cups[i].Get()->activeSelf()) continue;
            EXPECT_EQ(shown, -1) << "one cup at a time";
            shown = static_cast<int>(i);
        }
        return shown;
    }
    static LeaderboardRewardPage Page(int top, std::vector<CountObject> rank,
                                      std::vector<CountObject> mileStones,
                                      const std::string& triggerPoint = "level7") {
        return LeaderboardRewardPage{top, std::move(rank), std::move(mileStones), triggerPoint};
    }
    LeaderboardRewardPanel* panel = nullptr;
};

TEST_F(RewardPanel, APageShowsTheCupOfItsRankAndTheRankAboveThree) {
    ASSERT_EQ(panel->cups.size(), 3u);
    struct Case {
        int top;
        int cup;
        bool rankShown;
    };
    // Ranks 1 to 3 have a cup each and no number. Rank 7 shares the cup of rank 3, index 2, and
    // shows its number; rank 0 falls back to the first cup without a number.
    for (const Case c :
         {Case{1, 0, false}, Case{2, 1, false}, Case{3, 2, false}, Case{7, 2, true}, Case{0, 0, false}}) {
        panel->Show(Page(c.top, {{"ss_001", 20}}, {}), {});
        Frames(40);
        EXPECT_EQ(ShownCup(), c.cup) << "rank " << c.top;
        EXPECT_EQ(Shown(panel->textTop.Get()->gameObject()), c.rankShown) << "rank " << c.top;
        if (c.rankShown) {
            EXPECT_EQ(panel->textTop.Get()->text.get(), std::to_string(c.top));
        }
        // Each page must be closed completely before the next case, as a page shown while the
        // popup is up would wait in line and the old one would be checked again.
        panel->OnClickClose();
        Frames(40);
        EXPECT_FALSE(panel->gameObject()->activeSelf());
    }
}

TEST_F(RewardPanel, TheSlotsShowTheRewardsAndTheMilestoneStripOnlyWithMilestoneRewards) {
    const int gems = DataWrapperItem::Gem();
    // Two rewards for three slots: the first two are filled in order, and the spare one must be
    // hidden.
    panel->Show(Page(5, {{"ss_001", 20}, {"m_01", 3}}, {}), {});
    Frames(40);
    ASSERT_EQ(panel->rewardTopElements.size(), 3u);
    EXPECT_TRUE(Shown(panel->rewardTopElements[0].Get()->gameObject()));
    EXPECT_EQ(panel->rewardTopElements[0].Get()->ItemId(), "ss_001");
    EXPECT_EQ(panel->rewardTopElements[1].Get()->ItemId(), "m_01");
    EXPECT_FALSE(Shown(panel->rewardTopElements[2].Get()->gameObject()));
    // Without milestone rewards the strip goes together with both of its buttons.
    for (auto* part : {&panel->scrollRewards, &panel->btnBack, &panel->btnNext})
        EXPECT_FALSE(Shown(part->Get()));
    EXPECT_TRUE(panel->mileStoneElements().empty());

    // The next page drops the first one's milestone slots and makes its own, one per view of the strip.
    panel->InitPanel(Page(2, {{"ss_001", 50}}, {{"ss_003", 50}, {"ss_001", 5}, {"m_02", 1}}));
    // Two milestone rewards after three. If the old slots stayed, the holder would have five
    // children instead of two, which is checked after a few frames.
    panel->InitPanel(Page(2, {{"ss_001", 50}}, {{"ss_003", 50}, {"ss_001", 5}}));
    Frames(5);
    ASSERT_EQ(panel->mileStoneElements().size(), 2u);
    EXPECT_EQ(panel->mileStoneElements()[1].Get()->ItemId(), "ss_001");
    EXPECT_EQ(panel->milestoneElementHolder.Get()->children().size(), 2u);
    for (auto* part : {&panel->scrollRewards, &panel->btnBack, &panel->btnNext})
        EXPECT_TRUE(Shown(part->Get()));
    EXPECT_FALSE(Shown(panel->rewardTopElements[1].Get()->gameObject()));
    const engine::GridLayoutGroup* layout = panel->rewardLayout.Get();
    // A cell as wide as the visible strip is what makes each reward fill one view.
    EXPECT_FLOAT_EQ(static_cast<engine::Vector2>(layout->cellSize).x,
                    engine::RectTransform::Of(panel->itemReward.Get()->gameObject()).size().x);
    panel->ScrollToNext();
    EXPECT_NEAR(panel->itemReward.Get()->horizontalNormalizedPosition(), 0.1f, 1e-4);
    panel->ScrollToPrevious();
    // One step moves the strip by 0.1 of its range. The second step back starts at 0 and must stay
    // there, not go to -0.1.
    panel->ScrollToPrevious();
    EXPECT_NEAR(panel->itemReward.Get()->horizontalNormalizedPosition(), 0.0f, 1e-4);
    EXPECT_EQ(DataWrapperItem::Gem(), gems) << "the popup shows what was paid before; it pays nothing";
}

TEST_F(RewardPanel, PagesWaitWhileItIsUpAndTheFinalCloseRunsEveryCallbackOnce) {
    int firstClosed = 0;
    int secondClosed = 0;
    panel->Show(Page(1, {{"ss_001", 30}}, {}, "level7"), [&] { ++firstClosed; });
    // The popup is already up, so this page waits. The first page stays on show and is not counted
    // among the waiting ones.
    panel->Show(Page(5, {{"ss_001", 7}}, {{"ss_003", 50}}, "level8"), [&] { ++secondClosed; });
    Frames(40);
    EXPECT_EQ(panel->WaitingPages(), 1u);
    EXPECT_EQ(panel->topRewards()[0].count, 30);

    // With a page in line, closing moves on to that page and keeps the popup open. No callback may
    // run yet, not even that of the first page.
    panel->OnClickClose();
    Frames(40);
    EXPECT_TRUE(panel->gameObject()->activeSelf()) << "the second page opens in the same popup";
    EXPECT_EQ(panel->WaitingPages(), 0u);
    EXPECT_EQ(panel->topRewards()[0].count, 7);
    EXPECT_EQ(panel->mileStoneRewards().size(), 1u);
    EXPECT_EQ(firstClosed + secondClosed, 0);

    // Now the line is empty, so this close is the final one and runs the callbacks of both pages.
    panel->OnClickClose();
    Frames(40);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ(firstClosed, 1);
    EXPECT_EQ(secondClosed, 1);
    // A further round without a callback: if the earlier ones were still kept, this close would
    // run them again and the count would reach 2.
    panel->Show(Page(3, {{"ss_001", 1}}, {}), {});
    panel->OnClickClose();
    Frames(40);
    EXPECT_EQ(firstClosed, 1) << "cleared at the final close";
}

} // namespace
