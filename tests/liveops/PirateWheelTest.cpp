// The pirate wheel on a hand-built panel: the draw and the spin's end angles, the turning on real time, the
// three kinds of spin with their costs, the milestone track and its boxes, the day's renewal while open,
// the ad flow, the table checks and the red dot.
#include "liveops/wheel/PirateWheel.h"
#include "core/clock/TimeManager.h"
#include "data/AccessorFixture.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "engine/input/InputSimulator.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/RectTransform.h"
#include "liveops/ads/AdsController.h"
#include "liveops/ads/IAdsInterface.h"
#include "liveops/wheel/PirateWheelElement.h"
#include "liveops/wheel/PirateWheelNoti.h"
#include "platform/FirebaseServiceController.h"
#include "progression/rewards/PopupGift.h"
#include "progression/rewards/PopupGiftElement.h"
#include "progression/rewards/PopupGiftInfo.h"
#include "ui/framework/Seam.h"
#include "ui/framework/seams/IShortfallPaths.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace game;

namespace {

// Builds the wheel's panel by hand, gives it a table of equal sectors where a test needs known
// prizes, and drives it through its click handlers while the engine steps time. The static
// functions for the draw, the end angle, the table check and the countdown are tested first,
// without a panel. A spin is then followed from the click, which blocks input, to the payout about
// 4 s later, where prize, cost and track position are settled. The wheel's state is one saved
// record that panels share, so tests arrange it before they open one. The red dot's tests build on
// the same fixture.
constexpr int32_t kTenOClock = 1767261600; // 2026-01-01T10:00:00Z
constexpr int32_t kDay = 86400;
constexpr const char* kRow = "TestWheelRow";

// A null parent makes a root object, which is how the panels below begin.
engine::GameObject* Node(const char* name, engine::GameObject* parent) {
    auto* go = engine::GameObject::Create(name, parent);
    engine::RectTransform::Of(go).SetSizeDelta({40, 40});
    return go;
}

engine::Text* TextOn(const char* name, engine::GameObject* parent) {
    return Node(name, parent)->AddComponent<engine::Text>();
}

// Registered under kRow as the template from which the gift popup makes its reward rows.
engine::GameObject* BuildRow(engine::GameObject* parent) {
    auto* go = Node("Row", parent);
    auto* row = go->AddComponent<PopupGiftElement>();
    row->icon = Node("Icon", go)->AddComponent<engine::Image>();
    row->textQuantity = TextOn("Quantity", go);
    return go;
}

// A provider whose video the test finishes: reward and close when it chooses, or a close alone.
class ScriptedProvider : public engine::Component, public IAdsInterface {
public:
    int shown = 0;
    std::function<void()> earn;
    std::function<void()> close;
    // Ready at all times, so whether the ad button shows depends on the wheel's own rules and not
    // on the provider.
    bool IsVideoRewardAdsReady() override { return true; }
    void LoadRewardedVideo() override {}
    // The callbacks are only stored. The next video overwrites them, so earn and close belong to
    // the last one shown.
    void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) override {
        ++shown;
        earn = std::move(onUserEarnedReward);
        close = std::move(onAdClosed);
    }
    bool IsInterstitialAdsReady() override { return false; }
    void LoadInterstitial() override {}
    void ShowInterstitial() override {}
};

// The HUD's way to the gem offers, counted.
struct GemOffers : IShortfallPaths {
    int opened = 0;
    void OnClickAddGem() override { ++opened; }
    void OnClickAddEnergy() override {}
};
// The seam is filled with a plain function, which cannot capture a fixture, so the counter is a
// global and SetUp sets it back to 0.
GemOffers gemOffers;
IShortfallPaths* GemOffersLookup() {
    return &gemOffers;
}

