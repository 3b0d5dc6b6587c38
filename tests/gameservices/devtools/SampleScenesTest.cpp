// The client's sample scenes against the fake back end: the hub's configuration, update check and
// login, the ad router sample falling through to the house ads, and the notification sample.
#include "HouseAdFixture.h"

#include "engine/scene/FindObjectsOfType.h"
#include "engine/scene/Scene.h"
#include "engine/services/LocalNotifications.h"
#include "gameservices/ads/CustomAdsController.h"
#include "gameservices/ads/views/VornInterstitialAds.h"
#include "gameservices/notifications/NotificationManager.h"
#include "gameservices/samples/scenes/MainSampleController.h"
#include "gameservices/samples/scenes/SampleScenes.h"
#include "gameservices/samples/scenes/SendNotificationController.h"
#include "gameservices/samples/scenes/TestAdsController.h"

#include <gtest/gtest.h>

namespace vorntest {
namespace {

using Vorn::Samples::SampleScenes;

// Each test starts with the sample scenes registered, so it can load them by name. Load is the
// common entry point, and TextOf is how labels are read, since the controllers hold them through
// weak references that may have lost their target.
class SampleScenesTest : public HouseAdFixture {
protected:
    SampleScenesTest() { SampleScenes::Register(); }
    // OnLog is reached through the class and not through an instance, so handlers added by one
    // test would otherwise stay subscribed in the next.
    ~SampleScenesTest() override { Vorn::NotificationManager::OnLog.Clear(); }

    void Load(const char* scene) {
        engine.LoadScene(scene);
        Frames(2);
    }
    static std::string TextOf(const engine::WeakRef<engine::Text>& text) {
        return text.Get() ? text.Get()->text.get() : "<none>";
    }
};

TEST_F(SampleScenesTest, TheHubConfiguresChecksForAnUpdateAndLogsIn) {
    Load(SampleScenes::MAIN);
    auto* hub = engine.FindObjectOfType<Vorn::Samples::MainSampleController>();
    ASSERT_NE(hub, nullptr);
    // Login answers asynchronously, so its label is polled. The labels below are read once without
    // a further wait, which means their texts must be in place by the time the login label
    // changes.
    ASSERT_TRUE(StepUntil([&] { return TextOf(hub->gameUI.txtLoginStatus) == "Vorn Logged"; }));
    EXPECT_EQ(TextOf(hub->gameUI.txtUpdateMessage), "Force: Please update");
    EXPECT_EQ(TextOf(hub->gameUI.txtDeviceId), "DeviceId: " + client->GetLoginInfo().deviceId);
    EXPECT_EQ(TextOf(hub->gameUI.txtOS), "OS: 1");
    EXPECT_EQ(TextOf(hub->gameUI.txtLog), "GetLastNotificationIntent = null");
    EXPECT_EQ(client->GetAdjustId(), "vorniduser");
    ASSERT_TRUE(client->appInfo.admobInfo);
    EXPECT_EQ(client->appInfo.admobInfo->adUnits.size(), 6u);

    // The click handler is invoked directly, with no pointer input; the scene change is given two
    // frames before the active scene is read.
    hub->gameUI.btnNotification.Get()->onClick.Invoke();
    Frames(2);
    EXPECT_EQ(engine.activeScene()->name(), SampleScenes::NOTIFICATION);
}

TEST_F(SampleScenesTest, TheAdSampleFallsThroughToTheHouseAds) {
    ServeEveryKind();
    Load(SampleScenes::ADS);
    auto* sample = engine.FindObjectOfType<Vorn::Samples::TestAdsController>();
    ASSERT_NE(sample, nullptr);
    ASSERT_NE(Vorn::Ads::CustomAdsController::Instance(), nullptr);
    ASSERT_TRUE(Settled(backend.RequestCount()));

    // Nothing cached: no callback; the house ads fetch an interstitial for the next time.
    sample->ShowInterstitial();
    ASSERT_TRUE(StepUntil([&] { return AdInhouseController::Instance()->IsInterstitialAdsReady(); }));
    // Checked after the interstitial has become ready, so this also shows that the late arrival
    // does not complete the first call.
    EXPECT_FALSE(log.Contains("Ad Interstitial completed"));
    EXPECT_TRUE(log.Contains("CurrentTime: "));

    sample->ShowInterstitial();
    ASSERT_TRUE(StepUntil([&] { return log.Contains("Ad Interstitial completed"); }));
    auto* view = engine.FindObjectOfType<Vorn::Ads::VornInterstitialAds>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(log.Contains("Opened Ad: {\"id\":\"camp-7\",\"type\":4"));
    // Game time advances before the close. The two close lines are looked for straight after
    // OnClickClose with no frame between, so it has to log them before it returns.
    engine.RunSeconds(5.2);
    view->OnClickClose();
    EXPECT_TRUE(log.Contains("Ad Interstitial closed"));
    EXPECT_TRUE(log.Contains("Close Ad: "));

    // A second visit keeps the first router.
    auto* router = Vorn::Ads::CustomAdsController::Instance();
    Load(SampleScenes::MAIN);
    Load(SampleScenes::ADS);
    // Pointer equality shows that the first instance is still the current one; the count below
    // adds that the second load left no duplicate component behind.
    EXPECT_EQ(Vorn::Ads::CustomAdsController::Instance(), router);
    EXPECT_EQ(engine.FindObjectsOfType<Vorn::Ads::CustomAdsController>().size(), 1u);
}

TEST_F(SampleScenesTest, TheNotificationSampleSchedulesOneTestNotification) {
    Load(SampleScenes::NOTIFICATION);
    auto& service = engine::LocalNotifications::Current();
    EXPECT_EQ(service.PermissionRequests(),
              (std::vector<std::string>{"android.permission.POST_NOTIFICATIONS"}));
    ASSERT_EQ(service.Channels().size(), 1u);
    EXPECT_EQ(service.Channels()[0].id, "demo_notification");
    EXPECT_EQ(service.Channels()[0].name, "Default Channel");
    EXPECT_EQ(service.Channels()[0].description, "Generic notifications");
    EXPECT_EQ(service.Channels()[0].importance, 3);
    ASSERT_EQ(service.Scheduled().size(), 1u);
    const auto& scheduled = service.Scheduled()[0];
    EXPECT_EQ(scheduled.id, 1);
    EXPECT_EQ(scheduled.title, "Test notification");
    EXPECT_EQ(scheduled.text, "Your Text");
    EXPECT_EQ(scheduled.intentData, "Intent data");
    // 1767225600 is 2026-01-01T00:00:00Z in Unix seconds, so the notification is due ten seconds
    // later, at 1767225610. The exact comparison works only while the clock stands at that start
    // when the scene schedules.
    EXPECT_EQ(scheduled.fireTime, 1767225600.0 + 10);
    auto* sample = engine.FindObjectOfType<Vorn::Samples::SendNotificationController>();
    EXPECT_EQ(TextOf(sample->txtId), "1");

    // Granted already: no second request.
    service.SetPermission("android.permission.POST_NOTIFICATIONS", true);
    Load(SampleScenes::NOTIFICATION);
    // The request list accumulates over both loads, so a size of 1 means that the second start-up
    // asked for nothing.
    EXPECT_EQ(service.PermissionRequests().size(), 1u);
    EXPECT_EQ(service.Scheduled().size(), 1u) << "the same id replaces the notification";
}

} // namespace
} // namespace vorntest
