// The mediation provider over the service's stand-in: its start-up and consent, the bounded retries of a
// failed rewarded load, the 30-s reload poll, the rewarded video's callbacks three frames after the service
// reports them (a display failure closing without a reward), and each paid impression sent once to the
// cloud analytics, the attribution service and the game-services client.
#include "gameservices/ClientFixture.h"

#include "data/accessors/player/DataWrapperInfo.h"
#include "data/records/saved/GameData.h"
#include "engine/services/AdMediation.h"
#include "engine/services/CloudAnalytics.h"
#include "liveops/ads/ATTController.h"
#include "liveops/ads/MaxAdsController.h"
#include "liveops/ads/impressions/MAXImpressionTracking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace game;
using engine::AdMediation;
using engine::AdUnitKind;

class MediationProviderTest : public vorntest::ClientFixture {
protected:
    MediationProviderTest() {
        engine::CloudAnalytics::Current().Clear();
        data.level = 7;
        info.Initialize(data);
    }

    // The provider as the scene sets it; it starts on the next frame.
    MaxAdsController* Make() {
        provider = engine::GameObject::Create("MaxAdsController")->AddComponent<MaxAdsController>();
        provider->MaxSdkKey = "key";
        provider->InterstitalAdIdAndroid = "inter-unit";
        provider->RewardedAdIdAndroid = "rewarded-unit";
        return provider;
    }
    // Started and past the 0.6-s wait, the service initialised and both units loaded.
    void MakeReady() {
        Make();
        engine.RunSeconds(0.7);
        Frames(2);
        ASSERT_TRUE(provider->IsVideoRewardAdsReady());
        ASSERT_TRUE(provider->IsInterstitialAdsReady());
    }

    AdMediation& service = AdMediation::Current();
    MaxAdsController* provider = nullptr;
    GameData data;
    DataWrapperInfo info;
};

TEST_F(MediationProviderTest, StartsAfterItsWaitGivesConsentUnaskedAndLoadsBothUnits) {
    Make();
    engine.RunSeconds(0.55);
    EXPECT_EQ(provider->RewardedAdUnitId, "rewarded-unit") << "the unit ids are taken at start";
    EXPECT_EQ(provider->InterstitalAdUnitId, "inter-unit");
    EXPECT_FALSE(service.IsInitialized());
    EXPECT_EQ(service.SdkKey(), "");
    engine.RunSeconds(0.1);
    EXPECT_EQ(service.SdkKey(), "key");
    Frames(1);
    ASSERT_TRUE(service.IsInitialized());
    EXPECT_EQ(service.hasUserConsent, true);
    EXPECT_EQ(service.isAgeRestrictedUser, false);
    EXPECT_EQ(service.doNotSell, false);
    EXPECT_EQ(service.LoadRequests(AdUnitKind::Interstitial), 1);
    EXPECT_EQ(service.LoadRequests(AdUnitKind::Rewarded), 1);
    Frames(1);
    EXPECT_TRUE(provider->IsInterstitialAdsReady());
    EXPECT_TRUE(provider->IsVideoRewardAdsReady());

    // The tracking-permission step only wakes.
    auto* tracking = engine::GameObject::Create("ATTController")->AddComponent<ATTController>();
    EXPECT_TRUE(tracking->HasInit());
}

TEST_F(MediationProviderTest, FailedRewardedLoadsRetryAfterGrowingBoundedDelaysAndASuccessResets) {
    service.FailNextLoads(AdUnitKind::Rewarded, 8);
    Make();
    provider->timeStamp = 1e9f; // the poll stays out of this test
    std::vector<double> failedAt;
    service.Rewarded.OnAdLoadFailedEvent.Subscribe(
        [this, &failedAt](const std::string&, const std::string&) { failedAt.push_back(engine.time()); });
    engine.RunSeconds(2 + 4 + 6 + 8 + 10 + 12 + 12 + 12 + 3);
    ASSERT_EQ(failedAt.size(), 8u);
    EXPECT_EQ(provider->rewardRetryAttempt, 0) << "the ninth load filled";
    EXPECT_TRUE(provider->IsVideoRewardAdsReady());
    const double expected[] = {2, 4, 6, 8, 10, 12, 12};
    for (std::size_t i = 0; i + 1 < failedAt.size(); ++i) {
        SCOPED_TRACE("after failure " + std::to_string(i + 1));
        // The reload waits its delay, and its answer comes one frame later.
        EXPECT_NEAR(failedAt[i + 1] - failedAt[i], expected[i] + 1.0 / 60, 1.5 / 60);
    }

    // After a success the count starts again: the next failure waits 2 s.
    provider->ShowVideoAds(nullptr, nullptr);
    Frames(6);
    service.FailNextLoads(AdUnitKind::Rewarded, 1);
    failedAt.clear();
    provider->LoadRewardedVideo();
    Frames(1);
    ASSERT_EQ(failedAt.size(), 1u);
    EXPECT_EQ(provider->rewardRetryAttempt, 1);
    engine.RunSeconds(1.9);
    EXPECT_FALSE(provider->IsVideoRewardAdsReady());
    engine.RunSeconds(0.2);
    EXPECT_TRUE(provider->IsVideoRewardAdsReady());
    EXPECT_EQ(provider->rewardRetryAttempt, 0);
}

