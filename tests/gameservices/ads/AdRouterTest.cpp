// The ad router over real loopback HTTP: the back end's ad source picks house ads or the mediation
// providers, with the fall-back to the other side, the kinds by orientation and the single instance.
#include "HouseAdFixture.h"

#include "engine/scene/FindObjectsOfType.h"
#include "gameservices/ads/CustomAdsController.h"
#include "gameservices/ads/IAdsInterface.h"
#include "gameservices/ads/views/VornInterstitialAds.h"
#include "gameservices/ads/views/VornVideoAds.h"

#include <gtest/gtest.h>

namespace vorntest {
namespace {

using testsupport::LoopbackReply;
using testsupport::RouteFault;
using Vorn::Ads::CustomAdsController;
using Vorn::Ads::IAdsInterface;

// A mediation provider whose readiness the test sets; it records what it was asked to show.
class FakeProvider : public engine::Component, public IAdsInterface {
public:
    // Both flags start as false, so a router built with these providers has nothing to show until
    // a test sets one.
    bool interstitialReady = false;
    bool videoReady = false;
    int interstitialShows = 0, videoShows = 0, loads = 0;

    bool IsVideoRewardAdsReady() override { return videoReady; }
    bool IsInterstitialAdsReady() override { return interstitialReady; }
    void LoadRewardedVideo() override { ++loads; }
    void LoadInterstitial() override { ++loads; }
    // The reward runs at once, inside the call, and the second callback is dropped. An empty
    // reward is allowed, since some tests pass {}.
    void ShowVideoAds(std::function<void()> reward, std::function<void()>) override {
        ++videoShows;
        if (reward) reward();
    }
    // Does not run its callback. When a test sees its completion counter rise after a provider's
    // interstitial, the router itself has made that call.
    void ShowInterstitial(std::function<void()>) override { ++interstitialShows; }
};

class AdRouterTest : public HouseAdFixture {
protected:
    // A router with two providers under it and, when asked, a house-ad controller on a child.
    CustomAdsController* MakeRouter(bool withHouseAds) {
        auto* root = engine::GameObject::Create("Router");
        first = root->AddComponent<FakeProvider>();
        if (withHouseAds) {
            house = engine::GameObject::Create("HouseAds", root)->AddComponent<AdInhouseController>();
        }
        second = engine::GameObject::Create("Mediation", root)->AddComponent<FakeProvider>();
        auto* router = root->AddComponent<CustomAdsController>();
        router->adInhouseController = house;
        Frames(1);
        return router;
    }
    // Needs a router made with house ads, because house is used unchecked. A failed ASSERT in here
    // leaves only this helper, not the calling test, so the test's later checks may fail as well.
    void CacheInterstitial() {
        ServeEveryKind();
        house->LoadInterstitial();
        ASSERT_TRUE(StepUntil([&] { return house->IsInterstitialAdsReady(); }));
    }
    std::vector<std::string> SourceQueries() const {
        std::vector<std::string> types;
        for (const auto& request : backend.RequestsTo("/ads/api/ads/getAdSource"))
            types.push_back(request.Param("type"));
        return types;
    }
    // The number is the running total for the whole test, not the queries since the last call. A
    // second show therefore waits for 2.
    bool Answered(std::size_t queries) {
        return StepUntil([&] { return SourceQueries().size() >= queries; }) &&
               Settled(backend.RequestCount());
    }

