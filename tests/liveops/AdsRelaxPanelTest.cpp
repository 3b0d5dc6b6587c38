// The rewarded-ads ladder on a hand-built row of 20 steps: the day's restart at the first opening, the bar
// and its marker, the claims by video and after the purchase with their logs and counts, the reward granted
// at the claim (the popup only shows it), the scroll, and the HUD button's level and dot.
#include "liveops/relax/AdsRelaxPanel.h"
#include "core/clock/TimeManager.h"
#include "data/AccessorFixture.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/services/CloudAnalytics.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "liveops/ads/AdsController.h"
#include "liveops/ads/IAdsInterface.h"
#include "liveops/relax/AdRewardPanel.h"
#include "liveops/relax/AdsRelaxController.h"
#include "liveops/relax/AdsRelaxElement.h"
#include "ui/framework/UIHolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace game;

namespace {

constexpr int32_t kTenOClock = 1767261600; // 2026-01-01T10:00:00Z
// One day in seconds. Ten o'clock minus this is ten o'clock yesterday, a stamp that has to count
// as an earlier day.
constexpr int32_t kDay = 86400;
// Shared by the template's registration and the UIHolder's popup list; both must use the same name
// or the reward popup cannot be created.
constexpr const char* kRewardTemplate = "TestAdReward";

engine::GameObject* Node(const char* name, engine::GameObject* parent, engine::Vector2 size = {40, 40}) {
    auto* go = engine::GameObject::Create(name, parent);
    engine::RectTransform::Of(go).SetSizeDelta(size);
    return go;
}

engine::Text* TextOn(const char* name, engine::GameObject* parent) {
    return Node(name, parent)->AddComponent<engine::Text>();
}

// Builds the reward popup from scratch and fills the references a scene asset would normally
// supply. It has the signature RegisterTemplate expects, so the engine can call it when the popup
// is needed.
engine::GameObject* BuildReward(engine::GameObject* parent) {
    auto* root = Node(kRewardTemplate, parent);
    auto* panel = root->AddComponent<AdRewardPanel>();
    auto* body = Node("Popup", root);
    panel->popup = body;
    panel->icon = Node("Icon", body)->AddComponent<engine::Image>();
    panel->volume = TextOn("Volume", body);
    panel->closeBtn = Node("Close", body)->AddComponent<engine::Button>();
    return root;
}

// Provider that is always ready to play a video. The video ends when the test calls earn or close,
// so a test can stop between the reward and the close.
class ScriptedProvider : public engine::Component, public IAdsInterface {
public:
    int shown = 0;
    std::function<void()> earn;
    std::function<void()> close;
    bool IsVideoRewardAdsReady() override { return true; }
    void LoadRewardedVideo() override {}
    void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) override {
        ++shown;
        earn = std::move(onUserEarnedReward);
        close = std::move(onAdClosed);
    }
    bool IsInterstitialAdsReady() override { return false; }
    void LoadInterstitial() override {}
    void ShowInterstitial() override {}
};

// Fixture that builds the controller with its provider, the popup holder and a full panel by hand.
// The claim count, the bought mark and the day stamp live in PlayerPrefs, so tests prepare a state
// there and then let the panel read it.
class AdsRelaxPanelTest : public testsupport::AccessorFixture {
protected:
    void SetUp() override {
        Boot();
        SetNow(kTenOClock);
        // The template is registered before the UIHolder below asks for it by name.
        engine.RegisterTemplate(kRewardTemplate, BuildReward);
        engine.Construct([this] {
            auto* root = Node("Ads", nullptr);
            provider = Node("Provider", root)->AddComponent<ScriptedProvider>();
            ads = root->AddComponent<AdsController>();
            ads->segmentSettings = [this] { return &settings; };
            auto* holder = Node("UIHolder", nullptr)->AddComponent<UIHolder>();
            holder->popups = {AdRewardPanel::TemplateOf(kRewardTemplate)};
        });
        // A quota of 30 without a cooldown is above the row's 20 steps, so the ad rules never
        // stand in the way of a claim here.
        settings.adsSettings = {{"relax", 30, 0}};
        // The settings were still empty when the controller was built. Loading now gives relax a
        // stored counter; without one its views would not be counted and GetAdsCount would stay 0.
        ads->LoadAdsData();
        panel = MakePanel();
    }