TEST_F(MediationProviderTest, ThePollComesFiveSecondsAfterStartThenEveryThirtyAndLoadsOnlyUnitsNotReady) {
    // The interstitial never fills and waits for the poll; the rewarded unit is ready throughout.
    service.SetFill(AdUnitKind::Interstitial, false);
    Make();
    struct Check {
        double until; // game time
        int interstitialLoads;
        int rewardedLoads;
    };
    const Check checks[] = {
        {4.95, 1, 1},  // the start-up's loads only
        {5.05, 2, 1},  // first poll: the interstitial only
        {34.95, 2, 1}, // nothing in between
        {35.1, 3, 1},  // 30 s later
        {65.1, 4, 1},
    };
    for (const Check& check : checks) {
        SCOPED_TRACE("at " + std::to_string(check.until));
        while (engine.time() < check.until)
            Frames(1);
        EXPECT_EQ(service.LoadRequests(AdUnitKind::Interstitial), check.interstitialLoads);
        EXPECT_EQ(service.LoadRequests(AdUnitKind::Rewarded), check.rewardedLoads);
    }
    EXPECT_NEAR(provider->timeStamp, 65.0, 0.05);
}

TEST_F(MediationProviderTest, RewardAndCloseRunThreeFramesAfterTheirEventsInTheOrderReported) {
    MakeReady();
    struct Case {
        AdMediation::ShowOrder order;
        std::vector<std::string> expected; // callback and the frames since its event
    };
    const Case cases[] = {
        {AdMediation::ShowOrder::RewardThenClose, {"reward +3", "close +3"}},
        {AdMediation::ShowOrder::CloseThenReward, {"close +3", "reward +3"}},
        {AdMediation::ShowOrder::CloseOnly, {"close +3"}},
        // The display failure still closes, without a reward, so the sound comes back.
        {AdMediation::ShowOrder::DisplayFail, {"close +3"}},
    };
    int64_t rewardEvent = -1;
    int64_t closeEvent = -1;
    service.Rewarded.OnAdReceivedRewardEvent.Subscribe(
        [&](const std::string&) { rewardEvent = engine.frameCount(); });
    service.Rewarded.OnAdHiddenEvent.Subscribe([&](const std::string&) { closeEvent = engine.frameCount(); });
    service.Rewarded.OnAdDisplayFailedEvent.Subscribe(
        [&](const std::string&, const std::string&) { closeEvent = engine.frameCount(); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.front());
        service.showOrder = c.order;
        if (!provider->IsVideoRewardAdsReady()) {
            provider->LoadRewardedVideo();
            Frames(1);
        }
        ASSERT_TRUE(provider->IsVideoRewardAdsReady());
        std::vector<std::string> ran;
        provider->ShowVideoAds(
            [&] { ran.push_back("reward +" + std::to_string(engine.frameCount() - rewardEvent)); },
            [&] { ran.push_back("close +" + std::to_string(engine.frameCount() - closeEvent)); });
        Frames(12);
        EXPECT_EQ(ran, c.expected);
        EXPECT_FALSE(provider->onAdClosed) << "the close callback goes once it has run";
    }
    EXPECT_TRUE(provider->onUserEarnedReward) << "the reward callback stays until the next show";
}

