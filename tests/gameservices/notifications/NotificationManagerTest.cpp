// The notification-click report on the local-notification stand-in.
#include "ClientFixture.h"

#include "engine/services/LocalNotifications.h"
#include "gameservices/notifications/NotificationManager.h"

#include <gtest/gtest.h>

namespace vorntest {
namespace {

using engine::LocalNotifications;
using Vorn::NotificationManager;

// Listens to the reporter's two static events and collects what they deliver. A test sets up the
// notification service, starts the component through StartReporter, and reads the result from
// `logs`, `errors` and the client's send-now queue.
class NotificationManagerTest : public ClientFixture {
protected:
    NotificationManagerTest() {
        NotificationManager::OnLog.Subscribe([this](const std::string& m) { logs.push_back(m); });
        NotificationManager::OnException.Subscribe(
            [this](const std::exception& e) { errors.push_back(e.what()); });
    }
    // The events are static and outlive the fixture, while the handlers hold `this`. Without
    // clearing, the next test's reporter would write into destroyed vectors.
    ~NotificationManagerTest() override {
        NotificationManager::OnLog.Clear();
        NotificationManager::OnException.Clear();
    }
    void StartReporter() {
        engine::GameObject::Create("Notifications")->AddComponent<NotificationManager>();
        // The component reports when it starts, and that takes a frame.
        Frames(1);
    }
    // PopAll empties the queue, so a second call returns only events queued since the first.
    std::vector<Vorn::EventItem> SendNow() {
        return client->Queues().requestQueueSendNowBackgroundThread.PopAll();
    }

    Vorn::VornCore* client = Client();
    std::vector<std::string> logs, errors;
};

TEST_F(NotificationManagerTest, AStartFromTheIconReportsNothing) {
    StartReporter();
    EXPECT_EQ(logs, (std::vector<std::string>{"GetLastNotificationIntent = null"}));
    EXPECT_TRUE(SendNow().empty());
}

// Reading the launch notification does not use it up: two components started one after the other
// queue two click events.
TEST_F(NotificationManagerTest, TheOpeningNotificationIsReportedEachTimeTheComponentStarts) {
    LocalNotifications::Notification tapped;
    tapped.id = 7;
    tapped.channelId = "game_channel0";
    tapped.title = "Come back";
    tapped.intentData = "energy_full";
    tapped.fireTime = 1767225600.0 - 3600; // an hour before the fixed clock
    LocalNotifications::Current().SetLaunchNotification(tapped);
    StartReporter();
    StartReporter();

    const auto events = SendNow();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].eventName, "notification_local_click");
    EXPECT_EQ(Value(events[0], "channelId"), "game_channel0");
    EXPECT_EQ(Value(events[0], "notificationId"), "7");
    EXPECT_EQ(Value(events[0], "data"), "energy_full");
    EXPECT_EQ(Value(events[0], "title"), "Come back");
    // The push time is the fire time in ticks: one hour, or 36'000'000'000 ticks, before the fixed
    // clock that supplies `clickTime`. That gives 639028188000000000.
    EXPECT_EQ(Value(events[0], "pushTime"), std::to_string(639'028'224'000'000'000 - 36'000'000'000));
    EXPECT_EQ(Value(events[0], "clickTime"), "639028224000000000");
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0], "Channel: game_channel0 - NotificationId: 7 - 2025-12-31T23:00:00Z");
}

// The failure goes to OnException and to the log once, and no click event is queued.
TEST_F(NotificationManagerTest, APlatformFailureIsLoggedAndForwarded) {
    LocalNotifications::Current().SetFailure("service gone");
    StartReporter();
    EXPECT_EQ(errors, (std::vector<std::string>{"service gone"}));
    EXPECT_TRUE(logs.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Exception, "service gone"), 1);
    EXPECT_TRUE(SendNow().empty());
}

} // namespace
} // namespace vorntest