// Ten sectors of 10 % each, paying m_0<i> x (i + 1); boxes of ss_003 x 100 (k + 1).
PirateWheel::WheelData EvenTable() {
    PirateWheel::WheelData table;
    // The third value is a running threshold, not a share: 10, 20 and so on up to 100. Sector 3,
    // for example, pays m_03 x 4 and takes the draws 30 to 39.
    for (int i = 0; i < 10; ++i)
        table.rewards.push_back({"m_0" + std::to_string(i), i + 1, 10 * (i + 1)});
    for (int k = 0; k < 5; ++k)
        table.mileStoneRewards.push_back(CountArray{{CountObject("ss_003", 100 * (k + 1))}});
    return table;
}

class PirateWheelTest : public testsupport::AccessorFixture {
protected:
    // Boot comes first, because the wheel's state lives in the saved data. The panel comes last,
    // when the clock, the ads and the row template it may need are in place.
    void SetUp() override {
        Boot();
        engine.RegisterTemplate(kRow, BuildRow);
        // A fixed seed repeats the same draws on each run. The tests still read the drawn sector
        // from the wheel instead of relying on a particular one.
        engine::Random::Instance().Seed(60);
        SetNow(kTenOClock);
        engine.Construct([this] {
            auto* root = Node("Ads", nullptr);
            provider = Node("Provider", root)->AddComponent<ScriptedProvider>();
            ads = root->AddComponent<AdsController>();
            // Gives out a pointer to the fixture's settings, not a copy, so the quota filled in
            // below is the one LoadAdsData finds.
            ads->segmentSettings = [this] { return &settings; };
        });
        // The quota is three ad spins a day, from which the "Remaining" texts are worked out.
        settings.adsSettings = {{"pirate_wheel", 3, 0}};
        ads->LoadAdsData();
        Seam<IShortfallPaths>::Fill(&GemOffersLookup);
        gemOffers.opened = 0;
        Listen(ZelMessageType::OnMiningResource);
        wheel = MakePanel();
    }
    // The seam outlives the fixture, so the lookup is taken out again for the tests that follow.
    void TearDown() override { Seam<IShortfallPaths>::Clear(&GemOffersLookup); }

    // Fills in the panel's parts and calls Initialize last, when it can find them. A test may call
    // this again for a second panel; both then work on the same saved state.
    PirateWheel* MakePanel() {
        auto* root = Node("PirateWheel", nullptr);
        auto* p = root->AddComponent<PirateWheel>();
        auto* area = Node("Popup", root);
        p->popup = area;
        auto* disc = Node("CircleWheel", area);
        p->circleWheel = disc;
        // The index ties a sector's view to its row in the table, so there have to be ten, the
        // number the table check asks for.
        for (int i = 0; i < 10; ++i) {
            auto* go = Node("Sector", disc);
            auto* element = go->AddComponent<PirateWheelElement>();
            element->icon = Node("Icon", go)->AddComponent<engine::Image>();
            element->textReward = TextOn("Reward", go);
            p->elements.emplace_back(element);
        }
        p->raycastBlock = Node("Block", root);
        p->textProgress = TextOn("Progress", area);
        p->btnSpinGem = Node("BtnSpinGem", area);
        p->btnSpinAds = Node("BtnSpinAds", area);
        p->btnSpinFree = Node("BtnSpinFree", area);
        // Closed and opened icons of the same index are two views of one box, which pays the
        // milestone reward of that index.
        for (int k = 0; k < 5; ++k) {
            p->boxRewardClosedIcons.emplace_back(Node("Closed", area));
            p->boxRewardOpenedIcons.emplace_back(Node("Opened", area));
        }
        p->progressBar = Node("Bar", area)->AddComponent<engine::Image>();
        p->textCountDown = TextOn("CountDown", area);
        p->textAdsRemaining = TextOn("AdsRemaining", area);
        auto* infoView = Node("PopupGiftInfo", root);
        p->popupInfo = infoView->AddComponent<PopupGiftInfo>();
        auto* giftView = Node("PopupGift", root);
        auto* gift = giftView->AddComponent<PopupGift>();
        gift->elementHolder = Node("Holder", giftView);
        gift->elementTemplate = ObjectTemplate{kRow};
        gift->clickNormal = true;
        p->popupGift = gift;
        // Switched off first, so the panel is set up while hidden and comes up only with Show.
        root->SetActive(false);
        p->Initialize();
        return p;
    }

