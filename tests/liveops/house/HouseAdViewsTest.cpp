// The house-ad views: the picture's and the video's countdowns of real seconds, what their close runs, the
// click reported once at the next resume, and the icon that fills itself or hides.
#include "HouseAdsFixture.h"

#include "engine/scene/Application.h"
#include "liveops/ads/house/PelkAdsIcon.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace game;
using namespace housetest;

namespace {

// Drives the house-ad views from a scripted server's campaign to their close. ServeOneOfEach
// offers one portrait picture, one portrait video and one icon; a test then asks the provider for
// a view, or builds the icon itself, and steps the engine to read countdown texts, buttons and
// callbacks. Showing and tapping are also followed as far as the server, whose reports arrive
// later and therefore have to be awaited before they are counted.
class HouseAdViewsTest : public HouseAdsFixture {
protected:
    void ServeOneOfEach() {
        server.SetCampaigns(Reply({Campaign(
            "A", 1,
            {Element("4", "portrait.png"), Element("6", "portrait.mp4"), Element("1", "icon.png")})}));
        Started();
    }
    // Gives null for no view and also for several, so a non-null result proves that exactly one is
    // open.
    template <class View> View* TheView() {
        const auto views = Views<View>();
        return views.size() == 1 ? views[0] : nullptr;
    }
    static std::string Seconds(const engine::WeakRef<engine::Text>& text) { return text.Get()->text; }
    static bool Shown(const engine::WeakRef<engine::GameObject>& object) {
        return object.Get()->activeSelf();
    }
};

TEST_F(HouseAdViewsTest, ThePictureCountsThreeRealSecondsThenShowsItsCloseWhichRemovesIt) {
    ServeOneOfEach();
    engine.SetTimeScale(0); // the countdown runs on real time
    provider->ShowInterstitial();
    Frames(1);
    PelkInterstitialAds* view = TheView<PelkInterstitialAds>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->gameObject()->name(), PORTRAIT_PICTURE);
    EXPECT_EQ(view->adsImage.Get()->texture, (folder.path() / "portrait.png").string());
    // Looked at halfway through each second.
    engine.RunSeconds(0.5);
    std::vector<std::string> counted;
    std::vector<float> fills;
    for (int second = 0; second < 3; ++second) {
        counted.push_back(Seconds(view->countDownText));
        fills.push_back(view->countDownCircle.Get()->fillAmount());
        EXPECT_FALSE(Shown(view->closeBtn));
        engine.RunSeconds(1);
    }
    EXPECT_EQ(counted, (std::vector<std::string>{"3", "2", "1"}));
    ASSERT_EQ(fills.size(), 3u);
    // The second reading falls at 1.5 s, when one of the three seconds is gone, so the circle
    // stands at two thirds.
    EXPECT_NEAR(fills[1], 1 - 1.0f / 3, 1e-5);
    EXPECT_TRUE(Shown(view->closeBtn));
    EXPECT_FALSE(view->countDownCircle.Get()->gameObject()->activeSelf());
    view->OnClickClose();
    Frames(1);
    EXPECT_EQ(TheView<PelkInterstitialAds>(), nullptr);
    engine.SetTimeScale(1);
}

TEST_F(HouseAdViewsTest, APictureWhoseFileWentHidesItsImage) {
    ServeOneOfEach();
    ASSERT_TRUE(provider->IsInterstitialAdsReady());
    // The element is taken while its file still exists; the view is then spawned from it after the
    // file is deleted, which is the state under test.
    const AdsElement element = provider->GetAdsElementWithType("4")[0];
    ASSERT_TRUE(engine::DataFolder::Delete("portrait.png"));
    PelkInterstitialAds* view = PelkInterstitialAds::Spawn(PORTRAIT_PICTURE, element);
    ASSERT_NE(view, nullptr);
    Frames(1);
    EXPECT_FALSE(view->adsImage.Get()->gameObject()->activeSelf());
    EXPECT_EQ(PelkInterstitialAds::Spawn("NoSuchTemplate", element), nullptr);
    EXPECT_TRUE(log.Contains("NoSuchTemplate"));
}

