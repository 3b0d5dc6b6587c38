// The growth fund on island 1: the fund on offer by the claims over every fund, the value figure, the icon
// of the first fund by level, the red dot's arming and disarming, the rows' states, the purchase, the claims
// and the last claim closing the popup and hiding the icon.
#include "IslandFixture.h"

#include "data/accessors/offers/DataWrapperGrowthPack.h"
#include "data/accessors/offers/DataWrapperIAP.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"
#include "liveops/growth/GrowthPackController.h"
#include "liveops/growth/GrowthPackElement.h"
#include "liveops/growth/GrowthPackPanel.h"
#include "liveops/purchases/CustomPack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;

namespace {

// Tests the growth fund at two levels: the controller's static rules on funds built by hand, then
// the icon, red dot and popup on a running island. In the island tests Ready() comes before
// Fund(), because the controller is looked up in the loaded scene. Claims are kept through
// DataWrapperGrowthPack, purchases through DataWrapperIAP and the dot's flag and time in
// PlayerPrefs. The controller chooses its fund at start-up, so Restart() is what brings the next
// fund forward after claims.
std::string TextOf(const engine::WeakRef<engine::Text>& text) {
    return text.Get() ? static_cast<const std::string&>(text.Get()->text) : std::string("<none>");
}
bool Shown(const engine::WeakRef<engine::GameObject>& part) {
    return part.Get() != nullptr && part.Get()->activeInHierarchy();
}

// Ids run on from firstId and levels go 2, 4, 6 and so on: Fund(10, 7) has ids 10 to 16 and levels
// 2 to 14.
GrowthPackWrapper Fund(int firstId, int steps) {
    std::vector<GrowthPackData> rows;
    for (int i = 0; i < steps; ++i)
        rows.push_back({.id = firstId + i, .level = 2 + 2 * i, .energy = 100});
    return GrowthPackWrapper(rows);
}

TEST(GrowthFundRules, TheFundOnOfferCountsClaimsOverEveryFund) {
    const std::vector<GrowthPackWrapper> funds{Fund(1, 5), Fund(10, 7)};
    struct Case {
        int claims;
        int offered;
    };
    // The funds end at 5 and 5 + 7 = 12 claims. Four claims stay in fund 0, five to eleven give
    // fund 1, and from twelve on the result is 2, the number of funds, which means none is left.
    for (const Case& c : {Case{0, 0}, Case{4, 0}, Case{5, 1}, Case{11, 1}, Case{12, 2}, Case{20, 2}})
        EXPECT_EQ(GrowthPackController::OfferedFund(funds, c.claims), c.offered) << c.claims << " claims";
    EXPECT_EQ(GrowthPackController::Numeral(0), "I");
    EXPECT_EQ(GrowthPackController::Numeral(2), "III");
}

TEST(GrowthFundRules, TheValueFigureRoundsUpInSinglePrecisionAndAPriceOfZeroShowsNone) {
    // Created before the calls, so that it catches the error logged by the zero price.
    engine::LogCapture log;
    // The three figures fit energy / price * 2/3, rounded up: 4500 / 4.99 is 901.8, two thirds of
    // that 601.2, hence 602. For 1500 at 10 the result is exactly 100, and rounding must not lift
    // it to 101.
    EXPECT_EQ(GrowthPackController::ValueFigure(4500, 4.99f), 602);
    EXPECT_EQ(GrowthPackController::ValueFigure(9000, 9.99f), 601);
    EXPECT_EQ(GrowthPackController::ValueFigure(1500, 10.0f), 100) << "a whole figure stays";
    EXPECT_EQ(GrowthPackController::ValueFigure(4500, 0.0f), std::nullopt);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no price"), 1);
}

class GrowthFundTest : public testsupport::IslandFixture {
protected:
    void Ready(int level, const std::vector<int>& claimed = {}) {
        RunToIsland([level, claimed](MapState&) {
            DataWrapperInfo::SetLevel(level);
            // Recorded without a purchase: the choice of the fund on offer goes by claims, not by
            // what was bought.
            for (int id : claimed)
                DataWrapperGrowthPack::ClaimPack(id);
        });
        engine.RunSeconds(1);
    }
    // Inside the fixture this hides the free Fund(firstId, steps) above.
    GrowthPackController& Fund() {
        auto found = engine.FindObjectsOfType<GrowthPackController>(true);
        EXPECT_EQ(found.size(), 1u);
        return *found.at(0);
    }
    // A new start-up of the icon, as at the next map load.
    void Restart() {
        GrowthPackController& fund = Fund();
        // The same object is stopped and started again, so references to it stay valid while the
        // saved claims and prefs carry over.
        fund.OnDisable();
        fund.Start();
    }
    void LevelUp(int level) {
        // Set before the message, which carries no level itself: a receiver has to read the new
        // one from DataWrapperInfo.
        DataWrapperInfo::SetLevel(level);
        ManagerContainer::FindManager<MessageManager>()->SendMessage(
            Message::Of<ZelMessageType::OnLevelUp>());
    }
    static GrowthPackPanel* OpenPanel() {
        GrowthPackPanel* panel = GrowthPackPanel::ExistingInstance();
        // A closed popup may still exist as an inactive object, so both cases are reported as
        // null.
        return panel != nullptr && panel->gameObject()->activeSelf() ? panel : nullptr;
    }
    static GrowthPackElement& Row(GrowthPackPanel& panel, std::size_t i) {
        return *panel.elements.at(i).Get();
    }
    // Goes through the button's own onClick, so the wiring is tested too; calling OnClickClaim
    // directly skips it. A failed ASSERT here leaves only this helper, not the test.
    static void Tap(const engine::WeakRef<engine::GameObject>& button) {
        ASSERT_NE(button.Get(), nullptr);
        button.Get()->GetComponent<engine::Button>()->onClick.Invoke();
    }
};

TEST_F(GrowthFundTest, TheFirstFundShowsFromItsThirdStepsLevelLessOneWithItsNumeralAndValue) {
    Ready(4);
    GrowthPackController& fund = Fund();
    EXPECT_EQ(fund.currentPackIndex, 0);
    EXPECT_FALSE(Shown(fund.icon)) << "its third step asks for level 6";
    // Level 6 less one is 5, and the level-up message alone brings the icon up, without a restart.
    LevelUp(5);
    EXPECT_TRUE(Shown(fund.icon));
    EXPECT_EQ(TextOf(fund.textIndex), "Fund I");
    // 4500 energy at 4.99.
    EXPECT_EQ(TextOf(fund.textSale), "602%");
}

TEST_F(GrowthFundTest, ClaimsOverEveryFundChooseTheNextAndAllClaimedOfferNone) {
    // The seven steps of the first fund, so the count of claims reaches the second fund, index 1.
    std::vector<int> first{101, 102, 103, 104, 105, 106, 107};
    Ready(15, first);
    GrowthPackController& fund = Fund();
    EXPECT_EQ(fund.currentPackIndex, 1);
    EXPECT_TRUE(Shown(fund.icon)) << "a later fund shows whatever the level";
    EXPECT_EQ(TextOf(fund.textIndex), "Fund II");
    // With these fourteen the claims come to 21, the three funds of seven steps each.
    for (int id : {201, 202, 203, 204, 205, 206, 207, 301, 302, 303, 304, 305, 306, 307})
        DataWrapperGrowthPack::ClaimPack(id);
    Restart();
    EXPECT_FALSE(fund.HasOffer());
    EXPECT_FALSE(Shown(fund.icon));
}

TEST_F(GrowthFundTest, TheRedDotArmsOnANewDayAndAStepsLevelAndOpeningDisarmsIt) {
    // Set before Ready(), because the controller compares them at start-up. A time of 0 lies in
    // 1970, so today counts as a new date.
    engine::PlayerPrefs::SetInt(GrowthPackController::NOTI_TIMESTAMP_KEY, 0);
    engine::PlayerPrefs::SetInt(GrowthPackController::SHOULD_NOTI_KEY, 0);
    Ready(6);
    GrowthPackController& fund = Fund();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GrowthPackController::SHOULD_NOTI_KEY), 1) << "a new date";
    EXPECT_TRUE(Shown(fund.noti)) << "steps of levels 2 to 6 wait";
    fund.OnClickIcon();
    EXPECT_FALSE(Shown(fund.noti));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GrowthPackController::SHOULD_NOTI_KEY), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GrowthPackController::NOTI_TIMESTAMP_KEY),
              TimeManager::UnixTimeNow());
    // The steps up to level 6 are still unclaimed here, so waiting steps alone do not light the
    // dot; the flag must be armed too.
    Restart();
    EXPECT_FALSE(Shown(fund.noti)) << "the same day: disarmed";
    LevelUp(7);
    EXPECT_FALSE(Shown(fund.noti)) << "no step at level 7";
    LevelUp(8);
    EXPECT_TRUE(Shown(fund.noti)) << "a step at level 8";

    // Opened again, then the UTC day changes while steps wait.
    fund.OnClickIcon();
    EXPECT_FALSE(Shown(fund.noti));
    // With alterTime at 0 this is the game's time itself. Three seconds on, the clock is one
    // second into the next UTC day.
    TimeManager::unixTimeNow = 1767311998; // 2026-01-01T23:59:58Z
    TimeManager::alterTime = 0;
    engine.RunSeconds(3);
    EXPECT_TRUE(Shown(fund.noti)) << "a new day";
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GrowthPackController::SHOULD_NOTI_KEY), 1);
}