    FakeProvider* first = nullptr;
    FakeProvider* second = nullptr;
    AdInhouseController* house = nullptr;
    int completed = 0;
};

TEST_F(AdRouterTest, WithoutHouseAdsTheBackEndIsNeverAsked) {
    auto* router = MakeRouter(false);
    // Without a house controller the choice is made inside the call, so the results are checked
    // without stepping any frames.
    router->ShowInterstitial([&] { ++completed; }, {});
    EXPECT_EQ(completed, 0) << "nothing ready, nothing shown";
    second->interstitialReady = true;
    router->ShowInterstitial([&] { ++completed; }, {});
    EXPECT_EQ(second->interstitialShows, 1);
    EXPECT_EQ(completed, 1);
    ASSERT_TRUE(Settled(backend.RequestCount()));
    EXPECT_TRUE(SourceQueries().empty());
}

TEST_F(AdRouterTest, InHouseWithNoCreativeFetchesOneAndTheMediationShows) {
    auto* router = MakeRouter(true);
    ASSERT_TRUE(Settled(backend.RequestCount()));
    first->interstitialReady = second->interstitialReady = true;
    // An answer of 0 means in-house and 1 means mediation. The house slot is empty here, so the
    // router has to fall back to the providers even though the back end chose the other side.
    features.SetAdSourceReply(LoopbackReply::Text("0"));
    router->ShowInterstitial([&] { ++completed; }, {});
    ASSERT_TRUE(Answered(1));
    EXPECT_EQ(first->interstitialShows, 1) << "the first ready provider in list order";
    EXPECT_EQ(second->interstitialShows, 0);
    EXPECT_EQ(completed, 1);
    // The fall-back also makes the house controller fetch a creative for next time: one load of
    // kind 4, the portrait interstitial.
    ASSERT_TRUE(StepUntil([&] { return LoadQueries().size() == 1; }));
    EXPECT_EQ(LoadQueries(), (std::vector<std::string>{"4"}));
}

TEST_F(AdRouterTest, OutHouseWithNoMediationFallsBackToTheHouseAd) {
    client->logRuntime = true;
    auto* router = MakeRouter(true);
    CacheInterstitial();
    features.SetCampaign(Campaign({})); // the reload after the show brings nothing
    features.SetAdSourceReply(LoopbackReply::Text("1"));
    router->ShowInterstitial([&] { ++completed; }, {});
    ASSERT_TRUE(Answered(1));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "No Ads OutHouse"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "No Ads Inhouse"), 0);
    EXPECT_NE(engine.FindObjectOfType<Vorn::Ads::VornInterstitialAds>(), nullptr);
    EXPECT_EQ(completed, 1);

    // Nothing of either side: both warnings, no callback, and a new house creative is asked for.
    ASSERT_TRUE(StepUntil([&] { return LoadQueries().size() == 2; }));
    ASSERT_TRUE(Settled(backend.RequestCount()));
    const std::size_t loads = LoadQueries().size();
    router->ShowInterstitial([&] { ++completed; }, {});
    ASSERT_TRUE(Answered(2));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "No Ads Inhouse"), 1);
    EXPECT_EQ(completed, 1);
    ASSERT_TRUE(StepUntil([&] { return LoadQueries().size() > loads; }));
}

TEST_F(AdRouterTest, AnUnreadableOrFailedAnswerMeansMediationFirst) {
    auto* router = MakeRouter(true);
    CacheInterstitial();
    second->interstitialReady = true;
    struct Case {
        const char* what;
        LoopbackReply reply;
        RouteFault fault;
    };
    // The last row carries a body of 0, which would mean in-house if it arrived. The connection is
    // closed instead, so only the failure can lead to the mediation. Rows with RouteFault::None
    // clear any fault set earlier.
    const Case cases[] = {
        {"text", LoopbackReply::Text("abc"), RouteFault::None},
        {"server error", LoopbackReply::Json(R"({"StatusCode":503,"Message":"busy"})", 503),
         RouteFault::None},
        {"broken reply", LoopbackReply::Text("0"), RouteFault::CloseConnection},
    };
    int shows = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        features.SetAdSourceReply(c.reply);
        backend.Fail("GET", "/ads/api/ads/getAdSource", c.fault);
        router->ShowInterstitial({}, {});
        // One counter serves twice: as the total of source queries to wait for and as the number
        // of shows the second provider must have reached.
        ASSERT_TRUE(Answered(++shows));
        EXPECT_EQ(second->interstitialShows, shows);
        // The cached creative is there throughout, so an answer misread as in-house would have
        // used it up and turned this to false.
        EXPECT_TRUE(house->IsInterstitialAdsReady()) << "the house creative was left alone";
    }
}