TEST_F(MediationProviderTest, EachPaidImpressionIsSentOnceToEveryTracker) {
    AllowTracking(100);
    Vorn::VornCore* client = MakeClient();
    MakeReady();
    // A second report of initialisation subscribes nothing twice.
    service.InitializeSdk();
    Frames(2);
    provider->ShowInterstitial();
    provider->ShowVideoAds(nullptr, nullptr);
    Frames(8);

    auto& analytics = engine::CloudAnalytics::Current();
    const auto impressions = analytics.EventsNamed("ad_impression");
    ASSERT_EQ(impressions.size(), 2u);
    const auto& first = impressions[0];
    std::vector<std::string> names;
    for (const auto& parameter : first.parameters)
        names.push_back(parameter.first);
    EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format",
                                               "value", "currency"}));
    EXPECT_EQ(first.Text("ad_platform"), "AppLovin");
    EXPECT_EQ(first.Text("ad_source"), AdMediation::NETWORK_NAME);
    EXPECT_EQ(first.Text("ad_unit_name"), "inter-unit");
    EXPECT_EQ(first.Text("ad_format"), "INTER");
    EXPECT_TRUE(std::holds_alternative<double>(first.parameters[4].second));
    EXPECT_DOUBLE_EQ(std::get<double>(first.parameters[4].second), AdMediation::REVENUE);
    EXPECT_EQ(first.Text("currency"), "USD");
    EXPECT_EQ(impressions[1].Text("ad_unit_name"), "rewarded-unit");

    // The attribution record: the shows name no placement, so it carries none.
    const auto revenues = analytics.EventsNamed("ad_revenue");
    ASSERT_EQ(revenues.size(), 2u);
    EXPECT_EQ(revenues[0].service, "attribution");
    EXPECT_EQ(revenues[0].Text("source"), "applovin_max_sdk");
    EXPECT_EQ(revenues[0].Text("adRevenueNetwork"), AdMediation::NETWORK_NAME);
    EXPECT_EQ(revenues[0].Text("adRevenueUnit"), "inter-unit");
    EXPECT_EQ(revenues[0].Text("currency"), "USD");
    EXPECT_FALSE(revenues[0].Has("adRevenuePlacement"));

    // The game-services log: the level as text and "" for group, sub-group and user type.
    std::vector<Vorn::EventItem> logged;
    for (auto& item : client->Queues().requestQueue.PopAll())
        if (item.eventName == "ad_impression_log") logged.push_back(item);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(Value(logged[0], "targetLevel"), "7");
    EXPECT_EQ(Value(logged[0], "adPlatform"), "AppLovin");
    EXPECT_EQ(Value(logged[0], "adSource"), AdMediation::NETWORK_NAME);
    EXPECT_EQ(Value(logged[0], "adType"), "INTER");
    EXPECT_EQ(Value(logged[1], "adType"), "REWARDED");
    for (const char* name : {"group", "subGroup", "userType"})
        EXPECT_EQ(Value(logged[0], name), "") << name;
}

TEST_F(MediationProviderTest,
       APlacementReachesTheAttributionRecordOnlyWhenNotEmptyAndAnAbsentRecordLogsNothing) {
    MAXImpressionTracking::LogImpression("net", "unit", "INTER", "energy", 0.5, nullptr, nullptr, nullptr,
                                         nullptr);
    MAXImpressionTracking::LogImpression("net", "unit", "INTER", "", 0.5, nullptr, nullptr, nullptr, nullptr);
    MAXImpressionTracking::LogImpression(nullptr, nullptr, nullptr, nullptr, nullptr);
    const auto revenues = engine::CloudAnalytics::Current().EventsNamed("ad_revenue");
    ASSERT_EQ(revenues.size(), 2u);
    EXPECT_EQ(revenues[0].Text("adRevenuePlacement"), "energy");
    EXPECT_FALSE(revenues[1].Has("adRevenuePlacement"));
    EXPECT_EQ(engine::CloudAnalytics::Current().EventsNamed("ad_impression").size(), 2u);
}

TEST_F(MediationProviderTest, ADestroyedProviderHearsNoMoreOfTheService) {
    MakeReady();
    engine::Object::Destroy(provider->gameObject());
    Frames(1);
    service.Interstitial.OnAdRevenuePaidEvent.Invoke("inter-unit",
                                                     engine::AdImpression{"n", "inter-unit", "INTER", "", 1});
    EXPECT_TRUE(engine::CloudAnalytics::Current().EventsNamed("ad_impression").empty());
    EXPECT_EQ(service.Rewarded.OnAdRevenuePaidEvent.Count(), 0u);
    EXPECT_EQ(service.OnSdkInitializedEvent.Count(), 0u);
}

} // namespace
