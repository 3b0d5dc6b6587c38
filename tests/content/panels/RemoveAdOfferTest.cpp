// The interstitial gate, the remove-ads offer and the gem shop on island 1, with the segment's interstitial
// conditions at level 15, a 120 s cooldown and a 7200 s ad-free period, and the mediation stand-in filled.
#include "ui/framework/seams/RemoveAdOffer.h"
#include "IslandFixture.h"
#include "core/container/Message.h"
#include "core/player/PlayerClassifyController.h"
#include "core/text/GameUtils.h"
#include "data/accessors/offers/DataWrapperIAP.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"
#include "liveops/ads/AdsController.h"
#include "liveops/ads/RemoveAdController.h"
#include "liveops/panels/RemoveAdPanel.h"
#include "liveops/panels/ShopPanel.h"
#include "ui/hud/UIPlay.h"

#include <gtest/gtest.h>

#include <string>

using namespace game;

namespace {

// A fixed whole second in UTC, so the stored timestamps and the day change in the tests can be
// worked out by hand.
constexpr int32_t kTenOClock = 1767261600; // 2026-01-01T10:00:00Z

// An empty reference yields a marker instead of a null dereference, so a comparison on a missing
// text fails with readable output.
std::string TextOf(const engine::WeakRef<engine::Text>& text) {
    return text.Get() ? static_cast<const std::string&>(text.Get()->text) : std::string("<none>");
}
// An empty reference counts as not shown. EXPECT_FALSE(Shown(x)) therefore also passes when x was
// never bound; only an EXPECT_TRUE proves that the part exists.
bool Shown(const engine::WeakRef<engine::GameObject>& part) {
    return part.Get() != nullptr && part.Get()->activeSelf();
}

// Every test calls Ready first and then drives the controllers and panels through their public
// handlers. The state they act on lives in static places (PlayerPrefs, TimeManager, the
// singletons), so a step that moves the clock or writes a key affects all later steps of the same
// test.
class RemoveAdOfferTest : public testsupport::IslandFixture {
protected:
    // Island 1 at `level`, segment 0 whatever the level, the clock at 10:00.
    void Ready(int level) {
        RunToIsland([level](MapState&) { DataWrapperInfo::SetLevel(level); });
        engine.RunSeconds(2);
        auto* classify = ManagerContainer::FindManager<PlayerClassifyController>();
        ASSERT_NE(classify, nullptr);
        // The levels used in these tests, 14 to 20, stay far below the first threshold of 1000, so
        // raising the level within a test cannot move the player to another segment.
        classify->playerClassifyData.levelThresholds = {1000, 2000};
        // The three values are the required level, the cooldown and the ad-free period in seconds.
        // Each segment gets the same ones, so the expectations do not depend on which segment is
        // looked up.
        classify->playerClassifyData.adsFullConditions.assign(PlayerClassifyData::SEGMENT_COUNT,
                                                              AdsFullCondition{15, 120, 7200});
        // The controller takes the level when it is enabled, as at the island's start.
        RemoveAdController* controller = RemoveAdController::Instance();
        ASSERT_NE(controller, nullptr);
        // The toggle has to follow the assignment above. Enabled earlier, the controller would
        // have taken its level from the previous conditions, and levelRequired would not be the 15
        // that the first test checks.
        controller->SetEnabled(false);
        controller->SetEnabled(true);
        // Set last, so the two seconds run above do not shift the starting time.
        SetNow(kTenOClock);
    }
    // Writes both values of the clock. An alterTime left over from earlier frames could otherwise
    // blur checks that differ by one second, such as 120 against 121.
    static void SetNow(int32_t now) {
        TimeManager::unixTimeNow = now;
        TimeManager::alterTime = 0;
    }
    static bool ButtonShown() {
        RemoveAdController* controller = RemoveAdController::Instance();
        return controller != nullptr && Shown(controller->btnRemoveAd);
    }
    // Without a controller both readings of a before-and-after comparison are -1, and the expected
    // rise by one still fails.
    static int Interstitials() {
        AdsController* ads = AdsController::Instance();
        return ads ? ads->InterstitialsShown() : -1;
    }
};

TEST_F(RemoveAdOfferTest, TheGateByLevelCooldownAndAdFreePeriodAndTheButtonWithIt) {
    Ready(14);
    ASSERT_NE(RemoveAdController::Instance(), nullptr);
    EXPECT_EQ(RemoveAdController::Instance()->levelRequired, 15);
    EXPECT_FALSE(RemoveAdController::IsAdFullActive()) << "level 14";
    RemoveAdController::ShowBtn();
    EXPECT_FALSE(ButtonShown());
    // The controller is not enabled again here, so the gate has to read the player's level at the
    // call; only the required level was taken beforehand.
    DataWrapperInfo::SetLevel(15);
    // Rules out an ad that has not loaded as the reason for a closed gate, which leaves level and
    // times as the only causes below.
    ASSERT_TRUE(AdsController::Instance()->IsInterstitialAdsReady());
    EXPECT_TRUE(RemoveAdController::IsAdFullActive()) << "level 15";
    RemoveAdController::ShowBtn();
    EXPECT_TRUE(ButtonShown());
    EXPECT_TRUE(Shown(RemoveAdController::Instance()->btnStatus)) << "badged: no ad-free period runs";

    // Seconds after an ad of any kind, with the 120 s cooldown.
    struct Case {
        int32_t sinceAd;
        bool open;
    };
    // The cooldown must be exceeded, not just reached: with the ad exactly 120 s ago the gate is
    // still closed, and it opens at 121.
    for (const Case& c : {Case{0, false}, Case{119, false}, Case{120, false}, Case{121, true}}) {
        engine::PlayerPrefs::SetInt(RemoveAdController::ADS_FULL_TIMESTAMP, kTenOClock - c.sinceAd);
        EXPECT_EQ(RemoveAdController::IsAdFullActive(), c.open) << c.sinceAd << " s after an ad";
    }

    // An ad-free period bought at 10:00 for 7200 s.
    engine::PlayerPrefs::SetInt(RemoveAdController::ADS_FULL_TIMESTAMP, kTenOClock - 1000);
    // Despite its name, the key holds the moment the ad-free period ends, here 12:00, not the
    // moment it starts.
    engine::PlayerPrefs::SetInt(RemoveAdController::START_REMOVE_AD, kTenOClock + 7200);
    // The field sinceAd now counts seconds after 10:00. The last ad was 1000 s before that, well
    // past its cooldown, so only the period decides. Its end is treated differently from the
    // cooldown's: at exactly 7200 the gate is already open.
    for (const Case& c : {Case{0, false}, Case{7199, false}, Case{7200, true}}) {
        SetNow(kTenOClock + c.sinceAd);
        EXPECT_EQ(RemoveAdController::IsAdFullActive(), c.open) << c.sinceAd << " s after 10:00";
    }
    // The loop left the clock at 12:00 with the gate open, so it goes back to 10:01, inside the
    // period, before the button is refreshed.
    SetNow(kTenOClock + 60);
    RemoveAdController::ShowBtn();
    EXPECT_FALSE(Shown(RemoveAdController::Instance()->btnStatus)) << "no badge while the period runs";
}

TEST_F(RemoveAdOfferTest, APurchaseClosesTheGateHidesTheButtonAndTheOfferOpensRemoved) {
    Ready(20);
    RemoveAdController::ShowBtn();
    ASSERT_TRUE(ButtonShown());
    // The purchase is stored before it is announced, so a handler of the message already finds it.
    // The two frames afterwards give the handling time to run.
    DataWrapperIAP::BuyIAP("pack_test");
    ManagerContainer::FindManager<MessageManager>()->SendMessage(
        Message::Of<ZelMessageType::OnBuyIAP>({"pack_test"}));
    Frames(2);
    EXPECT_FALSE(ButtonShown()) << "the purchase hides the button";
    EXPECT_FALSE(RemoveAdController::IsAdFullActive());
    // Asking for the button again shows that the stored purchase keeps it hidden, not just the one
    // message.
    RemoveAdController::ShowBtn();
    EXPECT_FALSE(ButtonShown()) << "and it never comes back";

    // The handler is called directly because the button itself is hidden by now.
    RemoveAdController::Instance()->OnClickBtn();
    engine.RunSeconds(0.6);
    RemoveAdPanel* panel = RemoveAdPanel::ExistingInstance();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_FALSE(Shown(panel->btnClose));
    EXPECT_TRUE(Shown(panel->status));
    EXPECT_TRUE(panel->removedText.Get()->gameObject()->activeSelf());
    EXPECT_TRUE(Shown(panel->btnConfirm));
    EXPECT_FALSE(Shown(panel->btnWatchAd));
    EXPECT_FALSE(Shown(panel->btnBuyIAP));

    int closed = 0;
    // Opening through the button takes no callback, so the test adds its own to the panel's list.
    panel->onClosePopup.emplace_back([&closed] { ++closed; });
    panel->OnClickConfirm();
    // A double tap: no frame has run since the first call, so the panel is still there and has to
    // ignore the second one itself.
    panel->OnClickConfirm();
    engine.RunSeconds(0.6);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ(closed, 1) << "the closing actions run once";
    // The fallback of 1 differs from the expected 0, so the check passes only if closing really
    // wrote the key.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(RemoveAdController::REMOVE_SHOW_FIRST, 1), 0);
}

TEST_F(RemoveAdOfferTest, TheRewardedVideoStartsAnAdFreePeriodShownAsRemovedTodayThenSuggestedAgain) {
    Ready(15);
    for (const auto& [seconds, text] : {std::pair{7200, "2"}, std::pair{5400, "1.5"}, std::pair{86400, "24"}})
        EXPECT_EQ(RemoveAdPanel::HoursText(seconds), text) << seconds;

    RemoveAdPanel* panel = RemoveAdPanel::Instance();
    ASSERT_NE(panel, nullptr);
    // The second argument marks the day's first offer and ends up in firstShow; the last part of
    // the test passes false.
    panel->ShowPanel({}, true);
    engine.RunSeconds(0.6);
    EXPECT_TRUE(panel->firstShow);
    EXPECT_TRUE(Shown(panel->showAds)) << "the day's first offer, no purchase: an ad follows";
    ASSERT_TRUE(Shown(panel->btnWatchAd));
    EXPECT_TRUE(panel->btnWatchAd.Get()->GetComponent<engine::Button>()->interactable())
        << "a video is ready";
    EXPECT_TRUE(Shown(panel->cooldownAdFull));
    // The wait for the next interstitial: the segment's cooldown from the last ad, counted down each second.
    engine::PlayerPrefs::SetInt(RemoveAdController::ADS_FULL_TIMESTAMP, kTenOClock - 100);
    // 100 of the 120 s have passed, so the line must read 20. The panel is shown again to pick up
    // the changed timestamp.
    SetNow(kTenOClock);
    panel->ShowPanel({}, true);
    // Built from the same translation keys as the panel's line, so the check holds in whatever
    // language is loaded.
    const auto waitLine = [](int seconds) {
        return GameUtils::GetTranslateText("Show ad full in") + " " + std::to_string(seconds) + " " +
               GameUtils::GetTranslateText("Seconds");
    };
    EXPECT_EQ(TextOf(panel->cooldownText), waitLine(20));
    // Now 130 s after the ad: 120 - 130 would be -10, which the panel shows as 0. Running slightly
    // more than a second lets the countdown refresh once.
    SetNow(kTenOClock + 30);
    engine.RunSeconds(1.05);
    EXPECT_EQ(TextOf(panel->cooldownText), waitLine(0)) << "never below 0";

    // A disabled button dims its caption and its mark to half.
    engine::GameObject* watch = panel->btnWatchAd.Get();
    // The dimming is checked by child order: child 0 of the button must be the caption and child 1
    // the mark.
    RemoveAdPanel::DisableButton(watch);
    EXPECT_FALSE(watch->GetComponent<engine::Button>()->interactable());
    EXPECT_FLOAT_EQ(watch->GetChild(0)->GetComponent<engine::Text>()->color.a, 0.5f);
    EXPECT_FLOAT_EQ(watch->GetChild(1)->GetComponent<engine::Image>()->color.a, 0.5f);
    RemoveAdPanel::EnableButton(watch);
    EXPECT_TRUE(watch->GetComponent<engine::Button>()->interactable());
    EXPECT_FLOAT_EQ(watch->GetChild(0)->GetComponent<engine::Text>()->color.a, 1.0f);
    EXPECT_FLOAT_EQ(watch->GetChild(1)->GetComponent<engine::Image>()->color.a, 1.0f);
    SetNow(kTenOClock);

    const int32_t tapped = TimeManager::UnixTimeNow();
    panel->OnClickWatchAds();
    // Checked before a frame runs: the tap itself disables the button, not the end of the video.
    EXPECT_FALSE(panel->btnWatchAd.Get()->GetComponent<engine::Button>()->interactable());
    engine.RunSeconds(1);
    const int32_t rewarded = engine::PlayerPrefs::GetInt(RemoveAdController::START_REMOVE_AD, 0);
    // The reward is stamped when the video ends, somewhere within the second just run, hence the
    // tolerance of 2 s.
    EXPECT_NEAR(rewarded, tapped + 7200, 2) << "the stand-in's video pays its reward";
    EXPECT_FALSE(RemoveAdController::IsAdFullActive());

    // The reward shown as it comes, at 10:00 exactly.
    SetNow(kTenOClock);
    // A reward replaces the period and does not add to it. The video has already stored an end
    // near 12:00, and this call writes 10:00 + 7200 again, not 14:00.
    panel->OnEarnReward();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(RemoveAdController::START_REMOVE_AD, 0), kTenOClock + 7200);
    EXPECT_FALSE(panel->firstShow);
    EXPECT_TRUE(Shown(panel->status));
    EXPECT_TRUE(Shown(panel->countdown));
    EXPECT_FALSE(Shown(panel->btnWatchAd));
    EXPECT_TRUE(Shown(panel->btnBuyIAP));
    EXPECT_EQ(TextOf(panel->countDownText), "2h 00m 00s");
    EXPECT_EQ(TextOf(panel->removeTodayText), GameUtils::GetTranslateText("Remove Today Text", {"2"}));
    engine.RunSeconds(0.6);
    EXPECT_TRUE(ButtonShown()) << "the HUD's button follows the body's return";
    EXPECT_FALSE(Shown(RemoveAdController::Instance()->btnStatus));

