// The wishing-tree game on a hand-built board of 24 cards: the deal, turning cards and the match check,
// the clock and the time-out, the prizes and the refresh period, and the plays (free, and after a rewarded
// video whichever way the provider orders its callbacks).
#include "liveops/wishing/WishingTreePanel.h"
#include "core/clock/TimeManager.h"
#include "data/AccessorFixture.h"
#include "data/save/PlayerPrefController.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/RectTransform.h"
#include "liveops/ads/AdsController.h"
#include "liveops/ads/IAdsInterface.h"
#include "liveops/wishing/Card.h"
#include "liveops/wishing/WishingTreeController.h"
#include "progression/rewards/PopupGift.h"
#include "progression/rewards/PopupGiftElement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace game;

namespace {

// Runs the card game on a panel built in code, with a scripted video provider and a wall clock set
// by hand. SetUp prepares the saved state, registers the reward row, then builds the ads objects
// and the panel; the panel tests open it, call its button handlers directly and advance the engine
// in seconds. RunSeconds drives the countdowns, while SetNow places the time from which the
// refresh period is reckoned. The play counters, refresh time and tutorial flag live outside the
// panel, so a test needing another starting point writes them before opening.
constexpr int32_t kTenOClock = 1767261600; // 2026-01-01T10:00:00Z
constexpr const char* kRow = "TestWishingRow";

engine::GameObject* Node(const char* name, engine::GameObject* parent) {
    auto* go = engine::GameObject::Create(name, parent);
    engine::RectTransform::Of(go).SetSizeDelta({40, 40});
    return go;
}

engine::Text* TextOn(const char* name, engine::GameObject* parent) {
    return Node(name, parent)->AddComponent<engine::Text>();
}

// Builds the reward row for two places: the prize popup and the game-over view both name it
// through kRow, so it has to be registered before a panel shows a prize.
engine::GameObject* BuildRow(engine::GameObject* parent) {
    auto* go = Node("Row", parent);
    auto* row = go->AddComponent<PopupGiftElement>();
    row->icon = Node("Icon", go)->AddComponent<engine::Image>();
    row->textQuantity = TextOn("Quantity", go);
    return go;
}

// A provider whose video the test finishes: reward and close in the order it chooses, or a close alone.
class ScriptedProvider : public engine::Component, public IAdsInterface {
public:
    int shown = 0;
    std::function<void()> earn;
    std::function<void()> close;
    bool IsVideoRewardAdsReady() override { return true; }
    void LoadRewardedVideo() override {}
    // Neither callback runs here. They are kept until the test calls them, which lets one test
    // play the reward before the close, after it, or not at all.
    void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) override {
        ++shown;
        earn = std::move(onUserEarnedReward);
        close = std::move(onAdClosed);
    }
    bool IsInterstitialAdsReady() override { return false; }
    void LoadInterstitial() override {}
    void ShowInterstitial() override {}
};

// Fourteen items, two more than the twelve pairs a board of 24 takes, so a deal that drew on m_13
// or m_14 would show up.
const std::vector<std::string> kItems = {"m_01", "m_02", "m_03", "m_04", "m_05", "m_06", "m_07",
                                         "m_08", "m_09", "m_10", "m_11", "m_12", "m_13", "m_14"};

class WishingTreePanelTest : public testsupport::AccessorFixture {
protected:
    void SetUp() override {
        Boot();
        engine.RegisterTemplate(kRow, BuildRow);
        // A fixed seed makes the shuffle the same on each run, which the comparisons between deals
        // rely on.
        engine::Random::Instance().Seed(59);
        SetNow(kTenOClock);
        DataWrapperWishingTree::InitWishingTree();
        // With the tutorial marked as seen, Show goes straight to the board; the tutorial test
        // turns this back off.
        DataWrapperWishingTree::SetHasShowTut(true);
        engine.Construct([this] {
            auto* root = Node("Ads", nullptr);
            provider = Node("Provider", root)->AddComponent<ScriptedProvider>();
            ads = root->AddComponent<AdsController>();
            // The controller gets a pointer to the fixture's own settings, so the values assigned
            // after LoadAdsData are what it reads from then on.
            ads->segmentSettings = [this] { return &settings; };
        });
        ads->LoadAdsData();
        settings.adsSettings = {{"default", 50, 0}};
        panel = MakePanel();
    }