TEST_F(HouseAdViewsTest, TheVideoCountsTenSecondsAndOnlyACloseAfterThemPaysTheReward) {
    ServeOneOfEach();
    struct Case {
        const char* what;
        int wholeSeconds; // the close comes half a second later
        std::vector<std::string> calls;
    };
    const Case cases[] = {{"closed after the countdown", 10, {"reward", "close"}},
                          {"closed before it", 8, {"close"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> calls;
        provider->ShowVideoAds([&calls] { calls.push_back("reward"); },
                               [&calls] { calls.push_back("close"); });
        PelkVideoAds* view = TheView<PelkVideoAds>();
        ASSERT_NE(view, nullptr);
        // If this value were used, the close button would appear after 3 s and the checks inside
        // the loop below would fail.
        view->waitTime = 3; // what the scene sets is not used
        Frames(1);
        EXPECT_EQ(view->gameObject()->name(), PORTRAIT_VIDEO);
        EXPECT_TRUE(view->videoPlayer.Get()->isPlaying());
        EXPECT_EQ(view->videoPlayer.Get()->url, (folder.path() / "portrait.mp4").string());
        // The half second puts each reading in the middle of a second. The loop then ends at 10.5
        // s, just past the countdown, or at 8.5 s, before it.
        engine.RunSeconds(0.5);
        std::vector<std::string> counted;
        for (int second = 0; second < c.wholeSeconds; ++second) {
            counted.push_back(Seconds(view->countDownText));
            EXPECT_FALSE(Shown(view->closeBtn));
            engine.RunSeconds(1);
        }
        if (c.wholeSeconds == 10) {
            EXPECT_EQ(counted, (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}));
            EXPECT_TRUE(Shown(view->closeBtn));
            EXPECT_TRUE(Shown(view->installBtn));
        }
        EXPECT_TRUE(calls.empty()) << "nothing runs before the close";
        // The handler is called directly, so the second case can close while the button is still
        // hidden. The repeated call must not run either callback again, as the exact list of calls
        // shows.
        view->OnClickClose();
        view->OnClickClose();
        EXPECT_EQ(calls, c.calls);
        Frames(1);
        EXPECT_EQ(TheView<PelkVideoAds>(), nullptr);
    }
}

TEST_F(HouseAdViewsTest, ATapIsReportedAsOneClickAtTheNextResume) {
    ServeOneOfEach();
    provider->ShowInterstitial();
    Frames(1);
    // The showing itself sends one report; waiting for it here keeps it from being mistaken for
    // the click later.
    AwaitReports(1);
    PelkInterstitialAds* view = TheView<PelkInterstitialAds>();
    ASSERT_NE(view, nullptr);
    view->OnClickAds();
    view->OnClickAds();
    EXPECT_EQ(engine::UrlOpener::Opened(),
              (std::vector<std::string>{"https://store.example/A", "https://store.example/A"}));
    Frames(2);
    EXPECT_EQ(server.Reports().size(), 1u) << "no click is reported before the app comes back";
    // Two rounds of pausing and resuming: the first sends the click for both taps, and the second
    // must find nothing left to send.
    for (int resume = 0; resume < 2; ++resume) {
        engine.SetPaused(true);
        Frames(1);
        engine.SetPaused(false);
        Frames(1);
    }
    AwaitReports(2);
    // Further frames give an unwanted third report time to arrive before the count is checked.
    Frames(3);
    const auto reports = Reports();
    ASSERT_EQ(reports.size(), 2u) << "one click for the taps before the first resume, none at the second";
    EXPECT_EQ(reports[1]["act"], 2);
    EXPECT_EQ(reports[1]["campId"], "A");
    EXPECT_EQ(reports[1]["type"], 4);
}

TEST_F(HouseAdViewsTest, TheIconTakesAnIconCreativeEachTimeItShowsOrHidesItself) {
    ServeOneOfEach();
    auto* holder = engine::GameObject::Create("IconHolder");
    // The holder stays inactive while the icon is put together, so adsImage is already set when
    // the icon is first enabled and looks for a creative.
    holder->SetActive(false);
    auto* iconObject = engine::GameObject::Create("Icon", holder);
    auto* icon = iconObject->AddComponent<PelkAdsIcon>();
    icon->adsImage = iconObject->AddComponent<engine::RawImage>();
    holder->SetActive(true);
    Frames(1);
    EXPECT_TRUE(iconObject->activeSelf());
    EXPECT_EQ(icon->adsImage.Get()->texture, (folder.path() / "icon.png").string());
    AwaitReports(1);
    EXPECT_EQ(Reports()[0]["type"], 1);
    EXPECT_EQ(Reports()[0]["act"], 1);

    ASSERT_TRUE(engine::DataFolder::Delete("icon.png"));
    // Switching the object off and on makes the icon look for a creative again, this time with its
    // file gone.
    iconObject->SetActive(false);
    iconObject->SetActive(true);
    EXPECT_FALSE(iconObject->activeSelf()) << "no icon creative left: it hides itself";
}

} // namespace