    // Past 12:00 the next offer suggests again; its watch label is the hours of the period.
    SetNow(kTenOClock + 7201);
    panel->ShowPanel({}, false);
    EXPECT_FALSE(Shown(panel->countdown));
    ASSERT_TRUE(Shown(panel->btnWatchAd));
    EXPECT_EQ(TextOf(panel->textWatchAds), GameUtils::GetTranslateText("Remove ads for") + " 2 h");
    EXPECT_FALSE(Shown(panel->showAds)) << "not the day's first offer";
}

TEST_F(RemoveAdOfferTest, TheDaysFirstMomentOpensTheOfferItsCloseTheNoticeAndOkPlaysTheInterstitial) {
    Ready(15);
    ASSERT_TRUE(RemoveAdController::IsAdFullActive());
    ASSERT_TRUE(RemoveAdController::IsPopupFirst());
    int closed = 0;
    RemoveAdOffer::Open([&closed] { ++closed; }, true);
    engine.RunSeconds(0.6);
    RemoveAdPanel* panel = RemoveAdPanel::ExistingInstance();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->gameObject()->activeSelf());

    // Closing the first offer must not run the caller's callback yet, because the flow goes on
    // with the notice.
    panel->OnClickClose();
    engine.RunSeconds(0.6);
    EXPECT_TRUE(Shown(panel->panelNoti)) << "closing the day's first offer brings the notice";
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_EQ(closed, 0);
    // The notice's own close keeps the offer.
    panel->OnClickCloseNoti();
    engine.RunSeconds(0.6);
    EXPECT_FALSE(Shown(panel->panelNoti));
    // With firstShow still set, the next close brings the notice up a second time instead of
    // closing the panel.
    EXPECT_TRUE(panel->firstShow);

    panel->OnClickClose();
    engine.RunSeconds(0.6);
    ASSERT_TRUE(Shown(panel->panelNoti));
    const int before = Interstitials();
    panel->OnClickOkNoti();
    // Long enough for both the interstitial and the panel's closing; the caller's callback has
    // then run exactly once.
    engine.RunSeconds(1.5);
    EXPECT_EQ(Interstitials(), before + 1);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(RemoveAdController::REMOVE_SHOW_FIRST, 1), 0);

    // The same day, once the cooldown after that ad has passed: interstitials come directly.
    // The provider's poll loads the next interstitial.
    for (int i = 0; i < 60 && !AdsController::Instance()->IsInterstitialAdsReady(); ++i)
        engine.RunSeconds(1);
    // Counted from the timestamp the ad itself stored, not from 10:00; 121 is the first second
    // after the cooldown.
    SetNow(engine::PlayerPrefs::GetInt(RemoveAdController::ADS_FULL_TIMESTAMP, 0) + 121);
    ASSERT_TRUE(AdsController::Instance()->IsInterstitialAdsReady());
    EXPECT_TRUE(RemoveAdController::IsAdFullActive());
    EXPECT_FALSE(RemoveAdController::IsPopupFirst());
    // The next day the offer comes first again.
    SetNow(kTenOClock + 14 * 3600);
    // 14 hours after 10:00 is midnight UTC, so the change of date brings the offer back, not a
    // full 24 hours.
    EXPECT_TRUE(RemoveAdController::IsPopupFirst());
}

