// The local-notification stand-in.
#include "engine/services/LocalNotifications.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

LocalNotifications& LocalNotifications::Current() {
    return Engine::Current().Service<LocalNotifications>();
}

std::optional<LocalNotifications::Notification> LocalNotifications::GetLastNotificationIntent() const {
    if (!failure_.empty()) throw std::runtime_error(failure_);
    return launch_;
}

void LocalNotifications::RegisterChannel(Channel channel) {
    auto same = std::find_if(channels_.begin(), channels_.end(),
                             [&](const Channel& c) { return c.id == channel.id; });
    if (same != channels_.end()) {
        *same = std::move(channel);
    } else {
        channels_.push_back(std::move(channel));
    }
}

void LocalNotifications::Schedule(Notification notification) {
    auto same = std::find_if(scheduled_.begin(), scheduled_.end(),
                             [&](const Notification& n) { return n.id == notification.id; });
    Log::Info("local notification " + std::to_string(notification.id) + " scheduled: " + notification.title);
    if (same != scheduled_.end()) {
        *same = std::move(notification);
    } else {
        scheduled_.push_back(std::move(notification));
    }
}

bool LocalNotifications::HasPermission(const std::string& permission) const {
    return std::find(granted_.begin(), granted_.end(), permission) != granted_.end();
}

void LocalNotifications::RequestPermission(const std::string& permission) {
    permissionRequests_.push_back(permission);
}

void LocalNotifications::SetPermission(const std::string& permission, bool granted) {
    std::erase(granted_, permission);
    if (granted) granted_.push_back(permission);
}

} // namespace engine
