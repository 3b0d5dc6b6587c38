// The notification-click report.
#include "gameservices/notifications/NotificationManager.h"

#include "engine/base/DotNetFormat.h"
#include "engine/base/Log.h"
#include "engine/base/TimeUtil.h"
#include "engine/services/LocalNotifications.h"
#include "gameservices/analytics/VornAnalytics.h"
#include "gameservices/utils/DateTime.h"

#include <cmath>
#include <optional>

namespace Vorn {

// Looks up the notification that opened the application, passes its click to VornAnalytics and
// then raises a summary line through OnLog. With no such notification it only raises a log line,
// and a standard exception along the way goes to the engine log and OnException.
void NotificationManager::GetLastNotification() {
    try {
        const std::optional<engine::LocalNotifications::Notification> intent =
            engine::LocalNotifications::Current().GetLastNotificationIntent();
        if (!intent) {
            OnLog.Invoke("GetLastNotificationIntent = null");
            return;
        }
        // Both stay empty when the notification has no fire time; the click is still reported.
        std::optional<DateTime> fireTime;
        std::string fireText;
        if (intent->fireTime) {
            // Seconds become 100 ns ticks, so 1.5 gives 15,000,000, while the text below drops the
            // fraction and formats second 1.
            fireTime = DateTime(Ticks(static_cast<std::int64_t>(std::floor(*intent->fireTime * 1e7))));
            fireText =
                engine::TimeUtil::FormatIso8601(static_cast<std::int64_t>(std::floor(*intent->fireTime)));
        }
        const std::string id = std::to_string(intent->id);
        VornAnalytics::NotificationLocalClickLog(intent->channelId, id, intent->intentData, intent->title,
                                                 fireTime);
        OnLog.Invoke(engine::DotNetFormat::Format("Channel: {0} - NotificationId: {1} - {2}",
                                                  intent->channelId, id, fireText));
    } catch (const std::exception& e) {
        engine::Log::Exception("NotificationManager", e);
        OnException.Invoke(e);
    }
}

} // namespace Vorn