TEST_F(GrowthFundTest, RowsByLevelThePurchaseAndAClaimThatPaysOnce) {
    // Level 9 lies between two steps: 8 is reached and 10 is not, so both kinds of row can be
    // checked.
    Ready(9);
    GrowthPackController& fund = Fund();
    fund.OnClickIcon();
    engine.RunSeconds(0.6);
    GrowthPackPanel* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(TextOf(panel->textTitle), "Growth Fund I");
    EXPECT_EQ(TextOf(panel->textSale), "602% Value");
    EXPECT_EQ(TextOf(panel->textTotalEnergy), "Buy once and collect 4500 energy as you level up");
    ASSERT_EQ(panel->data.size(), 7u);
    // These references are used again after the popup is closed and reopened, which relies on the
    // popup keeping its rows.
    GrowthPackElement& reached = Row(*panel, 0); // level 2
    GrowthPackElement& ten = Row(*panel, 4);     // level 10
    EXPECT_EQ(TextOf(ten.textLevel), "Reach level 10");
    EXPECT_EQ(TextOf(ten.textClaim), "Unlocks at level 10");
    EXPECT_TRUE(ten.ClaimLocked());
    EXPECT_FALSE(Shown(ten.btnBuy));
    EXPECT_EQ(TextOf(reached.textClaim), "Claim");
    EXPECT_FALSE(reached.ClaimLocked());
    EXPECT_TRUE(Shown(reached.btnBuy)) << "a reached step of a fund not bought sells the fund";
    ASSERT_NE(panel->btnBuy.Get(), nullptr);
    EXPECT_TRUE(panel->btnBuy.Get()->gameObject()->activeInHierarchy());

    const int energy = DataWrapperItem::Energy();
    // Called directly, so the claim itself has to refuse while the fund is not bought; neither
    // energy nor record may change.
    reached.OnClickClaim();
    EXPECT_EQ(DataWrapperItem::Energy(), energy) << "not bought: nothing";
    EXPECT_FALSE(DataWrapperGrowthPack::HasClaimedPack(101));

    // The row's buy button starts the fund's purchase.
    Tap(reached.btnBuy);
    // The purchase is not complete within the tap, so a few frames pass before its result is read.
    Frames(8);
    ASSERT_TRUE(DataWrapperIAP::HasBoughtPack("growth_pack_1"));
    EXPECT_FALSE(Shown(reached.btnBuy));
    EXPECT_FALSE(panel->btnBuy.Get()->gameObject()->activeSelf());

    const int before = DataWrapperItem::Energy();
    Tap(reached.btnClaim);
    EXPECT_EQ(DataWrapperItem::Energy(), before + 300);
    EXPECT_TRUE(DataWrapperGrowthPack::HasClaimedPack(101));
    EXPECT_TRUE(Shown(reached.btnClaimed));
    EXPECT_FALSE(Shown(reached.btnClaim));
    // The claim button is hidden by now, so the second attempt calls the method behind it.
    reached.OnClickClaim();
    EXPECT_EQ(DataWrapperItem::Energy(), before + 300) << "once";
    // The fund is bought at this point, so the level is the one thing that still holds this step
    // back.
    ten.OnClickClaim();
    EXPECT_FALSE(DataWrapperGrowthPack::HasClaimedPack(105)) << "level 9";

    LevelUp(10);
    // The row is read after a close and reopen, so nothing is asserted about an open popup
    // following a level-up.
    panel->OnClickClose();
    engine.RunSeconds(0.6);
    fund.OnClickIcon();
    Frames(2);
    EXPECT_EQ(TextOf(ten.textClaim), "Claim");
    EXPECT_FALSE(ten.ClaimLocked());
    ten.OnClickClaim();
    EXPECT_TRUE(DataWrapperGrowthPack::HasClaimedPack(105));
}