    // The even table in place of the shipped one.
    void UseEvenTable() {
        wheel->data = EvenTable();
        // The draw uses these thresholds, which Initialize took from the shipped table. Replacing
        // the data alone would leave the wheel drawing with the old odds.
        wheel->ratioRandomAngle.clear();
        for (const auto& sector : wheel->data.rewards)
            wheel->ratioRandomAngle.push_back(sector.rate);
    }
    // The buttons are chosen as the panel opens, so a test that changes the free spin or the ad
    // count does so before this call.
    void Open() {
        wheel->Show();
        engine.RunSeconds(0.6);
    }
    // A spin's 4 s and the payout.
    void Turn() { engine.RunSeconds(4.2); }
    WheelState& State() { return *PirateWheel::state(); }
    // A reference whose object is gone counts as not shown. Only the object's own flag is read, so
    // a part of a hidden panel can still count as shown.
    static bool Shown(const engine::WeakRef<engine::GameObject>& go) {
        return go.Get() != nullptr && go.Get()->activeSelf();
    }
    std::string Text(const engine::WeakRef<engine::Text>& label) { return label.Get()->text; }
    int WheelAchievement() {
        // There may be no counter before the first spin is counted, and that reads as 0.
        const AchievementState* counter =
            DataWrapperQuest::GetAchievement(AchievementType::MiningResource, "pirate_wheel");
        return counter != nullptr ? counter->count : 0;
    }
    // The ids of the OnMiningResource messages sent, in order.
    std::vector<std::string> MinedIds() const {
        std::vector<std::string> ids;
        for (const Message& m : recorder.received)
            if (m.type == ZelMessageType::OnMiningResource)
                ids.push_back(m.Payload<ZelMessageType::OnMiningResource>().id);
        return ids;
    }
    // The prize paid by the last spin, as the even table has it.
    std::pair<std::string, int> Prize() const {
        // indexAngle is set once a spin has drawn its sector and holds until the next draw, so
        // this must be read in between.
        const auto& sector = wheel->data.rewards[static_cast<std::size_t>(wheel->indexAngle)];
        return {sector.id, sector.quantity};
    }

    AdsSettings settings;
    ScriptedProvider* provider = nullptr;
    AdsController* ads = nullptr;
    PirateWheel* wheel = nullptr;
};