    // Assembles the panel with its row, buttons and labels. The references are all assigned before
    // Initialize runs, and the root is switched off first, so the panel starts closed as it would
    // in the game.
    AdsRelaxPanel* MakePanel() {
        auto* root = Node("AdsRelaxPanel", nullptr);
        auto* p = root->AddComponent<AdsRelaxPanel>();
        auto* body = Node("Popup", root);
        p->popup = body;
        auto* view = Node("Items", body, {400, 200});
        auto* scroll = view->AddComponent<engine::ScrollRect>();
        scroll->vertical = false;
        scroll->viewport = &engine::RectTransform::Of(view);
        // The content is far wider than its 400-wide view; without that surplus the row would have
        // nothing to scroll.
        auto* content = Node("Content", view, {4825, 200});
        scroll->content = &engine::RectTransform::Of(content);
        p->items = scroll;
        p->Content = content;
        auto* steps = Node("Steps", content);
        for (int i = 0; i < AdsRelaxPanel::STEPS; ++i) {
            auto* go = Node("Step", steps);
            auto* step = go->AddComponent<AdsRelaxElement>();
            step->effect = Node("Effect", go);
            step->highlight = Node("Highlight", go);
            step->btn = go->AddComponent<engine::Button>();
            step->tickIcon = Node("Tick", go)->AddComponent<engine::Image>();
            step->mask = Node("Mask", go)->AddComponent<engine::Image>();
            step->icon = Node("Icon", go)->AddComponent<engine::Image>();
            step->volume = TextOn("Volume", go);
            step->checkPointText = TextOn("CheckPoint", go);
            p->elements.emplace_back(step);
        }
        auto* watch = Node("Watch", body);
        TextOn("Caption", watch);
        Node("Video", watch)->AddComponent<engine::Image>();
        p->watchAdsBtn = watch->AddComponent<engine::Button>();
        p->btnBuy = Node("Buy", body);
        p->descriptionText = Node("Description", body);
        p->marker = Node("Marker", body);
        p->countText = TextOn("Count", body);
        p->countDownText = TextOn("CountDown", body);
        p->progressBar = Node("Bar", body)->AddComponent<engine::Image>();
        root->SetActive(false);
        p->Initialize();
        return p;
    }

    // The panel opened as the HUD button does it.
    void Open() {
        // The day is checked before Show, so the panel reads the count and the bought mark after
        // any restart, not yesterday's values.
        AdsRelaxPanel::StartDayIfNew();
        panel->Show();
        // Leaves the opening time to finish before a test taps or measures anything.
        engine.RunSeconds(0.6);
    }
    // Changes the stored count behind the panel's back; the panel shows it after the next
    // InitPanel or opening.
    static void SetCount(int count) { engine::PlayerPrefs::SetInt(AdsRelaxPanel::COUNT_KEY, count); }
    static bool Shown(const engine::GameObject* go) { return go != nullptr && go->activeSelf(); }
    AdsRelaxElement* Step(int i) { return panel->elements[static_cast<std::size_t>(i)].Get(); }
    const CountObject& Reward(int i) const { return panel->data[static_cast<std::size_t>(i)]; }
    AdRewardPanel* RewardPopup() { return AdRewardPanel::ExistingInstance(); }
    static std::size_t CountOfRelaxCorner() {
        return engine::CloudAnalytics::Current().EventsNamed("track_relax_corner").size();
    }

    AdsSettings settings;
    ScriptedProvider* provider = nullptr;
    AdsController* ads = nullptr;
    AdsRelaxPanel* panel = nullptr;
};

