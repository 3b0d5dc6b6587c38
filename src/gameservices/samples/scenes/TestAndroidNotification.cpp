// The notification sample's calls.
#include "gameservices/samples/scenes/TestAndroidNotification.h"

#include "engine/scene/WallClock.h"
#include "engine/services/LocalNotifications.h"

namespace Vorn::Samples {

using engine::LocalNotifications;

// The routine's result tells the caller nothing about the grant; code that needs it has to ask
// HasPermission again.
engine::Routine TestAndroidNotification::RequestPermission() {
    LocalNotifications& service = LocalNotifications::Current();
    // With the permission already held, the routine ends without a request and without the
    // one-frame wait.
    if (service.HasPermission(LocalNotifications::POST_NOTIFICATIONS)) co_return;
    service.RequestPermission(LocalNotifications::POST_NOTIFICATIONS);
    co_await engine::NextFrame{};
}

// Only the id varies; it must equal the channelId later given to SendNotification, as Android 8
// and later drop a notification whose channel does not exist.
void TestAndroidNotification::RegisterChannel(const std::string& channelId) {
    LocalNotifications::Channel channel;
    channel.id = channelId;
    channel.name = CHANNEL_NAME;
    channel.description = CHANNEL_DESCRIPTION;
    channel.importance = LocalNotifications::IMPORTANCE_DEFAULT;
    LocalNotifications::Current().RegisterChannel(std::move(channel));
}

void TestAndroidNotification::SendNotification(
    int id, const std::string& title, const std::string& channelId,
    const std::function<void(const std::string&)>& successCallBack) {
    LocalNotifications::Notification notification;
    notification.id = id;
    notification.channelId = channelId;
    notification.title = title;
    notification.text = "Your Text";
    notification.intentData = "Intent data";
    // The delay is in seconds: a call at 12:00:00 UTC is due at 12:00:10.
    notification.fireTime = engine::WallClock::NowUtc() + FIRE_DELAY;
    LocalNotifications::Current().Schedule(std::move(notification));
    // Runs before this method returns, so it reports the scheduling call and not the display. An
    // empty callback is skipped.
    if (successCallBack) successCallBack(std::to_string(id));
}

} // namespace Vorn::Samples
