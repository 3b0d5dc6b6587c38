// The house-ad views on the engine's clock: the interstitial's and the video's countdowns in real time,
// their clicks and closes, the icon's fill, the links they may open and the event logger's lines.
#include "HouseAdFixture.h"

#include "engine/scene/FindObjectsOfType.h"
#include "engine/serial/JsonRecord.h"
#include "gameservices/ads/AdLinks.h"
#include "gameservices/ads/views/VornAdsEventController.h"
#include "gameservices/ads/views/VornAdsIcon.h"
#include "gameservices/ads/views/VornInterstitialAds.h"
#include "gameservices/ads/views/VornVideoAds.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorntest {
namespace {

using Vorn::Ads::AdLinks;
using Vorn::Ads::VornAdsIcon;
using Vorn::Ads::VornInterstitialAds;
using Vorn::Ads::VornVideoAds;
using Vorn::Models::VornAdsData;

// An empty weak reference counts as inactive here, so a false result covers both a button that is
// gone and one that is hidden. A true result shows that the object still exists and is active in
// its hierarchy.
bool Active(const engine::WeakRef<engine::GameObject>& object) {
    return object.Get() && object.Get()->activeInHierarchy();
}

// The tests drive real views and a controller through the simulated engine, so time passes only
// when a test steps it. Checks come in pairs around a deadline, one just before and one just
// after, which pins the moment of change without depending on the exact frame.
class HouseAdViewsTest : public HouseAdFixture {
protected:
    // Loading finishes over several frames, hence the stepping until the slot holds data. The
    // check is EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
    // value; after a timeout the test is marked failed but the caller still gets the controller.
    AdInhouseController* Cached(VornAdsType kind) {
        ServeEveryKind();
        auto* controller = MakeController();
        controller->LoadAds(kind);
        EXPECT_TRUE(StepUntil([&] { return controller->GetAdsData(kind).has_value(); }));
        return controller;
    }

    // Steps a tenth of a second at a time for `seconds`, noting each new countdown text.
    template <class View> void Watch(View* view, double seconds, std::vector<std::string>& texts) {
        // The cast truncates, so the added 0.5 rounds to the nearest step: 4.8 seconds gives 48
        // steps even if the product lands just under 48.
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) {
            engine.Step(0.1);
            if (!view->countDownText.Get()) continue;
            const std::string& now = view->countDownText.Get()->text;
            // Only changes are stored, and the list belongs to the caller, so two calls in a row
            // build one history: a text still showing when the second call starts is not added
            // again.
            if (texts.empty() || texts.back() != now) texts.push_back(now);
        }
    }
};