TEST_F(AdsRelaxPanelTest, TheFirstOpeningOfADayRestartsTheRowAndASecondOpeningThatDayKeepsIt) {
    // Reward indexes the list without a check, so a shorter list must stop the test here.
    ASSERT_GE(panel->data.size(), 20u) << "the shipped setting has a reward per step";
    // Yesterday's stamp together with a count of 7 and the bought mark is the state the first
    // opening of the day has to clear.
    engine::PlayerPrefs::SetInt(AdsRelaxPanel::DAY_KEY, kTenOClock - kDay);
    SetCount(7);
    AdsRelaxPanel::MarkBought();
    Open();
    EXPECT_EQ(AdsRelaxPanel::Count(), 0);
    EXPECT_FALSE(AdsRelaxPanel::Bought());
    // The stamp is the time of the opening, not the midnight that began the day.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AdsRelaxPanel::DAY_KEY, 0), kTenOClock);

    SetCount(3);
    AdsRelaxPanel::MarkBought();
    // The panel is closed and opened again with the clock unchanged, so StartDayIfNew finds
    // today's stamp and must leave the 3 claims and the purchase alone.
    panel->OnClickClose();
    engine.RunSeconds(0.6);
    Open();
    EXPECT_EQ(panel->adsWatchedCount, 3);
    EXPECT_TRUE(panel->hasBoughtIAP);
    // Labels count from 1 while the elements count from 0.
    EXPECT_EQ(Step(0)->checkPointText.Get()->text.get(), "1");
    EXPECT_EQ(Step(19)->checkPointText.Get()->text.get(), "20");
    EXPECT_EQ(Step(0)->volume.Get()->text.get(), "x" + std::to_string(Reward(0).count));
}

// Each claim adds about 0.0522947 to a base fill of 0.0037: 10 claims give 0.0037 + 0.522947 =
// 0.526647. The 19th is the exception, since the bar jumps to full there instead of 0.9973, and
// the marker disappears with it.
TEST_F(AdsRelaxPanelTest, TheBarTheMarkerAndTheCountFollowTheClaims) {
    struct Case {
        int count;
        float fill;
        bool marker;
        const char* text;
    };
    const std::vector<Case> cases = {
        {0, 0.0037f, false, "0/20"}, {10, 0.5266474f, true, "10/20"}, {18, 0.9450053f, true, "18/20"},
        {19, 1.0f, false, "19/20"},  {20, 1.0f, false, "20/20"},
    };
    Open();
    for (const Case& c : cases) {
        SetCount(c.count);
        // InitPanel reads the stored count again, so each case takes effect without closing and
        // reopening the panel.
        panel->InitPanel();
        EXPECT_NEAR(panel->progressBar.Get()->fillAmount(), c.fill, 1e-6) << c.count;
        EXPECT_EQ(Shown(panel->marker.Get()), c.marker) << c.count;
        EXPECT_EQ(panel->countText.Get()->text.get(), c.text);
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(Shown(Step(i)->tickIcon.Get()->gameObject()), i < c.count) << c.count << " step " << i;
            // Exactly one step can be tapped, the first unclaimed one. With 20 claims no index
            // matches and the whole row is inert.
            EXPECT_EQ(Step(i)->IsTappable(), i == c.count) << c.count << " step " << i;
        }
    }
    SetCount(10);
    panel->InitPanel();
    EXPECT_NEAR(engine::RectTransform::Of(panel->marker.Get()).anchoredPosition().x, 2517, 0.5);
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(panel->marker.Get()).anchoredPosition().y, 2.2f);
    SetCount(20);
    panel->InitPanel();
    EXPECT_FALSE(panel->watchAdsBtn.Get()->interactable()) << "nothing is left to claim";
}