TEST_F(RemoveAdOfferTest, TheShopCountsItsGemsUpAfterASecondAndCoversTheHud) {
    Ready(15);
    DataWrapperItem::SetGem(40);
    ShopPanel* shop = ShopPanel::Instance();
    ASSERT_NE(shop, nullptr);
    int closed = 0;
    shop->Show([&closed] { ++closed; });
    shop->Show([&closed] { closed += 10; }); // ignored while open
    engine.RunSeconds(0.6);
    ASSERT_EQ(TextOf(shop->textGem), "40");
    ASSERT_NE(UIPlay::Instance(), nullptr);
    EXPECT_EQ(UIPlay::Instance()->canvasGroup.Get()->alpha, 0) << "the HUD is hidden";

    // Hands the message straight to the panel, so the counting starts at this call and the times
    // below are measured from it.
    auto gemsTo = [&](int gems) {
        DataWrapperItem::SetGem(gems);
        shop->Handle(Message::Of<ZelMessageType::OnDataChange>());
    };
    struct Step {
        double after;
        int shown;
    };
    // The times in steps are absolute, counted from the change, so only the difference is run: 0.9
    // and 1.6 run 0.9 s and then 0.7 s. They must be in ascending order.
    auto expectSteps = [&](int from, int to, std::initializer_list<Step> steps) {
        double at = 0;
        for (const Step& s : steps) {
            engine.RunSeconds(s.after - at);
            at = s.after;
            EXPECT_EQ(TextOf(shop->textGem), std::to_string(s.shown)) << from << " -> " << to << " at " << at;
        }
    };
    gemsTo(45); // 0.5 s after a 1 s delay
    expectSteps(40, 45, {{0.9, 40}, {1.6, 45}});
    gemsTo(145); // 100 more: 3 s
    // The count runs from second 1 to second 4. At 2.5 half of it is done: 45 + 100 * 1.5 / 3 =
    // 95.
    expectSteps(45, 145, {{0.9, 45}, {2.5, 95}, {4.1, 145}});
    gemsTo(140); // a drop shows at once
    // No time runs between the change and this check, so neither the delay nor the counting
    // applies to a drop.
    EXPECT_EQ(TextOf(shop->textGem), "140");

    shop->OnClickClose();
    shop->OnClickClose();
    engine.RunSeconds(0.6);
    EXPECT_FALSE(shop->gameObject()->activeSelf());
    // Tells the failures apart: a callback kept from the second Show would give 11, and closing
    // twice would give 2.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(UIPlay::Instance()->canvasGroup.Get()->alpha, 1);
}

} // namespace