    static void SetNow(int64_t now) {
        TimeManager::unixTimeNow = static_cast<int32_t>(now);
        TimeManager::alterTime = 0;
    }

    WishingTreePanel* MakePanel() {
        auto* root = Node("WishingTree", nullptr);
        auto* p = root->AddComponent<WishingTreePanel>();
        auto* area = Node("Popup", root);
        p->popup = area;
        auto* board = Node("Board", area);
        for (int i = 0; i < 24; ++i) {
            auto* go = Node("Card", board);
            auto* card = go->AddComponent<Card>();
            card->icon = Node("Icon", go)->AddComponent<engine::Image>();
            card->outer = Node("Cover", go);
            p->cards.emplace_back(card);
        }
        p->iconCard = Node("IconCard", area);
        p->progressSlider = Node("Slider", area)->AddComponent<engine::Slider>();
        p->textProgress = TextOn("Progress", area);
        p->textTime = TextOn("Time", area);
        p->textResetTime = TextOn("ResetTime", area);
        auto* giftView = Node("PopupGift", root);
        auto* gift = giftView->AddComponent<PopupGift>();
        gift->elementHolder = Node("Holder", giftView);
        gift->elementTemplate = ObjectTemplate{kRow};
        gift->clickNormal = true;
        p->popupGift = gift;
        // The popup's callback holds the panel weakly, so a continue that arrives after the panel
        // has gone does nothing.
        engine::WeakRef<WishingTreePanel> self(p);
        gift->OnClickContinue = [self] {
            if (WishingTreePanel* live = self.Get()) live->OnConfirmClaim();
        };
        p->btnPlay = Node("BtnPlay", area);
        p->btnWatchAds = Node("BtnWatchAds", area);
        p->btnClose = Node("BtnClose", area);
        auto* over = Node("GameOver", root);
        // Body has to be the first child of GameOver, because the reward holder below is attached
        // through GetChild(0).
        Node("Body", over);
        over->SetActive(false);
        p->gameOverUI = over;
        p->elementHolder = Node("RewardHolder", over->GetChild(0));
        p->rewardElementTemplate = ObjectTemplate{kRow};
        p->tutPanel = Node("Tutorial", root);
        p->closeTut = Node("CloseTut", root);
        // The panel starts hidden, so its opening in a test comes from Show and not from being
        // built.
        root->SetActive(false);
        p->Initialize();
        // These values go in after Initialize and so replace whatever it left in the fields. time
        // is in seconds and timeReset in minutes: a period started at 10:00 is expected to end at
        // 10:30.
        p->data.items = kItems;
        p->data.time = 60;
        p->data.freeDayTimes = 1;
        p->data.adsDayTimes = 2;
        p->data.timeReset = 30;
        p->data.rewards = {{"m_20", 1}, {"ss_001", 5}};
        return p;
    }

