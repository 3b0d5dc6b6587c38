// Stand-in for the platform's local-notification service: channels, scheduled notifications, the
// notification whose tap opened the application, and the notification permission.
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

    struct Channel {
        std::string id;
        std::string name;
        std::string description;
        int importance = IMPORTANCE_DEFAULT;
    };

    struct Notification {
        int id = 0;
        std::string channelId;
        std::string title;
        std::string text;
        std::string intentData;
        // When it is due, UTC seconds; none for one shown at once.
        std::optional<double> fireTime;
    };

    static LocalNotifications& Current();

    // The notification whose tap opened the application; none after a start from the icon. Throws
    // std::runtime_error while a failure is set (a platform service that cannot answer).
    std::optional<Notification> GetLastNotificationIntent() const;

    // Registering a channel again replaces it.
    void RegisterChannel(Channel channel);
    // Scheduling under an id that is already scheduled replaces that notification.
    void Schedule(Notification notification);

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

private:
    std::optional<Notification> launch_;
    std::vector<Channel> channels_;
    std::vector<Notification> scheduled_;
    std::vector<std::string> granted_;
    std::vector<std::string> permissionRequests_;
    std::string failure_;
};

} // namespace engine