TEST_F(HouseAdViewsTest, TheInterstitialCountsDownInRealTimeThenOffersClose) {
    auto* controller = Cached(VornAdsType::AdFullPortrait);
    int closed = 0;
    // With the time scale at zero a countdown on scaled time would never move, so the texts seen
    // below prove that the view uses real time.
    engine.SetTimeScale(0);
    controller->ShowInterstitial([&] { ++closed; });
    auto* view = engine.FindObjectOfType<VornInterstitialAds>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->gameObject()->name(), "VornInterstitialAdsVertical");

    std::vector<std::string> texts;
    // 4.8 seconds stops just short of the five-second end, and the 0.4 further down carries the
    // view to 5.2, just past it.
    Watch(view, 4.8, texts);
    EXPECT_EQ(view->adsImage.Get()->texture, (Folder() / Name(4)).string());
    EXPECT_FALSE(Active(view->closeBtn));
    // The circle moves in whole seconds like the label: at "1" it shows 1/5 = 0.2, where a smooth
    // fill would be at 0.2/5 = 0.04.
    EXPECT_NEAR(view->countDownCircle.Get()->fillAmount(), 0.2f, 1e-6);
    Watch(view, 0.4, texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    EXPECT_TRUE(Active(view->closeBtn));
    EXPECT_FALSE(view->countDownCircle.Get()->gameObject()->activeSelf());

    std::vector<std::string> clicks, closes;
    AdInhouseController::OnAdClickEvent.Subscribe([&](const VornAdsData& d) { clicks.push_back(d.id); });
    AdInhouseController::OnAdCloseEvent.Subscribe([&](const VornAdsData& d) { closes.push_back(d.id); });
    view->OnClickAds();
    EXPECT_EQ(clicks, (std::vector<std::string>{"camp-7"}));
    EXPECT_EQ(engine::UrlOpener::Opened(), (std::vector<std::string>{"https://store.example/app-4"}));
    // The show's report may still be on its way: the two reach the server in either order.
    ASSERT_TRUE(StepUntil([&] { return Reports().size() == 2; }));
    std::vector<std::string> reports;
    for (const auto& report : Reports())
        reports.push_back(report.dump());
    // The two strings differ first in the act digit, so sorting puts the show (act 1) ahead of the
    // click (act 2) whichever arrived first.
    std::sort(reports.begin(), reports.end());
    EXPECT_EQ(reports, (std::vector<std::string>{R"({"campId":"camp-7","act":1,"type":4})",
                                                 R"({"campId":"camp-7","act":2,"type":4})"}));

    // Closing twice within one frame must raise one close notice and run the callback once. The
    // view is looked up again only after a frame has passed.
    view->OnClickClose();
    view->OnClickClose();
    EXPECT_EQ(closes, (std::vector<std::string>{"camp-7"}));
    EXPECT_EQ(closed, 1);
    Frames(1);
    EXPECT_EQ(engine.FindObjectOfType<VornInterstitialAds>(), nullptr);
}

TEST_F(HouseAdViewsTest, TheVideoEarnsItsRewardOnceAtFifteenSeconds) {
    auto* controller = Cached(VornAdsType::VideoAdPortrait);
    int rewards = 0, closed = 0;
    controller->ShowVideoAds([&] { ++rewards; }, [&] { ++closed; });
    auto* view = engine.FindObjectOfType<VornVideoAds>();
    ASSERT_NE(view, nullptr);

    std::vector<std::string> texts;
    // The reward is due at 15 seconds; 14.8 stops just before it, and the later 0.4 steps to 15.2.
    Watch(view, 14.8, texts);
    engine::VideoPlayer* player = view->videoPlayer.Get();
    EXPECT_EQ(player->url, (Folder() / Name(6)).string());
    ASSERT_NE(player->targetTexture, nullptr);
    // The render target is landscape sized even though the ad shown is the portrait kind.
    EXPECT_EQ(player->targetTexture->width, 1920);
    EXPECT_EQ(player->targetTexture->height, 1080);
    // The picture reaches the screen through a RawImage on the player's own object, which refers
    // to the render target by its name.
    EXPECT_EQ(player->gameObject()->GetComponent<engine::RawImage>()->texture, player->targetTexture->name);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(Active(view->closeBtn));
    EXPECT_FALSE(Active(view->installBtn));
    Watch(view, 0.4, texts);
    std::vector<std::string> expected;
    // The list ends at 1: no "0" may appear when the countdown finishes.
    for (int left = 15; left >= 1; --left)
        expected.push_back(std::to_string(left));
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(Active(view->closeBtn));
    EXPECT_TRUE(Active(view->installBtn));

    // Staying on the finished view for five more seconds, and then closing it, must not pay the
    // reward again.
    Watch(view, 5, texts);
    view->OnClickClose();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closed, 1);
    // No frame runs between the close and this check, so the close call itself has to let go of
    // the render texture.
    EXPECT_EQ(view->renderTexture, nullptr);
}

