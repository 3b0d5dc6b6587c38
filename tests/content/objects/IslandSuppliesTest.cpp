// The supply and offer minerals on island 1, and the ad mineral paid by a rewarded video.
#include "MineralVariantsFixture.h"
#include "core/clock/TimeManager.h"
#include "core/text/GameUtils.h"
#include "data/accessors/island/DataWrapperResource.h"
#include "data/records/saved/AchievementState.h"
#include "data/records/saved/QuestState.h"
#include "data/records/saved/ResourceState.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperQuest.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/services/AdMediation.h"
#include "engine/world2d/SpriteRenderer.h"
#include "liveops/ads/AdsController.h"
#include "liveops/ads/IAdsInterface.h"
#include "liveops/sales/SaleCollectionPanel.h"
#include "liveops/sales/SaleGem.h"
#include "objects/minerals/MineralAds.h"
#include "objects/minerals/MineralSupply.h"
#include "objects/minerals/MineralSupplyManual.h"
#include "world/harvest/HarvestMineralUI.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// The quest of island 1 that asks for two "t_02" (gemPerOne 2) to be made.
constexpr const char* kToolQuest = "q1_10";

// A supply decides whether to show itself while it is being placed, so everything it looks at
// (quests, gems, achievements, stored stamps) has to be set between ReadyWithToolQuest and
// PlaceSupply. The tests then read its choice from the object, the quest data and the preferences.
class IslandSuppliesTest : public testsupport::MineralVariantsFixture {
protected:
    // The tool quest is the island's only active quest, and "qs_09" exists as a quest row.
    void ReadyWithToolQuest() {
        // The callback edits the island's saved state for Ready. With the other quests cleared,
        // the supply has only the tool quest to choose; if that row were not found, no quest would
        // be active and the questId checks would fail.
        Ready([](MapState& island) {
            island.questStates.clear();
            if (const QuestData* row = ConfigWrapperQuest::GetQuestData(kToolQuest))
                island.questStates.emplace_back(*row, TimeManager::UnixTimeNow());
        });
        // The row is added by hand with an unlockLevel of 999, so a state found for it later
        // points to the supply as what unlocked it, not to the player's level.
        QuestData supplyQuest;
        supplyQuest.id = MineralSupply::SUPPLY_QUEST;
        supplyQuest.mapId = 1;
        supplyQuest.unlockLevel = 999;
        supplyQuest.requirement = {CountObject("r_009", 1)};
        ConfigWrapperQuest::ReplaceQuestData(supplyQuest);
        engine::PlayerPrefs::SetString(MineralSupply::QUEST_PREF, "");
    }
    // The offset of one cell each way puts the supply in the middle of a free 3 by 3 block. The
    // cast gives null if the placed mineral is of another class.
    MineralSupply* PlaceSupply() {
        return dynamic_cast<MineralSupply*>(Place("r_009", FreeBlock({3, 3}) + engine::Vector2Int{1, 1}));
    }
};

TEST_F(IslandSuppliesTest, TheFirstSupplyOfAnIslandIsFreeUnlocksTheSupplyQuestAndCountsTheToolsAsMade) {
    ReadyWithToolQuest();
    // Two tools at 2 gems each would cost 4, so with 0 gems the quest is out of reach and the
    // supply has a reason to show.
    DataWrapperItem::SetGem(0);
    MineralSupply* supply = PlaceSupply();
    ASSERT_NE(supply, nullptr);
    ASSERT_TRUE(Standing(supply)) << "shown: the quest needs tools the player cannot pay for";
    EXPECT_EQ(supply->questId, kToolQuest);
    EXPECT_EQ(engine::PlayerPrefs::GetString(MineralSupply::QUEST_PREF), kToolQuest);
    ASSERT_NE(supply->Data(), nullptr);
    // A free supply still has a gem cost, with a count of 0, so it goes through the same tap and
    // confirm steps as a paid one.
    EXPECT_EQ(supply->Data()->cost, CountObject(DataWrapperItem::GEM, 0));
    ASSERT_EQ(supply->Data()->rewards.size(), 1u);
    EXPECT_EQ(supply->Data()->rewards[0], CountObject("t_02", 2));
    EXPECT_NE(DataWrapperQuest::GetQuestState(MineralSupply::SUPPLY_QUEST), nullptr) << "qs_09 is unlocked";
    EXPECT_EQ(PlayerPrefController::SessionSinceLastSupply(), 0);

    // Read before the taps, because the reward is checked as an increase over whatever the player
    // already holds.
    const int tools = DataWrapperItem::GetItem("t_02");
    // The first tap only opens the bubble; the second confirms and starts the work.
    supply->OnClick();
    ASSERT_TRUE(supply->HarvestBubble()->IsShown());
    supply->OnClick();
    EXPECT_TRUE(supply->isHarvesting);
    // Covers the worker's walk, the work and the payout in one go.
    engine.RunSeconds(12);
    EXPECT_EQ(DataWrapperItem::GetItem("t_02"), tools + 2);
    // Free: the gems held are only what the completed tool quest pays.
    int questGems = 0;
    if (const QuestData* row = ConfigWrapperQuest::GetQuestData(kToolQuest))
        for (const CountObject& reward : row->rewards)
            if (reward.id == DataWrapperItem::GEM) questGems += reward.count;
    EXPECT_EQ(DataWrapperItem::Gem(), questGems);
    EXPECT_FALSE(supply->gameObject()->activeSelf());
    EXPECT_EQ(harvests.Count("r_009"), 1);
    // The two supplied tools are entered as crafted ones. That is what completes the tool quest
    // and why its gems turn up in the balance above.
    EXPECT_EQ(DataWrapperQuest::GetAchievement(AchievementType::StartCrafting, "t_02")->count, 2);
    EXPECT_EQ(PlayerPrefController::SupplyPurchaseToday(), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetString(MineralSupply::QUEST_PREF), "");
}