    // The panel opened and its opening run.
    void Open() {
        panel->Show();
        engine.RunSeconds(0.6);
    }
    Card* CardAt(int i) { return panel->cards[static_cast<std::size_t>(i)].Get(); }
    // Indices of two cards holding the same item, and of one holding another.
    std::vector<int> PairOf(const std::string& id) {
        // Cards already matched are inactive and are skipped, so an item gives two indices while
        // its pair is on the board and none once it has left.
        std::vector<int> found;
        for (int i = 0; i < 24; ++i)
            if (CardAt(i)->id == id && CardAt(i)->gameObject()->activeSelf()) found.push_back(i);
        return found;
    }
    void MatchAll() { MatchPairs(12); }
    // The first `n` items matched, 0.6 s each.
    void MatchPairs(int n) {
        for (int k = 0; k < n; ++k) {
            // Pairs are taken in the order of kItems, which works because a deal uses exactly its
            // first twelve. Calling this twice on one board would look for m_01 again and fail the
            // size check.
            const std::vector<int> pair = PairOf(kItems[static_cast<std::size_t>(k)]);
            ASSERT_EQ(pair.size(), 2u);
            CardAt(pair[0])->OnClick();
            CardAt(pair[1])->OnClick();
            // A matched pair needs 0.5 s to leave, and taps during that check are ignored, so a
            // shorter wait would lose the next pair's first tap. All twelve pairs take 7.2 s, well
            // inside the 60 s game.
            engine.RunSeconds(0.6);
        }
    }
    std::string Clock() const { return panel->textTime.Get()->text; }
    static bool Shown(const engine::WeakRef<engine::GameObject>& go) {
        return go.Get() && go.Get()->activeSelf();
    }
    static int64_t Refresh() { return engine::PlayerPrefs::GetInt(WishingTreePanel::REFRESH_KEY, 0); }

    AdsSettings settings;
    ScriptedProvider* provider = nullptr;
    AdsController* ads = nullptr;
    WishingTreePanel* panel = nullptr;
};

TEST_F(WishingTreePanelTest, ADealHoldsEachOfTheFirstTwelveItemsTwiceFaceDownAndAReopeningKeepsIt) {
    Open();
    std::map<std::string, int> dealt;
    for (int i = 0; i < 24; ++i) {
        ++dealt[CardAt(i)->id];
        EXPECT_TRUE(CardAt(i)->IsFaceDown());
        EXPECT_EQ(panel->cardTypes[static_cast<std::size_t>(i)], CardAt(i)->id);
    }
    ASSERT_EQ(dealt.size(), 12u);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(dealt[kItems[static_cast<std::size_t>(k)]], 2) << kItems[static_cast<std::size_t>(k)];
    EXPECT_EQ(Clock(), "01m 00s");
    EXPECT_EQ(static_cast<std::string>(panel->textProgress.Get()->text), "0/24");
    EXPECT_EQ(panel->progressSlider.Get()->value(), 0.0f);
    const std::vector<std::string> deal = panel->cardTypes;
    // A board laid out as m_01 to m_12 and then back down to m_01 would equal its own reverse.
    EXPECT_NE(deal, std::vector<std::string>(deal.rbegin(), deal.rend())) << "shuffled";

    panel->OnClickClose();
    engine.RunSeconds(0.6);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    Open();
    EXPECT_EQ(panel->cardTypes, deal) << "an unplayed board stays as dealt";

    panel->OnClickPlay();
    MatchAll();
    // Nothing claims the prize here: a cleared board and another opening are all that comes before
    // the new deal is expected.
    engine.RunSeconds(4);
    Open();
    EXPECT_NE(panel->cardTypes, deal) << "a played board is dealt again";
}