TEST_F(AdsRelaxPanelTest, AnAdClaimGrantsAtOnceCountsAndLogsTheCornerAndAClosedVideoClaimsNothing) {
    Open();
    ASSERT_TRUE(panel->watchAdsBtn.Get()->interactable());
    // Copied before the claim, so the later checks compare against the reward as it was offered.
    const CountObject first = Reward(0);
    const int before = DataWrapperItem::GetItem(first.id);
    panel->OnClickStep(0);
    EXPECT_EQ(provider->shown, 0) << "without the purchase a step's tap plays no video";

    panel->OnClickWatchAds();
    provider->close();
    // Two frames give anything deferred by the close a chance to run before the test checks that
    // nothing was claimed.
    engine.RunFrames(2);
    EXPECT_EQ(AdsRelaxPanel::Count(), 0);
    EXPECT_EQ(DataWrapperItem::GetItem(first.id), before);

    panel->OnClickWatchAds();
    // The closed video counts as shown too, hence 2 here although a single claim follows.
    ASSERT_EQ(provider->shown, 2);
    provider->earn();
    provider->close();
    // No frame has passed since earn, so the count and the item below must have changed inside the
    // callback itself.
    EXPECT_EQ(AdsRelaxPanel::Count(), 1);
    EXPECT_EQ(DataWrapperItem::GetItem(first.id), before + first.count) << "granted at the claim";
    // The controller's own counter for relax rises along with the ladder's count, and the video
    // closed without a reward added nothing to it.
    EXPECT_EQ(ads->GetAdsCount("relax"), 1);
    EXPECT_EQ(CountOfRelaxCorner(), 1u);
    EXPECT_EQ(panel->sourceSub, "Ads");
    AdRewardPanel* popup = RewardPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(popup->data.id, first.id);

    // The popup's close shows the reward arriving and refreshes the row; a second tap does nothing.
    engine.RunSeconds(0.6);
    popup->OnClickClose();
    popup->OnClickClose();
    EXPECT_EQ(DataWrapperItem::GetItem(first.id), before + first.count) << "not granted twice";
    EXPECT_EQ(panel->countText.Get()->text.get(), "1/20");
    // Closing the popup refreshes the row, which moves the tappable place from step 0 to step 1.
    EXPECT_TRUE(Step(1)->IsTappable());
}

// Ends the flow between the reward and the popup's close, the point where a reward granted by the
// popup would be lost.
TEST_F(AdsRelaxPanelTest, AStopBeforeThePopupsCloseKeepsTheRewardOnceAtTheNextStart) {
    Open();
    const CountObject first = Reward(0);
    const int before = DataWrapperItem::GetItem(first.id);
    panel->OnClickWatchAds();
    provider->earn();
    Save();
    // The next start reads the save the claim wrote; the popup was never closed.
    DataController reader;
    // A second DataController loads the save from storage, so the check does not depend on the
    // inventory still held in memory.
    reader.LoadData();
    ASSERT_NE(reader.gameData(), nullptr);
    int saved = 0;
    for (const CountObject& item : reader.gameData()->inventory)
        if (item.id == first.id) saved = item.count;
    // The sum matches only if the reward was saved exactly once; an item missing from the save
    // leaves saved at 0.
    EXPECT_EQ(saved, before + first.count);
    // The claim count is kept in PlayerPrefs, apart from the inventory's save. Both must hold the
    // claim, or the step could be claimed again or its reward lost.
    EXPECT_EQ(AdsRelaxPanel::Count(), 1);
}

TEST_F(AdsRelaxPanelTest, AfterThePurchaseClaimsNeedNoVideoLogIapAndSendNoCorner) {
    Open();
    panel->OnClickBuyWatchFull();
    // The two runs put the checks at 0.05 s and 0.15 s, on either side of the 0.1-s delay.
    engine.RunSeconds(0.05);
    EXPECT_TRUE(Shown(panel->watchAdsBtn.Get()->gameObject())) << "the bought state comes 0.1 s later";
    engine.RunSeconds(0.1);
    EXPECT_TRUE(AdsRelaxPanel::Bought());
    EXPECT_TRUE(panel->hasBoughtIAP);
    EXPECT_FALSE(Shown(panel->watchAdsBtn.Get()->gameObject()));
    EXPECT_FALSE(Shown(panel->btnBuy.Get()));
    EXPECT_FALSE(Shown(panel->descriptionText.Get()));
    ASSERT_TRUE(Step(0)->IsTappable());
    const CountObject first = Reward(0);
    const int before = DataWrapperItem::GetItem(first.id);
    // Step 1 is not the next one to claim, so the tap must change nothing even after the purchase.
    panel->OnClickStep(1);
    EXPECT_EQ(AdsRelaxPanel::Count(), 0) << "only the highlighted step claims";
    panel->OnClickStep(0);
    EXPECT_EQ(provider->shown, 0);
    // The claimed step closes at once, before the popup does; a quick second tap cannot claim it
    // again.
    EXPECT_FALSE(Step(0)->IsTappable());
    EXPECT_EQ(panel->sourceSub, "IAP");
    EXPECT_EQ(AdsRelaxPanel::Count(), 1);
    EXPECT_EQ(DataWrapperItem::GetItem(first.id), before + first.count);
    // The corner event belongs to claims paid with a video, so one made through the purchase
    // leaves the log empty.
    EXPECT_EQ(CountOfRelaxCorner(), 0u);
    // The popup's close makes the next step the one to tap.
    engine.RunSeconds(0.6);
    RewardPopup()->OnClickClose();
    EXPECT_TRUE(Step(1)->IsTappable());
}