TEST_F(IslandSuppliesTest, ALaterSupplyCostsTheDiscountedPriceAndTheShortTapAsksForGems) {
    ReadyWithToolQuest();
    // One recorded harvest of "r_009" makes this supply a later one, which ends the free price.
    // The entry is added first because the next line dereferences what GetAchievement finds.
    DataWrapperQuest::AddAchievementIfNeeded(AchievementType::MiningResource, "r_009");
    DataWrapperQuest::GetAchievement(AchievementType::MiningResource, "r_009")->count = 1;
    // Enough to prove that some gems are held, yet below the price of 3.
    DataWrapperItem::SetGem(1);
    MineralSupply* supply = PlaceSupply();
    ASSERT_TRUE(Standing(supply));
    // Two tools at 2 gems each, 30 % off for the first segments: ceil(2.8).
    EXPECT_EQ(supply->currentSupplyData.sale, 30);
    EXPECT_EQ(supply->Data()->cost, CountObject(DataWrapperItem::GEM, 3));
    supply->OnClick();
    // The confirming tap finds 1 gem against a cost of 3, so it records the demand for gems and
    // queues no work.
    supply->OnClick();
    EXPECT_EQ(PlayerPrefController::DemandIAP(), MineralSupply::DEMAND);
    EXPECT_FALSE(supply->isHarvesting) << "a gem short: nothing is queued";
}

TEST_F(IslandSuppliesTest, ASupplyWhoseQuestIsCompletedElsewhereWithdrawsAtOnce) {
    ReadyWithToolQuest();
    DataWrapperItem::SetGem(0);
    MineralSupply* supply = PlaceSupply();
    ASSERT_TRUE(Standing(supply));
    // Taken while the supply still stands, since its saved state is looked up by cell after it has
    // withdrawn.
    const engine::Vector2Int cell = supply->CurrentCellPos();
    // The message is sent directly, without completing a quest in the data, so the supply can
    // react only to the id it carries.
    ManagerContainer::FindManager<MessageManager>()->SendMessage(
        Message::Of<ZelMessageType::OnCompleteQuest>({"q1_04"}));
    EXPECT_TRUE(Standing(supply)) << "another quest changes nothing";
    ManagerContainer::FindManager<MessageManager>()->SendMessage(
        Message::Of<ZelMessageType::OnCompleteQuest>({kToolQuest}));
    EXPECT_FALSE(supply->gameObject()->activeSelf());
    // A withdrawal is not a purchase: with the harvest stamp still 0, it does not look like one to
    // the quota check, which reads the same field.
    EXPECT_EQ(DataWrapperResource::GetResourceState(cell)->timeStampHarvest, 0);
    EXPECT_EQ(engine::PlayerPrefs::GetString(MineralSupply::QUEST_PREF), "");
    // The time of showing is dropped together with the remembered quest, so a later supply does
    // not inherit it.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(MineralSupply::SPAWN_STAMP_PREF), 0);
}