TEST_F(GrowthFundTest, TheLastClaimClosesThePopupAndHidesTheIcon) {
    // Six claims of seven keep the first fund on offer, with step 107 alone left to claim.
    Ready(14, {101, 102, 103, 104, 105, 106});
    DataWrapperIAP::BuyIAP("growth_pack_1");
    GrowthPackController& fund = Fund();
    ASSERT_TRUE(Shown(fund.icon));
    fund.OnClickIcon();
    engine.RunSeconds(0.6);
    GrowthPackPanel* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    GrowthPackElement& last = Row(*panel, 6);
    EXPECT_TRUE(Shown(Row(*panel, 0).btnClaimed));
    Tap(last.btnClaim);
    EXPECT_TRUE(DataWrapperGrowthPack::HasClaimedPack(107));
    EXPECT_FALSE(Shown(fund.icon));
    // Opening the popup had set this flag to 0, so it was armed again afterwards, although the
    // icon is now hidden.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GrowthPackController::SHOULD_NOTI_KEY), 1);
    // The icon goes at once, but the popup needs its closing time before it counts as closed.
    engine.RunSeconds(0.6);
    EXPECT_EQ(OpenPanel(), nullptr);
    Restart();
    EXPECT_EQ(fund.currentPackIndex, 1) << "the next fund from the next start-up on";
}

} // namespace