TEST_F(WishingTreePanelTest, TapsCountOnlyOnFaceDownCardsDuringPlayAndOutsideTheMatchCheck) {
    Open();
    CardAt(0)->OnClick();
    EXPECT_TRUE(CardAt(0)->IsFaceDown()) << "before Play";
    panel->OnClickPlay();
    EXPECT_FALSE(Shown(panel->btnClose)) << "no closing while a game runs";

    // A wrong pair stays up 1 s in all.
    int other = 1;
    // An item is on only two cards, so at most card 1 matches card 0 and the search ends at card 2
    // or sooner. The search for a third card ends by card 3 in the same way.
    while (CardAt(other)->id == CardAt(0)->id)
        ++other;
    CardAt(0)->OnClick();
    // The repeated tap must not pair the card with itself, which would count as a match of equal
    // ids.
    CardAt(0)->OnClick();
    EXPECT_EQ(panel->secondCard.Get(), nullptr) << "a face-up card takes no second tap";
    CardAt(other)->OnClick();
    int third = 1;
    while (third == other || CardAt(third)->id == CardAt(0)->id)
        ++third;
    CardAt(third)->OnClick();
    EXPECT_TRUE(CardAt(third)->IsFaceDown()) << "during the check";
    // No time passes between the taps, so 0.9 s and then 1.1 s are measured from the second card
    // and fall on either side of the 1 s limit.
    engine.RunSeconds(0.9);
    EXPECT_FALSE(CardAt(0)->IsFaceDown());
    EXPECT_FALSE(CardAt(other)->IsFaceDown());
    engine.RunSeconds(0.2);
    EXPECT_TRUE(CardAt(0)->IsFaceDown());
    EXPECT_TRUE(CardAt(other)->IsFaceDown());
    // countCard counts matched cards, not turned ones, so a wrong pair leaves it at 0.
    EXPECT_EQ(panel->countCard, 0);

    // A pair leaves 0.5 s after its second card.
    const std::vector<int> pair = PairOf(CardAt(0)->id);
    CardAt(pair[0])->OnClick();
    CardAt(pair[1])->OnClick();
    // 0.4 s and then 0.6 s after the second tap enclose the 0.5 s at which the pair leaves.
    engine.RunSeconds(0.4);
    EXPECT_TRUE(CardAt(pair[1])->gameObject()->activeSelf());
    engine.RunSeconds(0.2);
    EXPECT_FALSE(CardAt(pair[0])->gameObject()->activeSelf());
    EXPECT_FALSE(CardAt(pair[1])->gameObject()->activeSelf());
    EXPECT_EQ(panel->countCard, 2);
    EXPECT_EQ(static_cast<std::string>(panel->textProgress.Get()->text), "2/24");
    EXPECT_FLOAT_EQ(panel->progressSlider.Get()->value(), 2.0f / 24.0f);
}

TEST_F(WishingTreePanelTest, TheClockCountsDownFromPlayAndTheTimeOutPaysTheFirstPrizePerMatchedCardOnce) {
    Open();
    panel->OnClickPlay();
    EXPECT_EQ(Clock(), "00m 59s") << "at once on Play";
    MatchPairs(3);
    ASSERT_EQ(panel->countCard, 6);
    // Three pairs have already used 3 x 0.6 = 1.8 s, so this brings the game to 58.9 s after Play.
    // The display started at 59 and has dropped 58 times, leaving 1; the next 0.2 s crosses the
    // 59th second and shows 0.
    engine.RunSeconds(58.9 - 1.8);
    EXPECT_EQ(Clock(), "00m 01s");
    engine.RunSeconds(0.2);
    EXPECT_EQ(Clock(), "00m 00s") << "59 s after Play";
    // Reaching 00m 00s does not end the game at once: the time-out comes between 60.9 s and 61.1 s
    // after Play, which is why other tests run 62 s to get past it.
    engine.RunSeconds(1.8);
    EXPECT_FALSE(Shown(panel->gameOverUI)) << "60.9 s";
    engine.RunSeconds(0.2);
    ASSERT_TRUE(Shown(panel->gameOverUI)) << "61.1 s";
    EXPECT_TRUE(Shown(panel->btnClose));
    ASSERT_NE(panel->giftGameOverElement.Get(), nullptr);
    EXPECT_EQ(static_cast<std::string>(panel->giftGameOverElement.Get()->textQuantity.Get()->text), "x6");

    const int before = DataWrapperItem::GetItem("m_20");
    panel->OnClickClaim();
    panel->OnClickClaim();
    // The payment is the first prize's quantity times the matched cards, 1 x 6. The second prize,
    // ss_001, belongs to a cleared board and is not paid on a time-out.
    EXPECT_EQ(DataWrapperItem::GetItem("m_20"), before + 6) << "rewards[0] x 6, once";
    EXPECT_EQ(DataWrapperItem::GetItem("ss_001"), 0);
    // Running the engine for a minute does not shift this expectation: the period is reckoned from
    // the wall time set in SetUp, so it ends at 10:30.
    EXPECT_EQ(Refresh(), kTenOClock + 30 * 60);
    EXPECT_FALSE(Shown(panel->gameOverUI));
    engine.RunSeconds(1.1);
    EXPECT_FALSE(panel->gameObject()->activeSelf()) << "closed 0.5 s after the claim";
}