TEST_F(IslandSuppliesTest, TheSupplyStaysAwayWhenTheQuestIsAffordableOrTheQuotaOrSessionsSayNo) {
    ReadyWithToolQuest();
    // 100 gems cover the 4 that the tools cost. The supply is hidden but the object still exists,
    // and the checks below are called on it.
    DataWrapperItem::SetGem(100);
    MineralSupply* affordable = PlaceSupply();
    EXPECT_FALSE(affordable->gameObject()->activeSelf()) << "the player can pay for the tools";

    // The daily quota and the sessions since the last purchase, against a purchase stamped today.
    SupplyData row{0, 30, 1, 3};
    // The row reads as 30 % off, a quota of 1 and a cooldown of 3 sessions. The quota includes its
    // limit: 1 purchase today passes and 2 do not. For the cooldown 0 sessions are too few and 3
    // are enough. With an old stamp even 2 or 5 purchases pass, but the session check ignores the
    // stamp: 0 sessions still fail.
    const struct {
        int purchasesToday;
        int sessions;
        bool stampedToday;
        bool quota;
        bool session;
    } cases[] = {
        {0, 0, true, true, false},  {1, 3, true, true, true},  {2, 3, true, false, true},
        {2, 0, false, true, false}, {5, 9, false, true, true},
    };
    const engine::Vector2Int cell = affordable->CurrentCellPos();
    for (const auto& c : cases) {
        // Two full days back is an earlier calendar day at whatever hour the test runs; a few
        // hours back might still be today.
        DataWrapperResource::GetResourceState(cell)->timeStampHarvest =
            c.stampedToday ? TimeManager::UnixTimeNow() : TimeManager::UnixTimeNow() - 2 * 86400;
        PlayerPrefController::SetSupplyPurchaseToday(c.purchasesToday);
        PlayerPrefController::SetSessionSinceLastSupply(c.sessions);
        // CheckQuota also writes: when the stamp is from an earlier day, it resets the stored
        // purchase count. The stamp and both counters are therefore set afresh before each case.
        EXPECT_EQ(affordable->CheckQuota(row), c.quota) << c.purchasesToday << " today";
        EXPECT_EQ(affordable->CheckSession(row), c.session) << c.sessions << " sessions";
    }
    // The last case stored 5 purchases with an old stamp, so the 0 read here was written by
    // CheckQuota.
    EXPECT_EQ(PlayerPrefController::SupplyPurchaseToday(), 0) << "a new day zeroes the day's purchases";
}

// Works on plain values only, so no island is loaded.
TEST_F(IslandSuppliesTest, RemoteSupplyValuesAreKeptInTheirRanges) {
    // The sale is held between 0 and 100, while the quota and the cooldown are only kept from
    // going below 0.
    const SupplyData clamped = SupplyData{0, 150, -2, -1}.Clamped();
    EXPECT_EQ(clamped.sale, 100);
    EXPECT_EQ(clamped.quota, 0);
    EXPECT_EQ(clamped.sessionCooldown, 0);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ((SupplyData{0, -40, 1, 1}.Clamped().sale), 0);
    // 2 tools at 2 gems make 4, less 30 % is 2.8, rounded up to 3. In the next two lines the sale
    // is first brought into range: -50 becomes 0 and leaves 4, and 150 becomes 100 and leaves 0.
    EXPECT_EQ(MineralSupply::DiscountedPrice(2.0f, 30, 2), 3);
    EXPECT_EQ(MineralSupply::DiscountedPrice(2.0f, -50, 2), 4) << "no sale dearer than the full price";
    EXPECT_EQ(MineralSupply::DiscountedPrice(2.0f, 150, 2), 0);
}

TEST_F(IslandSuppliesTest, TheOfferSellsItsItemAtItsDiscountOnceAndNeverComesBack) {
    Ready();
    // Kept in a variable because the offer is placed on this same cell a second time at the end.
    const engine::Vector2Int cell = FreeBlock({3, 3}) + engine::Vector2Int{1, 1};
    auto* offer = dynamic_cast<MineralSupplyManual*>(Place("r_012", cell));
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(offer->gameObject()->activeSelf());
    // Three "t_01" at 1.5 gems each, a fifth off: 5 undiscounted, ceil(3.6) = 4.
    EXPECT_EQ(offer->price, 4);
    EXPECT_EQ(offer->Data()->cost, CountObject(DataWrapperItem::GEM, 4));
    DataWrapperItem::SetGem(10);
    const int tools = DataWrapperItem::GetItem("t_01");
    offer->OnClick();
    // The bubble has to show the discounted price, the same one that is charged on the second tap:
    // 10 - 4 leaves 6 gems.
    HarvestMineralUI* bubble = offer->HarvestBubble();
    ASSERT_TRUE(bubble->IsShown());
    EXPECT_EQ(bubble->cost(), CountObject(DataWrapperItem::GEM, 4));
    offer->OnClick();
    engine.RunSeconds(12);
    EXPECT_EQ(DataWrapperItem::Gem(), 6);
    EXPECT_EQ(DataWrapperItem::GetItem("t_01"), tools + 3);
    EXPECT_EQ(DataWrapperQuest::GetAchievement(AchievementType::StartCrafting, "t_01")->count, 3);
    // The stamp saved for the cell is the lasting mark of the sale; it is still there when the
    // offer is placed again below.
    EXPECT_NE(DataWrapperResource::GetResourceState(cell)->timeStampHarvest, 0);
    EXPECT_EQ(MapManager::Instance()->GetMineral(cell), nullptr) << "the offer is no registered mineral";

    auto* again = dynamic_cast<MineralSupplyManual*>(Place("r_012", cell));
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->gameObject()->activeSelf()) << "bought once, it never comes back";
}

