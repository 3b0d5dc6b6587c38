// The local-notification stand-in.
#include "engine/services/LocalNotifications.h"

#include "engine/base/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/scene/Engine.h"
#include "engine/scene/WallClock.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ctime>
#include <stdexcept>

namespace engine {

// Keeps channels, scheduled notifications and cancellations in memory and writes all three to one
// JSON file after each change to them. Nothing is shown or timed here: Schedule only records, and
// the launch notification and permissions are whatever the setters or Apply put in. Permissions,
// the launch notification and the zone are not part of the file, so changing them does not call
// Save.
LocalNotifications& LocalNotifications::Current() {
    return Engine::Current().Service<LocalNotifications>();
}

LocalNotifications::LocalNotifications() {
    // The system's zone, as the device would report it.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // tm_gmtoff is the offset in force now, daylight saving included, and it is read once. If the
    // conversion fails, the offset stays 0, which is UTC.
    if (::localtime_r(&now, &local) != nullptr) zoneOffset_ = static_cast<int>(local.tm_gmtoff);
}

// With UTC+7 the offset is 25200, so 1000 UTC seconds give 26200. The result is for reading as a
// local date, not for comparing with UTC times.
double LocalNotifications::LocalNow() const {
    return WallClock::NowUtc() + zoneOffset_;
}

void LocalNotifications::Cancel(int id) {
    std::erase_if(scheduled_, [id](const Notification& n) { return n.id == id; });
    // Recorded even when no notification had this id, so the list shows the calls made and not
    // what they removed.
    cancellations_.push_back(id);
    Save();
}

void LocalNotifications::CancelAll() {
    scheduled_.clear();
    cancellations_.push_back(-1);
    Save();
}

std::optional<std::string> LocalNotifications::Check(const std::string& setting, const std::string&) {
    if (setting == "open") return std::nullopt;
    return "unknown setting \"" + setting + "\" (open DATA)";
}

std::optional<std::string> LocalNotifications::Apply(const std::string& setting, const std::string& value) {
    if (auto error = Check(setting, value)) return error;
    if (value.empty()) {
        launch_.reset();
    } else {
        // Only the data text is set; the id stays 0 and the other fields keep their defaults.
        Notification opened;
        opened.intentData = value;
        launch_ = opened;
    }
    return std::nullopt;
}

// Rebuilds the whole file from the three lists. Only the fields named here are written; channelId
// and fireTime, for example, stay in memory only.
void LocalNotifications::Save() const {
    nlohmann::json channels = nlohmann::json::array();
    for (const Channel& c : channels_)
        channels.push_back({{"id", c.id}, {"name", c.name}, {"description", c.description}});
    nlohmann::json scheduled = nlohmann::json::array();
    for (const Notification& n : scheduled_) {
        nlohmann::json entry = {
            {"id", n.id}, {"group", n.group}, {"title", n.title}, {"text", n.text}, {"data", n.intentData}};
        // The key is left out when there is no value, so a reader can tell "none" from 0.
        if (n.localTime) entry["localTime"] = *n.localTime;
        if (n.badge) entry["badge"] = *n.badge;
        scheduled.push_back(std::move(entry));
    }
    const nlohmann::json json = {
        {"channels", channels}, {"scheduled", scheduled}, {"cancellations", cancellations_}};
    std::string error;
    // A failed write is logged and the lists in memory stay as they are; the next change writes
    // everything again.
    if (!DataFolder::Write(FILE, json.dump(2), &error))
        Log::Error(std::string("notification stand-in: ") + FILE + " could not be written: " + error);
}

std::optional<LocalNotifications::Notification> LocalNotifications::GetLastNotificationIntent() const {
    if (!failure_.empty()) throw std::runtime_error(failure_);
    return launch_;
}

void LocalNotifications::RegisterChannel(Channel channel) {
    auto same = std::find_if(channels_.begin(), channels_.end(),
                             [&](const Channel& c) { return c.id == channel.id; });
    // Replaced in place, so the channel keeps its position in the list.
    if (same != channels_.end()) {
        *same = std::move(channel);
    } else {
        channels_.push_back(std::move(channel));
    }
    Save();
}

void LocalNotifications::Schedule(Notification notification) {
    auto same = std::find_if(scheduled_.begin(), scheduled_.end(),
                             [&](const Notification& n) { return n.id == notification.id; });
    // Logged before the moves below, which take the title out of `notification`.
    Log::Info("local notification " + std::to_string(notification.id) + " scheduled: " + notification.title);
    if (same != scheduled_.end()) {
        *same = std::move(notification);
    } else {
        scheduled_.push_back(std::move(notification));
    }
    Save();
}

bool LocalNotifications::HasPermission(const std::string& permission) const {
    return std::find(granted_.begin(), granted_.end(), permission) != granted_.end();
}

void LocalNotifications::RequestPermission(const std::string& permission) {
    permissionRequests_.push_back(permission);
}

void LocalNotifications::SetPermission(const std::string& permission, bool granted) {
    // Removed first, so a permission granted twice is still listed once and a single refusal takes
    // it away.
    std::erase(granted_, permission);
    if (granted) granted_.push_back(permission);
}

} // namespace engine