TEST_F(WishingTreePanelTest, AClearedBoardStopsTheClockPaysTheWholeBoxOnceAndTheFirstPrizeStartsThePeriod) {
    Open();
    panel->OnClickPlay();
    MatchAll();
    EXPECT_EQ(panel->countCard, 24);
    EXPECT_FALSE(panel->IsClockRunning());
    // The text is kept as it stands at the win and compared after more than four further seconds,
    // so a countdown still running would be noticed.
    const std::string stopped = Clock();
    ASSERT_TRUE(panel->popupGift.Get()->IsShown());
    engine.RunSeconds(3.2);
    // Claiming leads to the popup's continue callback, which MakePanel ties to OnConfirmClaim;
    // that is the step that writes the refresh time. The second tap must add nothing to the totals
    // checked below.
    panel->popupGift.Get()->OnClickClaim();
    panel->popupGift.Get()->OnClickClaim();
    engine.RunSeconds(1);
    // A cleared board pays each prize once at its own quantity, 1 and 5, and not multiplied by the
    // 24 matched cards.
    EXPECT_EQ(DataWrapperItem::GetItem("m_20"), 1);
    EXPECT_EQ(DataWrapperItem::GetItem("ss_001"), 5);
    EXPECT_EQ(Clock(), stopped) << "the clock stands";
    EXPECT_EQ(Refresh(), kTenOClock + 30 * 60) << "the prize popup's continue starts the period";
    EXPECT_FALSE(panel->gameObject()->activeSelf());

    // A second prize inside the period leaves the refresh time.
    SetNow(kTenOClock + 600);
    // It is now 10:10. Starting the period afresh would move its end to 10:40, but the end already
    // saved, 10:30, has to stay.
    panel->OnConfirmClaim();
    EXPECT_EQ(Refresh(), kTenOClock + 30 * 60);
}

TEST_F(WishingTreePanelTest, ThePeriodRationsThePlaysAndItsEndClearsBothCounters) {
    Open();
    EXPECT_TRUE(Shown(panel->btnPlay));
    EXPECT_FALSE(Shown(panel->btnWatchAds));
    panel->OnClickPlay();
    EXPECT_EQ(PlayerPrefController::TimesPlayedPerDay(), 1);
    // Lets the game run out so that the claim can start the period. The play itself was counted
    // when Play was pressed, not when the game ended.
    engine.RunSeconds(62);
    panel->OnClickClaim();
    engine.RunSeconds(1);
    ASSERT_EQ(Refresh(), TimeManager::UnixTimeNow() + 30 * 60);

    // One free play of one is used and no ad play of two, so the video button takes the place of
    // the free one.
    Open();
    EXPECT_FALSE(Shown(panel->btnPlay)) << "the free play is used";
    EXPECT_TRUE(Shown(panel->btnWatchAds));
    ASSERT_TRUE(panel->textResetTime.Get()->gameObject()->activeSelf());
    // rfind with position 0 tests only for the prefix; the time that follows it is left unchecked
    // here.
    EXPECT_EQ(static_cast<std::string>(panel->textResetTime.Get()->text).rfind("Refresh later: ", 0), 0u)
        << static_cast<std::string>(panel->textResetTime.Get()->text);
    panel->OnClickClose();
    engine.RunSeconds(1);
    EXPECT_FALSE(panel->IsRefreshRunning()) << "closing stops the refresh countdown";

    // Now equals the end of the period to the second, and that already counts as passed.
    SetNow(Refresh());
    Open();
    EXPECT_EQ(Refresh(), 0);
    EXPECT_EQ(PlayerPrefController::TimesPlayedPerDay(), 0);
    EXPECT_TRUE(Shown(panel->btnPlay)) << "a passed period offers the free play again";
    EXPECT_FALSE(Shown(panel->btnWatchAds));
}

