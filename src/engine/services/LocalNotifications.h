// Stand-in for the platform's local-notification service: channels, scheduled notifications and their
// cancellations (kept in "notifications/notifications.json" under the data folder, rewritten at each
// change), the notification whose tap opened the application (the stand-in setting "open DATA"), the
// notification permission, and the device's local time (the engine's wall clock and a zone offset).
// Per-engine service: created on first use, destroyed with the engine.
#pragma once

#include "engine/scene/EngineService.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

class LocalNotifications : public EngineService {
public:
    static constexpr TeardownStage kTeardownStage = TeardownStage::World;
    static constexpr const char* POST_NOTIFICATIONS = "android.permission.POST_NOTIFICATIONS";
    static constexpr int IMPORTANCE_DEFAULT = 3;

    static constexpr const char* FILE = "notifications/notifications.json";

    struct Channel {
        std::string id;
        std::string name;
        std::string description;
        int importance = IMPORTANCE_DEFAULT;
        // How the platform shows the channel's notifications.
        bool popUp = false;
        bool canShowBadge = false;
        bool enableLights = false;
        bool enableVibration = false;
        std::vector<long> vibrationPattern;
        bool highPriority = false;
        bool lockScreenPublic = false;
    };

    struct Notification {
        int id = 0;
        std::string channelId;
        std::string title;
        std::string text;
        std::string intentData;
        // When it is due, UTC seconds; none for one shown at once.
        std::optional<double> fireTime;
        std::string group;
        std::string smallIcon;
        std::string largeIcon;
        std::optional<int> badge;
        bool reschedule = false;
        // The device-local date and time it is due, as seconds counted from 1970-01-01 00:00 without a zone.
        std::optional<double> localTime;
    };

    static LocalNotifications& Current();

    // The notification whose tap opened the application; none after a start from the icon. Throws
    // std::runtime_error while a failure is set (a platform service that cannot answer).
    std::optional<Notification> GetLastNotificationIntent() const;

    // Registering a channel again replaces it.
    void RegisterChannel(Channel channel);
    // Scheduling under an id that is already scheduled replaces that notification.
    void Schedule(Notification notification);

    void Cancel(int id);
    void CancelAll();
    // Every cancellation in order: an id, or -1 for a cancellation of all.
    const std::vector<int>& Cancellations() const { return cancellations_; }

    // The device's local time: the wall clock's UTC seconds plus the zone's offset.
    double LocalNow() const;
    int ZoneOffsetSeconds() const { return zoneOffset_; }
    // The device's zone: seconds east of UTC (7 h for UTC+7); the system's zone until set.
    void SetZoneOffset(int seconds) { zoneOffset_ = seconds; }

    // "open DATA": the application is opened by a notification with that data text ("open" alone: from
    // the icon). The error says what is wrong.
    std::optional<std::string> Apply(const std::string& setting, const std::string& value);
    static std::optional<std::string> Check(const std::string& setting, const std::string& value);

    bool HasPermission(const std::string& permission) const;
    // Records the request; the player's answer arrives later (SetPermission), never inside the call.
    void RequestPermission(const std::string& permission);

    const std::vector<Channel>& Channels() const { return channels_; }
    const std::vector<Notification>& Scheduled() const { return scheduled_; }
    const std::vector<std::string>& PermissionRequests() const { return permissionRequests_; }

    // What the platform reports; the window and tests set them.
    void SetLaunchNotification(std::optional<Notification> notification) {
        launch_ = std::move(notification);
    }
    void SetPermission(const std::string& permission, bool granted);
    // While set, asking for the launch notification throws with this text; "" clears it.
    void SetFailure(std::string message) { failure_ = std::move(message); }

    LocalNotifications();

private:
    void Save() const;

    int zoneOffset_ = 0;
    std::vector<int> cancellations_;
    std::optional<Notification> launch_;
    std::vector<Channel> channels_;
    std::vector<Notification> scheduled_;
    std::vector<std::string> granted_;
    std::vector<std::string> permissionRequests_;
    std::string failure_;
};

} // namespace engine