TEST(PirateWheelDraw, TheThresholdsShareTheDrawsAndEachSectorEndsOnItsMiddleTenTurnsBack) {
    std::vector<int> even;
    for (int i = 1; i <= 10; ++i)
        even.push_back(10 * i);
    // Each possible draw from 0 to 99 is made once, so ten hits a sector is an exact result and
    // not a likely one.
    std::map<int, int> hits;
    for (int r = 0; r < 100; ++r)
        ++hits[PirateWheel::SectorOf(even, r)];
    ASSERT_EQ(hits.size(), 10u);
    for (const auto& [sector, count] : hits)
        EXPECT_EQ(count, 10) << "sector " << sector;

    // A threshold equal to the one before it leaves its sector no draws. Sector 1 ends at 50 just
    // as sector 0 does, so 49 still falls to sector 0 and 50 goes straight to sector 2.
    const std::vector<int> skipped = {50, 50, 60, 70, 80, 90, 95, 97, 99, 100};
    for (int r = 0; r < 100; ++r)
        EXPECT_NE(PirateWheel::SectorOf(skipped, r), 1) << "draw " << r;
    EXPECT_EQ(PirateWheel::SectorOf(skipped, 49), 0);
    EXPECT_EQ(PirateWheel::SectorOf(skipped, 50), 2);

    // A sector spans 360 / 10 = 36 degrees, with its middle at 18. Sector 0 ends at -3600 + 18 =
    // -3582, and sector 9 at -3600 + 9 x 36 + 18 = -3258.
    EXPECT_FLOAT_EQ(PirateWheel::FinalAngle(0), -3582.0f);
    EXPECT_FLOAT_EQ(PirateWheel::FinalAngle(9), -3258.0f);
    // The easing has to meet 0 and 1 exactly, or the wheel would start with a jump or stop beside
    // its sector's middle.
    EXPECT_FLOAT_EQ(PirateWheel::SmootherStep(0), 0.0f);
    EXPECT_FLOAT_EQ(PirateWheel::SmootherStep(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(PirateWheel::SmootherStep(1), 1.0f);
}

TEST(PirateWheelDraw, ATableThatCannotRunTheWheelIsRefusedWithItsReason) {
    struct Case {
        const char* what;
        std::function<void(PirateWheel::WheelData&)> spoil;
        const char* reason;
    };
    // A case may break more than its own rule: with the tenth sector gone the last threshold is
    // 90, yet the reason still has to name the count. In the falling case, sector 3 drops from 40
    // to 5, below sector 2's 30, while the table still ends at 100.
    const std::vector<Case> cases = {
        {"nine sectors", [](auto& t) { t.rewards.pop_back(); }, "9 sectors"},
        {"four boxes", [](auto& t) { t.mileStoneRewards.pop_back(); }, "4 milestone boxes"},
        {"ends below 100", [](auto& t) { t.rewards.back().rate = 99; }, "not 100"},
        {"a falling threshold", [](auto& t) { t.rewards[3].rate = 5; }, "sector 3"},
        {"a sector paying nothing", [](auto& t) { t.rewards[2].quantity = 0; }, "sector 2 pays no item"},
    };
    // An empty reason means that the table is accepted.
    EXPECT_EQ(PirateWheel::CheckData(EvenTable()), "");
    for (const Case& c : cases) {
        // Built anew for each case, so that one case's damage does not reach the next.
        PirateWheel::WheelData table = EvenTable();
        c.spoil(table);
        EXPECT_NE(PirateWheel::CheckData(table).find(c.reason), std::string::npos)
            << c.what << ": " << PirateWheel::CheckData(table);
    }
}

TEST(PirateWheelDraw, TheCountdownRunsToTheNextUtcMidnight) {
    // From 10:00 to midnight is 24 - 10 = 14 hours.
    EXPECT_EQ(PirateWheel::CountDownText(kTenOClock), "14h 00m 00s");
    EXPECT_EQ(PirateWheel::CountDownText(kTenOClock + 14 * 3600 - 1), "00h 00m 01s");
    // Midnight itself already belongs to the new day, so the text jumps from one second to a full
    // 24 hours without showing zero.
    EXPECT_EQ(PirateWheel::CountDownText(kTenOClock + 14 * 3600), "24h 00m 00s");
}

TEST_F(PirateWheelTest, TheShippedTableRunsTheWheelAndTheSectorsShowTheirPrizes) {
    ASSERT_TRUE(wheel->HasPlayableData());
    ASSERT_EQ(wheel->ratioRandomAngle.size(), 10u);
    // Draws go up to 99, so a last threshold below 100 would leave some of them without a sector.
    EXPECT_EQ(wheel->ratioRandomAngle.back(), 100);
    EXPECT_EQ(Text(wheel->elements[0].Get()->textReward),
              "x" + std::to_string(wheel->data.rewards[0].quantity));
    Open();
    EXPECT_TRUE(wheel->gameObject()->activeSelf());
    EXPECT_FALSE(Shown(wheel->raycastBlock));
    EXPECT_EQ(Text(wheel->textCountDown), "14h 00m 00s");
    EXPECT_EQ(Text(wheel->textProgress), "0");
}

TEST_F(PirateWheelTest, AFreeSpinTurnsFourSecondsOfRealTimeAtHalfSpeedAndPaysItsSector) {
    UseEvenTable();
    Open();
    EXPECT_TRUE(Shown(wheel->btnSpinFree));
    EXPECT_FALSE(Shown(wheel->btnSpinGem));
    EXPECT_FALSE(Shown(wheel->btnSpinAds)) << "no ad while the free spin waits";
    // At half speed, 4.1 s of real time are only about 2 s of game time. A wheel turning on game
    // time would still be spinning at the later check.
    engine.SetTimeScale(0.5);
    wheel->OnClickTurnWheelFree();
    EXPECT_TRUE(wheel->IsSpinning());
    EXPECT_TRUE(Shown(wheel->raycastBlock));
    // Clicks during a spin must do nothing, whichever button they come from. The single prize and
    // the track position of 1 below prove it.
    wheel->OnClickTurnWheelFree();
    wheel->OnClickTurnWheelGem();
    engine.RunSeconds(3.9);
    EXPECT_TRUE(wheel->IsSpinning()) << "the wheel turns on real time";
    // The sector is already drawn while the wheel turns, so the prize and the stock before it can
    // be noted ahead of the payout.
    const auto [id, quantity] = Prize();
    const int before = DataWrapperItem::GetItem(id);
    engine.RunSeconds(0.2);
    engine.SetTimeScale(1);
    EXPECT_FALSE(wheel->IsSpinning());
    EXPECT_FLOAT_EQ(wheel->circleWheel.Get()->transform().localRotationZ, wheel->_finalAngle);
    // fmod keeps the sign of its first argument, so whole turns drop out and the angle stays at or
    // below zero: -3582 becomes -342, and -3258 becomes -18.
    EXPECT_FLOAT_EQ(wheel->_startAngle, std::fmod(wheel->_finalAngle, 360.0f));
    EXPECT_EQ(DataWrapperItem::GetItem(id), before + quantity) << "one prize, for one spin";
    EXPECT_EQ(State().progress, 1);
    EXPECT_FALSE(State().freeSpinToday);
    // The red dot reads this key when it starts, to decide whether it has a later day's free spin
    // to wait for.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PirateWheel::TIMESTAMP_KEY, 0), kTenOClock);
    EXPECT_FALSE(Shown(wheel->raycastBlock));
    EXPECT_FALSE(Shown(wheel->btnSpinFree));
    EXPECT_TRUE(Shown(wheel->btnSpinGem));
    EXPECT_TRUE(Shown(wheel->btnSpinAds));
    EXPECT_EQ(MinedIds(), std::vector<std::string>{"pirate_wheel"});
    EXPECT_EQ(WheelAchievement(), 1);
    // The bar is measured against the whole track of 50 spins, not against the next box, so one
    // spin fills 0.02 of it.
    EXPECT_FLOAT_EQ(wheel->progressBar.Get()->fillAmount(), 1.0f / 50);

    // The next spin starts from the last one's end, reduced into (-360, 0].
    wheel->OnClickTurnWheelFree();
    EXPECT_FALSE(wheel->IsSpinning()) << "the free spin is taken";
}

TEST_F(PirateWheelTest, AGemSpinTakesItsTwoGemsAtThePayoutAndOneGemOpensTheGemOffers) {
    UseEvenTable();
    // With the free spin gone the wheel is in the state in which the gem button is offered.
    State().freeSpinToday = false;
    Open();
    // One gem short of the price of two: the wheel must stay still and the player is sent to the
    // offers.
    DataWrapperItem::SetGem(1);
    wheel->OnClickTurnWheelGem();
    EXPECT_FALSE(wheel->IsSpinning());
    EXPECT_EQ(gemOffers.opened, 1);

    DataWrapperItem::SetGem(2);
    wheel->OnClickTurnWheelGem();
    ASSERT_TRUE(wheel->IsSpinning());
    EXPECT_EQ(DataWrapperItem::Gem(), 2) << "nothing is taken before the payout";
    Turn();
    EXPECT_EQ(DataWrapperItem::Gem(), 0);
    // Still 1 from the refused click: a spin that can be paid for must not open the offers as
    // well.
    EXPECT_EQ(gemOffers.opened, 1);
    EXPECT_EQ(MinedIds(), std::vector<std::string>{"pirate_wheel"});
    EXPECT_EQ(WheelAchievement(), 1);
    EXPECT_EQ(State().progress, 1);
}

TEST_F(PirateWheelTest, TheTenthSpinOpensTheFirstBoxAndTheFiftiethTheLastAndRestartsTheTrack) {
    UseEvenTable();
    // One spin short of the first box. The boxes stand at 10, 20, 30, 40 and 50.
    State().progress = 9;
    Open();
    // Noted before the spin, so the exact difference of 100 at the claim also shows that the
    // payout did not already grant the box.
    const int coins = DataWrapperItem::Coin();
    wheel->OnClickTurnWheelFree();
    Turn();
    EXPECT_EQ(State().progress, 10);
    EXPECT_EQ(Text(wheel->textProgress), "10");
    PopupGift* gift = wheel->popupGift.Get();
    ASSERT_TRUE(gift->IsShown());
    EXPECT_EQ(gift->source, "pirate_wheel_box_0");
    EXPECT_EQ(gift->sub, "Ingame");
    ASSERT_EQ(gift->rewards.size(), 1u);
    EXPECT_EQ(gift->rewards[0].count, 100);
    EXPECT_FALSE(Shown(wheel->boxRewardClosedIcons[0]));
    EXPECT_TRUE(Shown(wheel->boxRewardOpenedIcons[0]));
    EXPECT_TRUE(Shown(wheel->boxRewardClosedIcons[1]));
    // The popup grants the box once, at its claim.
    engine.RunSeconds(3.1);
    gift->OnClickClaim();
    EXPECT_EQ(DataWrapperItem::Coin(), coins + 100);

    State().progress = 49;
    State().freeSpinToday = true;
    // Showing the panel again redraws the boxes from the state set by hand: 49 is past 10, 20, 30
    // and 40, so four of them are open.
    wheel->Show();
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(Shown(wheel->boxRewardOpenedIcons[static_cast<std::size_t>(k)])) << "box " << k;
    wheel->OnClickTurnWheelFree();
    Turn();
    EXPECT_EQ(gift->source, "pirate_wheel_box_4");
    EXPECT_EQ(gift->rewards[0].count, 500);
    // The fiftieth spin pays the last box and sends the track back to 0 in the same payout, so all
    // five boxes are closed again, the one just won included.
    EXPECT_EQ(State().progress, 0);
    EXPECT_EQ(Text(wheel->textProgress), "0");
    EXPECT_FLOAT_EQ(wheel->progressBar.Get()->fillAmount(), 0.0f);
    for (int k = 0; k < 5; ++k) {
        EXPECT_TRUE(Shown(wheel->boxRewardClosedIcons[static_cast<std::size_t>(k)])) << "box " << k;
        EXPECT_FALSE(Shown(wheel->boxRewardOpenedIcons[static_cast<std::size_t>(k)])) << "box " << k;
    }
}

TEST_F(PirateWheelTest, ANewUtcDayWithThePanelOpenRestoresTheFreeSpinAndZeroesTheAdSpins) {
    // Stamped as today, so that opening the panel does not count as a new day and wipe the two
    // values set below.
    State().resetTimeStamp = kTenOClock;
    State().freeSpinToday = false;
    State().adsSpinToday = 2;
    Open();
    // Three allowed less two taken.
    EXPECT_EQ(Text(wheel->textAdsRemaining), "Remaining: 1");
    EXPECT_FALSE(Shown(wheel->btnSpinFree));
    // Moves the clock to exactly midnight. The panel stays open and Show is not called again, so
    // it has to notice the new day by itself within the next second or so.
    SetNow(kTenOClock + 14 * 3600);
    engine.RunSeconds(1.1);
    EXPECT_TRUE(State().freeSpinToday);
    EXPECT_EQ(State().adsSpinToday, 0);
    EXPECT_EQ(State().resetTimeStamp, TimeManager::UnixTimeNow());
    EXPECT_TRUE(Shown(wheel->btnSpinFree));
    EXPECT_EQ(Text(wheel->textAdsRemaining), "Remaining: 3");

    // A quota lowered below the spins taken reads negative.
    State().adsSpinToday = 5;
    // The state was changed behind the panel's back, so the label is refreshed by hand. It shows 3
    // - 5 = -2, not held at zero.
    wheel->CheckShowButton();
    EXPECT_EQ(Text(wheel->textAdsRemaining), "Remaining: -2");
}

TEST_F(PirateWheelTest, AnAdSpinStartsHalfASecondAfterARewardedCloseAndNeverWithoutTheReward) {
    UseEvenTable();
    State().resetTimeStamp = kTenOClock;
    State().freeSpinToday = false;
    Open();
    ASSERT_TRUE(Shown(wheel->btnSpinAds));

    // Closed without the reward: nothing turns, nothing is counted.
    wheel->OnClickTurnWheelAds();
    ASSERT_EQ(provider->shown, 1);
    provider->close();
    // Longer than the half second after a close, so a spin wrongly started by it would show here.
    engine.RunSeconds(1);
    EXPECT_FALSE(wheel->IsSpinning());
    // The wait has to end even without a reward, or the next click on the ad button could be taken
    // for a repeat.
    EXPECT_FALSE(wheel->IsWaitingForAd());
    EXPECT_EQ(State().adsSpinToday, 0);

    // Paid, then closed: the spin starts after the close's half second and counts the view at the payout.
    wheel->OnClickTurnWheelAds();
    ASSERT_EQ(provider->shown, 2);
    provider->earn();
    provider->close();
    // 0.4 s is short of the half second, and the 0.2 s below carry it past.
    engine.RunSeconds(0.4);
    EXPECT_FALSE(wheel->IsSpinning());
    engine.RunSeconds(0.2);
    EXPECT_TRUE(wheel->IsSpinning());
    Turn();
    EXPECT_EQ(State().adsSpinToday, 1);
    // Two videos were shown by now, but only the rewarded one is counted.
    EXPECT_EQ(ads->GetAdsCount("pirate_wheel"), 1);
    EXPECT_EQ(MinedIds(), std::vector<std::string>{"pirate_wheel"});
    EXPECT_EQ(WheelAchievement(), 1);

    // A provider that reports the reward after the close's wait still gets its spin.
    wheel->OnClickTurnWheelAds();
    ASSERT_EQ(provider->shown, 3);
    provider->close();
    engine.RunSeconds(0.6);
    EXPECT_FALSE(wheel->IsSpinning());
    provider->earn();
    // No frame is stepped after the reward: once the close's wait is over, the reward's own
    // callback starts the spin.
    EXPECT_TRUE(wheel->IsSpinning());
    Turn();
    EXPECT_EQ(State().adsSpinToday, 2);
    EXPECT_EQ(WheelAchievement(), 2);
}

TEST_F(PirateWheelTest, ATrackPositionOffTheTrackIsReadBackOntoIt) {
    // The track has 50 places, so 57 is taken as 57 - 50 = 7.
    State().progress = 57;
    // The first panel was set up before the position was changed. A second one is made because the
    // correction happens during set-up, and it writes the result back to the shared state.
    PirateWheel* other = MakePanel();
    EXPECT_EQ(State().progress, 7);
    // Position 7 has not reached the first box at 10.
    EXPECT_TRUE(Shown(other->boxRewardClosedIcons[0]));
}

TEST_F(PirateWheelTest, TheReturnKeyPutsTheWheelBuildingBackOnlyForAPlayTesterOfADeveloperBuild) {
    DataWrapperBuilding::GetBuildingState(PirateWheel::BUILDING_ID)->level = 2;
    Open();
    // The key is held for two frames and then released for one, so that the second call is a fresh
    // press and not the first one still held.
    auto pressReturn = [this] {
        engine::InputSimulator::KeyDown(engine::KeyCode::Return);
        engine.RunFrames(2);
        engine::InputSimulator::KeyUp(engine::KeyCode::Return);
        engine.RunFrames(1);
    };
    pressReturn();
    EXPECT_EQ(DataWrapperBuilding::GetBuildingLevel(PirateWheel::BUILDING_ID), 2) << "not a play tester";
    FirebaseServiceController::isTester = true;
    pressReturn();
    // The flag is static, so it is cleared right after the press and before the checks, and later
    // tests do not run as play testers.
    FirebaseServiceController::isTester = false;
#if defined(ISLAND_DEVELOPER_TOOLS_BUILD)
    EXPECT_EQ(DataWrapperBuilding::GetBuildingLevel(PirateWheel::BUILDING_ID), 1);
#else
    EXPECT_EQ(DataWrapperBuilding::GetBuildingLevel(PirateWheel::BUILDING_ID), 2)
        << "a build without the key";
#endif
}

class PirateWheelNotiTest : public PirateWheelTest {
protected:
    PirateWheelNoti* MakeNoti() {
        PirateWheelNoti* made = nullptr;
        engine.Construct([&] {
            auto* go = Node("Noti", nullptr);
            made = go->AddComponent<PirateWheelNoti>();
            auto* dot = Node("Dot", go);
            made->dot = dot;
        });
        return made;
    }
};

TEST_F(PirateWheelNotiTest, TheDotFollowsTheRenewalDateOnceAFreeSpinWasTakenOnAnEarlierDay) {
    struct Case {
        int32_t stamp;
        bool listens;
    };
    // The three stamps are no free spin taken yet, one taken at 09:00 on the same day, and one
    // taken the day before. Only the last leaves a renewal to wait for.
    for (const Case c : {Case{0, false}, Case{kTenOClock - 3600, false}, Case{kTenOClock - kDay, true}}) {
        engine::PlayerPrefs::SetInt(PirateWheel::TIMESTAMP_KEY, c.stamp);
        PirateWheelNoti* noti = MakeNoti();
        EXPECT_EQ(noti->ListensToDataChange(), c.listens) << c.stamp;
        if (!c.listens) {
            EXPECT_FALSE(noti->IsDotShown()) << c.stamp;
        }
        // The old dot is destroyed and a frame is run, so that it is gone before the next case
        // makes its own.
        engine::Object::Destroy(noti->gameObject());
        engine.RunFrames(1);
    }
    engine::PlayerPrefs::SetInt(PirateWheel::TIMESTAMP_KEY, kTenOClock - kDay);
    PirateWheelNoti* noti = MakeNoti();
    // Yesterday's stamp means that the renewal is due. The dot reads it again when the data-change
    // message arrives, which is why each change of the state is followed by one.
    State().resetTimeStamp = kTenOClock - kDay;
    bus->SendMessage(Message::Of<ZelMessageType::OnDataChange>());
    EXPECT_TRUE(noti->IsDotShown()) << "a new day's free spin waits";
    State().resetTimeStamp = kTenOClock;
    bus->SendMessage(Message::Of<ZelMessageType::OnDataChange>());
    EXPECT_FALSE(noti->IsDotShown());
}

TEST_F(PirateWheelNotiTest, OnTheWheelsIslandTheDotWaitsForTheBuildingsSecondLevel) {
    Island().id = PirateWheelNoti::WHEEL_ISLAND;
    // One level below the one the dot waits for, so it has to start dark and listening.
    DataWrapperBuilding::GetBuildingState(PirateWheel::BUILDING_ID)->level = 1;
    PirateWheelNoti* noti = MakeNoti();
    ASSERT_TRUE(noti->ListensToBuildHouse());
    EXPECT_FALSE(noti->IsDotShown());
    // Neither message may light the dot: the first names the right building at too low a level,
    // the second another building at the right level.
    bus->SendMessage(Message::Of<ZelMessageType::OnBuildHouse>({"b_504", 1}));
    bus->SendMessage(Message::Of<ZelMessageType::OnBuildHouse>({"b_05", 2}));
    EXPECT_FALSE(noti->IsDotShown());
    bus->SendMessage(Message::Of<ZelMessageType::OnBuildHouse>({"b_504", 2}));
    EXPECT_TRUE(noti->IsDotShown());
    // 1 is neither the 0 of a free spin not yet taken nor a time of today. It counts as an earlier
    // day, so a dot made later listens for data changes.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PirateWheel::TIMESTAMP_KEY, 0), 1);
    // The building's message is needed only once, so the subscription ends when the dot lights.
    EXPECT_FALSE(noti->ListensToBuildHouse());
}

} // namespace