TEST_F(WishingTreePanelTest, AnAdPlayStartsOnceTheVideoPaidAndClosedInEitherOrder) {
    struct Case {
        const char* name;
        // earnFirst runs the reward before the close; otherwise the reward follows the close only
        // if earn is set. With both false the video is closed unpaid.
        bool earnFirst;
        bool earn;
        bool starts;
    };
    for (const Case& c :
         {Case{"reward then close", true, true, true}, Case{"close then reward", false, true, true},
          Case{"closed without reward", false, false, false}}) {
        SCOPED_TRACE(c.name);
        // Each case starts with the free play used, no ad play used and a period that lasts until
        // 10:10, so the video button is the one on offer. The panel is shared by the cases, hence
        // hasReset is put back too.
        PlayerPrefController::SetTimesPlayedPerDay(1);
        PlayerPrefController::SetAdsTimesPlayedPerDay(0);
        engine::PlayerPrefs::SetInt(WishingTreePanel::REFRESH_KEY, static_cast<int32_t>(kTenOClock + 600));
        panel->hasReset = false;
        Open();
        ASSERT_TRUE(Shown(panel->btnWatchAds));
        panel->OnClickPlayWithAds();
        ASSERT_TRUE(provider->close);
        if (c.earnFirst) provider->earn();
        provider->close();
        if (!c.earnFirst && c.earn) provider->earn();
        Frames(2);
        EXPECT_EQ(panel->IsClockRunning(), c.starts);
        EXPECT_EQ(PlayerPrefController::AdsTimesPlayedPerDay(), c.starts ? 1 : 0);
        EXPECT_EQ(DataWrapperWishingTree::HasWatchAds(), c.starts);
        EXPECT_EQ(Shown(panel->btnWatchAds), !c.starts);
        EXPECT_EQ(panel->isWaitingForFlip, !c.starts);
        // With both callbacks emptied, the check on close in the next case passes only if a new
        // video was really requested.
        provider->earn = nullptr;
        provider->close = nullptr;
        // A game that started is run past its time-out and claimed, which closes the panel before
        // the next case opens it.
        engine.RunSeconds(62);
        if (c.starts) panel->OnClickClaim();
        engine.RunSeconds(1);
        // This flag outlives the game, and the case without a reward expects to find it false.
        DataWrapperWishingTree::SetHasWatchAds(false);
    }
}

TEST_F(WishingTreePanelTest, TheFirstOpeningPlaysTheTutorialWhoseCloseComesAfterAMomentAndHelpReplaysIt) {
    DataWrapperWishingTree::SetHasShowTut(false);
    panel->Show();
    EXPECT_TRUE(Shown(panel->tutPanel));
    EXPECT_FALSE(Shown(panel->popup));
    // The flag is set when the tutorial begins, not when it is closed.
    EXPECT_TRUE(DataWrapperWishingTree::HasShowTut());
    // 1.1 s and then 1.3 s after Show enclose the 1.2 s at which the close button appears.
    engine.RunSeconds(1.1);
    EXPECT_FALSE(Shown(panel->closeTut));
    engine.RunSeconds(0.2);
    ASSERT_TRUE(Shown(panel->closeTut)) << "1.2 s after the tutorial began";
    panel->CloseTut();
    EXPECT_FALSE(Shown(panel->tutPanel));
    EXPECT_FALSE(Shown(panel->closeTut));
    EXPECT_TRUE(Shown(panel->popup));

    panel->OnClickClose();
    engine.RunSeconds(0.6);
    Open();
    EXPECT_FALSE(Shown(panel->tutPanel)) << "seen once, the board comes straight";
    // Help shows the tutorial although it is marked as seen, and hides the board again while it
    // plays.
    panel->OnClickTut();
    EXPECT_TRUE(Shown(panel->tutPanel));
    EXPECT_FALSE(Shown(panel->popup));
}