TEST_F(HouseAdViewsTest, AViewWithoutItsFileStillCountsDownAndCloses) {
    MakeController();
    // The entry's path points into the cache folder at a file that this test never creates.
    const VornAdsData gone("camp-9", VornAdsType::AdFullLandscape, "gone.png", "https://store.example/gone",
                           (Folder() / "gone.png").string());
    int closed = 0;
    // Spawning the view directly skips the controller's cache, so an entry without a file can
    // reach the view.
    auto* view = VornInterstitialAds::Spawn(Vorn::Ads::HouseAdTemplates::LANDSCAPE_INTERSTITIAL, gone,
                                            [&] { ++closed; });
    Frames(1);
    // Only the image object is switched off; the view stays alive, since the countdown, the link
    // and the close must all still work.
    EXPECT_FALSE(view->adsImage.Get()->gameObject()->activeSelf());
    engine.RunSeconds(5.2);
    EXPECT_TRUE(Active(view->closeBtn));
    view->OnClickAds();
    EXPECT_EQ(engine::UrlOpener::Opened(), (std::vector<std::string>{"https://store.example/gone"}));
    view->OnClickClose();
    EXPECT_EQ(closed, 1);

    // A video view whose file is missing shows nothing and still pays at the end.
    int rewards = 0;
    // The same landscape image entry serves here because the template is passed separately. The
    // empty braces stand for no close callback.
    auto* video =
        VornVideoAds::Spawn(Vorn::Ads::HouseAdTemplates::VERTICAL_VIDEO, gone, [&] { ++rewards; }, {});
    Frames(1);
    EXPECT_TRUE(video->videoPlayer.Get()->url.empty());
    EXPECT_EQ(video->renderTexture, nullptr);
    engine.RunSeconds(15.2);
    EXPECT_EQ(rewards, 1);
}