// An ad provider whose video the test plays: it keeps the callbacks of the last video shown.
class TestVideoProvider : public engine::Component, public IAdsInterface {
public:
    // What the provider answers when asked for a video; a test turns it off to play the case
    // without one.
    bool ready = true;
    // Counts the videos asked for. RunToTheVideo waits on it, so it must be 0 before each run.
    int shown = 0;
    // A test plays the outcome by calling earn and close in order, close alone, or neither. Both
    // are empty until a video has been shown, and calling an empty std::function throws.
    std::function<void()> earn;
    std::function<void()> close;
    bool IsVideoRewardAdsReady() override { return ready; }
    void LoadRewardedVideo() override {}
    // Returns without calling either callback, so the mineral stays in its waiting state until the
    // test decides how the video ended.
    void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) override {
        ++shown;
        earn = std::move(onUserEarnedReward);
        close = std::move(onAdClosed);
    }
    bool IsInterstitialAdsReady() override { return false; }
    void LoadInterstitial() override {}
    void ShowInterstitial() override {}
};

// ReadyWithVideo builds the island, the provider and the mineral; RunToTheVideo then taps and
// waits for the request. From there each test settles the outcome through the provider's callbacks
// and checks what the mineral pays.
class IslandAdMineralTest : public testsupport::MineralVariantsFixture {
protected:
    void ReadyWithVideo() {
        // The mediation stand-in never fills: the test's own provider plays every video.
        engine::AdMediation::Current().SetFill(false);
        Ready();
        AdsController* ads = AdsController::Instance();
        ASSERT_NE(ads, nullptr);
        // The provider is a component on a child of the ads object. The scene owns it, and the
        // fixture keeps only a plain pointer.
        provider =
            engine::GameObject::Create("Provider", ads->gameObject())->AddComponent<TestVideoProvider>();
        // Joins the end of the controller's list; providers before it that depend on the mediation
        // have no video to offer.
        ads->adsController.emplace_back(provider);
        mineral = dynamic_cast<MineralAds*>(Place("r_006", FreeBlock({3, 3}) + engine::Vector2Int{1, 1}));
        ASSERT_NE(mineral, nullptr);
        // Set after placing and before the first tap: the name selects the reward amount and the
        // view counter used below.
        mineral->adsName = "pearl_gem";
        ASSERT_TRUE(Standing(mineral));
    }
    // Tap, confirm, and let the worker walk there until the video is asked for.
    void RunToTheVideo() {
        mineral->OnClick();
        HarvestMineralUI* bubble = mineral->HarvestBubble();
        ASSERT_TRUE(bubble->IsShown());
        EXPECT_EQ(bubble->spriteRenderer.Get()->sprite, bubble->spriteBubbleBlue)
            << "an advert is affordable";
        mineral->OnClick();
        ASSERT_TRUE(mineral->isHarvesting) << "an advert is no item the player must hold";
        // Runs frame by frame and stops as soon as the video is asked for, so tests that measure
        // time afterwards start from that moment. The limit of 900 frames ends the wait if no
        // request comes.
        for (int i = 0; i < 900 && provider->shown == 0; ++i)
            Frames(1);
        ASSERT_EQ(provider->shown, 1);
    }

    // Both stay null until ReadyWithVideo has run, which every test here calls first.
    TestVideoProvider* provider = nullptr;
    MineralAds* mineral = nullptr;
};