TEST_F(AdRouterTest, VideoRoutesTheSameWayAndHandsTheRewardThrough) {
    auto* router = MakeRouter(true);
    ServeEveryKind();
    house->LoadRewardedVideo();
    ASSERT_TRUE(StepUntil([&] { return house->IsVideoRewardAdsReady(); }));
    int rewards = 0;
    // The provider is ready in both halves, so its count staying at 0 after the first show is due
    // to the answer alone. The house view only opens there and pays no reward; the single reward
    // counted later comes from the fake provider.
    second->videoReady = true;
    features.SetAdSourceReply(LoopbackReply::Text("0"));
    router->ShowVideoAds([&] { ++rewards; }, {});
    ASSERT_TRUE(Answered(1));
    EXPECT_EQ(second->videoShows, 0) << "in-house first";
    EXPECT_NE(engine.FindObjectOfType<Vorn::Ads::VornVideoAds>(), nullptr);

    features.SetAdSourceReply(LoopbackReply::Text("1"));
    router->ShowVideoAds([&] { ++rewards; }, {});
    ASSERT_TRUE(Answered(2));
    EXPECT_EQ(second->videoShows, 1);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "No Ads"), 0) << "the video choice warns of nothing";
}

TEST_F(AdRouterTest, TheKindsFollowTheOrientationAndASquareScreenIsLandscape) {
    auto* router = MakeRouter(true);
    ASSERT_TRUE(Settled(backend.RequestCount()));
    const std::pair<int, int> screens[] = {{1080, 1920}, {1920, 1080}, {1080, 1080}};
    std::size_t asked = 0;
    for (auto [width, height] : screens) {
        engine::Screen::SetSize(width, height);
        router->ShowInterstitial({}, {});
        ASSERT_TRUE(Answered(++asked));
        router->ShowVideoAds({}, {});
        ASSERT_TRUE(Answered(++asked));
    }
    // Each show waits for its answer before the next, so the list has a fixed order of
    // interstitial then video: 4, 6 on portrait, 5, 7 on landscape, and 5, 7 again for 1080x1080.
    EXPECT_EQ(SourceQueries(), (std::vector<std::string>{"4", "6", "5", "7", "5", "7"}));
}

TEST_F(AdRouterTest, ReadinessAndTheSingleInstance) {
    auto* router = MakeRouter(true);
    // CanShowAds does not depend on readiness: it is true for an empty and for a named placement
    // while nothing is ready to show.
    EXPECT_TRUE(router->CanShowAds(""));
    EXPECT_TRUE(router->CanShowAds("rewarded_energy"));
    EXPECT_FALSE(router->IsInterstitialReady());
    second->interstitialReady = true;
    EXPECT_TRUE(router->IsInterstitialReady());
    EXPECT_EQ(router->OutHouseProviders(), (std::vector<IAdsInterface*>{first, second}));
    CacheInterstitial();
    second->interstitialReady = false;
    EXPECT_TRUE(router->IsInterstitialReady()) << "the house ad counts when no provider is ready";
    EXPECT_FALSE(router->IsRewardVideoAdsReady());

    auto* other = engine::GameObject::Create("Router 2")->AddComponent<CustomAdsController>();
    // Gives the second router time to remove itself. Its pointer is not followed afterwards, and
    // the instance must still be the first router.
    Frames(2);
    EXPECT_EQ(CustomAdsController::Instance(), router);
    EXPECT_EQ(engine.FindObjectsOfType<CustomAdsController>().size(), 1u);
    (void)other;
}

} // namespace
} // namespace vorntest