TEST_F(HouseAdViewsTest, OnlyHttpsAndStoreLinksAreOpened) {
    struct Case {
        const char* link;
        bool opened;
    };
    const Case cases[] = {
        {"https://store.example/app", true},
        {"market://details?id=com.example.other", true},
        {"itms-apps://itunes.apple.com/app/id1", true},
        {"HTTPS://store.example/app", true},
        {"http://store.example/app", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://scan/#Intent;end", false},
        {"https://store.example/a b", false},
        {"https://store.example/a\nb", false},
        {"https://", false},
        {"; rm -rf /", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // The opener's record is shared between rows, so it is emptied first and the size below
        // counts this row's link alone.
        engine::UrlOpener::Clear();
        AdLinks::OpenLink(c.link);
        EXPECT_EQ(engine::UrlOpener::Opened().size(), c.opened ? 1u : 0u) << c.link;
        EXPECT_EQ(AdLinks::CanOpenLink(c.link), c.opened) << c.link;
    }
}

TEST_F(HouseAdViewsTest, TheIconFillsItselfAfterItsDelay) {
    // The rows differ in what the icon finds when its delay ends: no controller at all, a
    // controller with nothing loaded, or one whose icon is already loaded.
    enum class Setup { NoController, EmptySlot, Cached };
    struct Case {
        Setup setup;
        bool visible;
        const char* requested; // the icon campaign asked for after the delay, "" for none
    };
    const Case cases[] = {
        {Setup::NoController, false, ""}, {Setup::EmptySlot, false, "1"}, {Setup::Cached, true, "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.setup));
        features.SetCampaign(Campaign({}));
        AdInhouseController* controller = nullptr;
        if (c.setup == Setup::Cached) controller = Cached(VornAdsType::Icon);
        if (c.setup == Setup::EmptySlot) controller = MakeController();
        ASSERT_TRUE(Settled(backend.RequestCount()));
        // The Cached row has already asked for its icon once, so requests are judged by growth
        // over this count, taken after earlier traffic has settled.
        const std::size_t loads = LoadQueries().size();

        auto* iconObject = engine::GameObject::Create("Icon");
        auto* background = engine::GameObject::Create("Background", iconObject);
        auto* icon = iconObject->AddComponent<VornAdsIcon>();
        icon->iconBackground = background;
        icon->adsImage = background->AddComponent<engine::RawImage>();
        // The delay is set before any frame runs. The checks then fall at 1.9 seconds, when
        // nothing may have happened, and at 2.1.
        icon->delay = 2;
        engine.RunSeconds(1.9);
        EXPECT_FALSE(background->activeSelf());
        EXPECT_EQ(LoadQueries().size(), loads);
        engine.RunSeconds(0.2);
        // This tests the first character, which is the terminating zero for "". The row without a
        // controller expects no request and so has nothing to wait for.
        if (*c.requested) {
            ASSERT_TRUE(StepUntil([&] { return LoadQueries().size() > loads; }));
        }
        if (c.visible) {
            ASSERT_TRUE(StepUntil([&] { return Reports().size() == 1; }));
        }
        // Traffic must settle before the negative checks, or a request or fill that came late
        // would be missed.
        ASSERT_TRUE(Settled(backend.RequestCount()));
        EXPECT_EQ(background->activeSelf(), c.visible);
        const std::vector<std::string> queries = LoadQueries();
        // With no new request the expression gives an empty string, so one comparison covers the
        // rows that ask and the row that does not.
        EXPECT_EQ(queries.size() > loads ? queries.back() : std::string(), c.requested);
        if (c.visible) {
            EXPECT_EQ(icon->adsImage.Get()->texture, (Folder() / Name(1)).string());
            ASSERT_EQ(Reports().size(), 1u);
            EXPECT_EQ(Reports()[0].dump(), R"({"campId":"camp-7","act":1,"type":1})");

            // A tap reports the click and opens the link, without the click notice.
            int notices = 0;
            AdInhouseController::OnAdClickEvent.Subscribe([&](const VornAdsData&) { ++notices; });
            icon->OnClickAds();
            ASSERT_TRUE(StepUntil([&] { return Reports().size() == 2; }));
            EXPECT_EQ(Reports()[1].dump(), R"({"campId":"camp-7","act":2,"type":1})");
            EXPECT_EQ(engine::UrlOpener::Opened(), (std::vector<std::string>{"https://store.example/app-1"}));
            EXPECT_EQ(notices, 0);
        }
        // The events are static and the click handler refers to this row's local counter, so they
        // are cleared before the next row. The frame in between lets the destroyed objects go.
        engine::Object::Destroy(iconObject);
        if (controller) engine::Object::Destroy(controller->gameObject());
        Frames(1);
        AdInhouseController::ClearEvents();
    }
}

TEST_F(HouseAdViewsTest, TheLoggerWritesEveryNotice) {
    auto* controller = Cached(VornAdsType::AdFullPortrait);
    engine::GameObject::Create("Logger")->AddComponent<VornAdsEventController>();
    // The frame gives the logger time to start listening before the first notice is raised.
    Frames(1);
    const VornAdsData entry = *controller->GetAdsData(VornAdsType::AdFullPortrait);
    const std::string json = engine::JsonRecord::ToJson(entry);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The rest of the record is left out of the comparison.
    EXPECT_EQ(json.rfind(R"({"id":"camp-7","type":4,"fileName":"creative-4.png",)", 0), 0u) << json;

    controller->ShowAd(entry, nullptr);
    controller->OnClickAd(entry);
    controller->OnCLoseAd(entry);
    // An exception from the show callback must not escape; it becomes one error line made of the
    // file name and the exception's text.
    controller->ShowAd(entry, [](const VornAdsData&) { throw std::runtime_error("no screen"); });
    // Only the full portrait slot was loaded, so asking for a video finds nothing and takes the
    // load-failed path.
    controller->OnShowVideoAd(nullptr);
    EXPECT_TRUE(log.Contains("Opened Ad: " + json));
    EXPECT_TRUE(log.Contains("Click Ad: " + json));
    EXPECT_TRUE(log.Contains("Close Ad: " + json));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Open Ad creative-4.png fail: no screen"), 1);
    EXPECT_TRUE(log.Contains("Load Ad VideoAdPortrait failed"));
}

} // namespace
} // namespace vorntest