TEST_F(AdsRelaxPanelTest, TheRowScrollsToTheNewestStepAtOneRowWidthPerSecond) {
    Open();
    SetCount(12);
    engine::ScrollRect* row = panel->items.Get();
    // Puts the row back to its start, because the opening may already have moved it; the distance
    // measured below then begins at 0.
    row->SetHorizontalNormalizedPosition(0);
    panel->InitPanel();
    engine.RunSeconds(0.2);
    EXPECT_FLOAT_EQ(row->horizontalNormalizedPosition(), 0.0f) << "a quarter second first";
    // 0.6 s of moving by 0.85 s: 0.6 of the row.
    engine.RunSeconds(0.65);
    // The tolerance of 0.03 is a little under two frames of movement at 60 frames per second.
    EXPECT_NEAR(row->horizontalNormalizedPosition(), 0.6f, 0.03f);
    engine.RunSeconds(0.5);
    EXPECT_FALSE(panel->IsScrolling());
    // The target is the count over 15, not over the 20 steps: 12 / 15 = 0.8. After the 0.25-s wait
    // the row needs 0.8 s, arrives at about 1.05 s and has stopped by the 1.35 s reached here.
    EXPECT_FLOAT_EQ(row->horizontalNormalizedPosition(), 12.0f / 15);
}

TEST_F(AdsRelaxPanelTest, TheButtonWaitsForTheLevelAndItsDotMarksANewDay) {
    // The level comes from the configuration, so the test follows a changed value. It must be
    // above 1 for level - 1 to be a real level.
    const int level = FirebaseServiceController::GetAdsRelaxConfig()->level;
    ASSERT_GT(level, 1);
    DataWrapperInfo::SetLevel(level - 1);
    // A day-old stamp with 5 claims is what the HUD button meets on a new day; the steps below
    // show when each of the two changes.
    engine::PlayerPrefs::SetInt(AdsRelaxPanel::DAY_KEY, kTenOClock - kDay);
    SetCount(5);
    AdsRelaxController* hud = nullptr;
    engine.Construct([&] {
        auto* go = Node("Hud", nullptr);
        hud = go->AddComponent<AdsRelaxController>();
        auto* button = Node("BtnAdsRelax", go);
        hud->btnAdsRelax = button;
        hud->iconStatus = Node("Status", button);
    });
    EXPECT_FALSE(hud->IsButtonShown());
    EXPECT_EQ(AdsRelaxPanel::Count(), 5) << "the count waits for the button";
    DataWrapperInfo::SetLevel(level);
    // Sent after the level is set, so the button finds the new level when the message makes it
    // check again.
    bus->SendMessage(Message::Of<ZelMessageType::OnLevelUp>());
    EXPECT_TRUE(hud->IsButtonShown());
    EXPECT_TRUE(hud->IsDotShown());

    // A new activation on the new day zeroes the count and lights the dot; the tap opens the day.
    hud->gameObject()->SetActive(false);
    // Switching the object off and on runs its activation again, this time with the level reached,
    // and that is when the old count is cleared.
    hud->gameObject()->SetActive(true);
    EXPECT_EQ(AdsRelaxPanel::Count(), 0);
    EXPECT_TRUE(hud->IsDotShown());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AdsRelaxPanel::DAY_KEY, 0), kTenOClock - kDay) << "not stamped yet";
    // The tap stamps the day, which puts the dot out. Until then the day still counts as new, so
    // the dot stays lit although the count is already 0.
    hud->OnClickBtnAdsRelax();
    EXPECT_FALSE(hud->IsDotShown());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AdsRelaxPanel::DAY_KEY, 0), kTenOClock);

    // A completed purchase of the ladder's pack is kept even with the ladder closed.
    bus->SendMessage(Message::Of<ZelMessageType::OnBuyIAP>({AdsRelaxPanel::PACK_NAME}));
    EXPECT_TRUE(AdsRelaxPanel::Bought());
}

} // namespace