TEST_F(IslandAdMineralTest, TheEarnedVideoPaysTheWorkAndTheRemoteAmountOfEveryRewardLine) {
    ReadyWithVideo();
    // Gems and views are noted first, since both are checked as differences.
    const int gems = DataWrapperItem::Gem();
    const int views = AdsController::Instance()->GetAdsCount("pearl_gem");
    RunToTheVideo();
    // The reward has to come before the close. A close without it calls the work off, as the next
    // test shows.
    provider->earn();
    provider->close();
    EXPECT_TRUE(mineral->isHarvesting) << "closed after the reward, the work goes on";
    engine.RunSeconds(5);
    // "pearl_gem" pays 5 by the shipped remote defaults, in place of the row's 2.
    EXPECT_EQ(DataWrapperItem::Gem(), gems + 5);
    EXPECT_FALSE(mineral->gameObject()->activeSelf());
    EXPECT_EQ(harvests.Count("r_006"), 1);
    EXPECT_EQ(DataWrapperItem::GetItem("ss_002"), 0);
    // The view count is compared only if the ads table has an entry of this name.
    if (AdsController::Instance()->adsDataCollection.GetAdsDataByName("pearl_gem") != nullptr) {
        EXPECT_EQ(AdsController::Instance()->GetAdsCount("pearl_gem"), views + 1) << "the view is counted";
    }
}

TEST_F(IslandAdMineralTest, AVideoClosedEarlyOrNeverReportedLeavesTheMineralStanding) {
    ReadyWithVideo();
    const int gems = DataWrapperItem::Gem();
    RunToTheVideo();
    // Only the close is reported, with no reward before it, and the work is dropped in the same
    // call without waiting for a frame.
    provider->close();
    EXPECT_FALSE(mineral->isHarvesting);
    // Runs well past the two-second limit, so a late payout or a late removal would show up here.
    engine.RunSeconds(4);
    EXPECT_TRUE(Standing(mineral));
    EXPECT_EQ(DataWrapperItem::Gem(), gems);

    // A video that never reports: two seconds later the mineral stands again.
    provider->shown = 0;
    // The shown count was set back to 0 because the wait loop would otherwise end at once. This
    // second run also proves that a mineral whose video was closed early can be tapped again.
    // Neither callback is called this time.
    RunToTheVideo();
    // 1.9 s and then 0.2 s more bracket the limit: still waiting just before two seconds, given up
    // at 2.1.
    engine.RunSeconds(1.9);
    EXPECT_TRUE(mineral->isHarvesting);
    engine.RunSeconds(0.2);
    EXPECT_FALSE(mineral->isHarvesting);
    EXPECT_EQ(DataWrapperItem::Gem(), gems);
}

TEST_F(IslandAdMineralTest, WithoutAReadyVideoTheTapSaysSoAndNothingIsQueued) {
    ReadyWithVideo();
    // The mediation gives no fill, so with the test's provider turned off there is no video left
    // to play.
    provider->ready = false;
    mineral->OnClick();
    // The first tap is already refused, before a bubble opens, so there is nothing to confirm.
    EXPECT_EQ(NoticeText(), GameUtils::GetTranslateText("ad_not_downloaded"));
    EXPECT_FALSE(mineral->HarvestBubble()->IsShown());
}

TEST_F(IslandSuppliesTest, ASupplyTheGemsDoNotCoverOffersTheGemSaleAndOpensItThreeSecondsLater) {
    ReadyWithToolQuest();
    DataWrapperItem::SetGem(0);
    // Shown long enough ago that the offer is due in the shortest wait, 2 s.
    engine::PlayerPrefs::SetInt(MineralSupply::SPAWN_STAMP_PREF, TimeManager::UnixTimeNow() - 299);
    // The stamp of 299 s ago is stored before this line because the supply works out its remaining
    // wait from it.
    MineralSupply* supply = PlaceSupply();
    ASSERT_TRUE(Standing(supply));
    // At 1.5 s the offer is not yet due; at 2.5 s it has been made; at 5.7 s the panel is open.
    // The two delays of two and three seconds run one after the other.
    engine.RunSeconds(1.5);
    EXPECT_EQ(engine::PlayerPrefs::GetString("SaleGem"), "");
    engine.RunSeconds(1);
    EXPECT_EQ(engine::PlayerPrefs::GetString("SaleGem"), "sale_gem_t0");
    EXPECT_EQ(engine::PlayerPrefs::GetString(MineralSupply::GEM_SALE_ACTIVATOR_PREF), "dk1");
    SaleCollectionPanel* sales = SaleCollectionPanel::ExistingInstance();
    ASSERT_NE(sales, nullptr);
    // Between the two delays the sale is already stored while its panel exists but stays hidden.
    EXPECT_FALSE(sales->gameObject()->activeSelf());
    engine.RunSeconds(3.2);
    EXPECT_TRUE(sales->gameObject()->activeSelf());
    EXPECT_EQ(sales->currentPanelIndex, 1) << "on the gem sale";
}

} // namespace