TEST_F(WishingTreePanelTest, TheRefreshEndingWhileOpenClearsTheCountersAndLeavesTheButtons) {
    PlayerPrefController::SetTimesPlayedPerDay(1);
    PlayerPrefController::SetAdsTimesPlayedPerDay(2);
    engine::PlayerPrefs::SetInt(WishingTreePanel::REFRESH_KEY, kTenOClock + 3);
    Open();
    EXPECT_FALSE(Shown(panel->btnPlay));
    EXPECT_FALSE(Shown(panel->btnWatchAds)) << "both plays used";
    // Open has run 0.6 s, less than one tick, so this is still the first value written: 3 s to go,
    // shown as 2.
    EXPECT_EQ(static_cast<std::string>(panel->textResetTime.Get()->text), "Refresh later: 00m 02s")
        << "R - 1 at once, then one a second";
    // Together with the 0.6 s of Open this makes 4.1 s since Show, past the end of the 3 s period.
    engine.RunSeconds(3.5);
    EXPECT_EQ(PlayerPrefController::TimesPlayedPerDay(), 0);
    EXPECT_EQ(PlayerPrefController::AdsTimesPlayedPerDay(), 0);
    EXPECT_EQ(Refresh(), 0);
    EXPECT_FALSE(Shown(panel->btnPlay)) << "the buttons change at the next opening";
}

TEST_F(WishingTreePanelTest, ASettingTooShortForABoardKeepsTheGameClosed) {
    struct Case {
        std::size_t items;
        bool reward;
    };
    for (const Case& c : {Case{11, true}, Case{12, false}}) {
        // Items are assigned afresh each time, so the second case has its twelve and lacks only
        // the rewards. The cleared rewards are not restored, which means that case has to come
        // last.
        panel->data.items.assign(kItems.begin(), kItems.begin() + static_cast<std::ptrdiff_t>(c.items));
        if (!c.reward) panel->data.rewards.clear();
        engine::PlayerPrefs::SetInt(WishingTreePanel::REFRESH_KEY, 0);
        // Show is called without running the engine: the refusal must be immediate, and no cards
        // may be dealt.
        panel->Show();
        EXPECT_FALSE(panel->gameObject()->activeSelf()) << c.items << " items";
        EXPECT_TRUE(panel->cardTypes.empty());
    }
}

} // namespace

namespace {

// With the refresh time at 22:00 and now at the following midnight, nothing is cleared for a wait
// of 1 or 30 minutes, although the refresh time is two hours past. A wait of 0 clears when both
// times are equal, but a refresh time of 0 clears nothing even then.
TEST(WishingTreeControllerTest, TheStartUpCheckClearsNothingForAWaitOfAMinuteOrMore) {
    struct Case {
        int64_t refresh;
        int64_t now;
        int timeReset;
        bool clears;
    };
    // Hours of day in UTC: refresh + 1 h at 23:00, now at 00:00 is the widest gap (23).
    for (const Case& c : {Case{kTenOClock + 12 * 3600, kTenOClock + 14 * 3600, 1, false},
                          Case{kTenOClock + 12 * 3600, kTenOClock + 14 * 3600, 30, false},
                          Case{kTenOClock, kTenOClock, 0, true}, Case{0, kTenOClock, 0, false}})
        EXPECT_EQ(WishingTreeController::StartupCheckClears(c.refresh, c.now, c.timeReset), c.clears)
            << c.refresh << " " << c.now << " " << c.timeReset;
}

} // namespace
