// Analytics stand-in: memory plus an append-only JSON-lines file kept within a bound. A line cut short by a
// crash is only a lost event; nothing reads the file back to run the game.
#include "engine/services/CloudAnalytics.h"

#include "engine/base/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/scene/Engine.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>

namespace engine {

CloudAnalytics& CloudAnalytics::Current() {
    return Engine::Current().Service<CloudAnalytics>();
}

std::string AnalyticsEvent::Text(const std::string& parameter) const {
    for (const auto& [key, value] : parameters) {
        if (key != parameter) continue;
        if (const auto* s = std::get_if<std::string>(&value)) return *s;
        if (const auto* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
        return nlohmann::json(std::get<double>(value)).dump();
    }
    return {};
}

bool AnalyticsEvent::Has(const std::string& parameter) const {
    for (const auto& entry : parameters) {
        if (entry.first == parameter) return true;
    }
    return false;
}

void CloudAnalytics::LogEvent(const std::string& name,
                              std::vector<std::pair<std::string, AnalyticsValue>> parameters) {
    Record({"analytics", name, std::move(parameters)});
}

void CloudAnalytics::TrackAttribution(
    const std::string& token, std::vector<std::pair<std::string, AnalyticsValue>> callbackParameters) {
    Record({"attribution", token, std::move(callbackParameters)});
}

void CloudAnalytics::TrackAdRevenue(const std::string& source,
                                    std::vector<std::pair<std::string, AnalyticsValue>> fields) {
    // Put in front, so Text("source") finds this value before any field of the same name from the
    // caller.
    fields.insert(fields.begin(), {"source", source});
    Record({"attribution", "ad_revenue", std::move(fields)});
}

void CloudAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    {
        // The lock ends with this block because Record takes the same mutex.
        std::lock_guard lock(mutex_);
        userProperties_[name] = value;
    }
    Record({"analytics", "user_property", {{name, value}}});
}

void CloudAnalytics::SetLogFile(std::filesystem::path file, std::size_t maxBytes) {
    std::lock_guard lock(mutex_);
    // An empty path turns the file off; events are then kept in memory only.
    file_ = std::move(file);
    maxBytes_ = maxBytes;
}

void CloudAnalytics::Record(AnalyticsEvent event) {
    std::filesystem::path file;
    {
        std::lock_guard lock(mutex_);
        events_.push_back(event);
        // The path is copied under the lock, and formatting and disk work happen outside it, so a
        // slow disk does not hold up readers of the events.
        file = file_;
    }
    if (file.empty()) return;
    nlohmann::ordered_json line;
    line["service"] = event.service;
    line["name"] = event.name;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // A name given twice is written once, in its first position with its last value, whereas Text
    // answers the first.
    for (const auto& [key, value] : event.parameters) {
        // The key is captured through a name of its own: clang before 16 cannot capture a structured binding.
        std::visit([&params, &name = key](const auto& v) { params[name] = v; }, value);
    }
    line["parameters"] = std::move(params);
    // Indent -1 keeps the event on one line, and JSON escapes line breaks inside strings, so '\n'
    // only ever ends an event. Invalid UTF-8 is replaced rather than making dump throw.
    Append(file, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n');
}

void CloudAnalytics::Append(const std::filesystem::path& file, const std::string& line) {
    std::size_t maxBytes = 0;
    {
        std::lock_guard lock(mutex_);
        maxBytes = maxBytes_;
    }
    // Held over both the append and the trim: a line appended by another thread between the read
    // and the rewrite would otherwise be lost. `mutex_` is already released here, so the two are
    // not nested.
    std::lock_guard lock(fileMutex_);
    std::error_code ec;
    // The error code only keeps this from throwing; a missing directory shows up as the failed
    // open below.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::uintmax_t size = 0;
    {
        std::ofstream out(file, std::ios::app | std::ios::binary);
        if (!out) {
            Log::Warning("analytics log " + file.string() + " cannot be written");
            return;
        }
        out << line;
        out.flush();
        // After an append the write position is the end of the file, so this is its full size. The
        // block then closes the stream before any trim.
        size = static_cast<std::uintmax_t>(out.tellp());
    }
    if (size <= maxBytes) return;
    // Past the bound: the oldest whole lines go, down to three quarters of it, so a trim is rare and the
    // rewrite (whole, through the atomic write) never leaves the file torn.
    auto& disk = FileSystem::Instance();
    std::string error;
    std::optional<std::string> bytes = disk.ReadAll(file, error);
    if (!bytes) {
        Log::Warning("analytics log " + file.string() + " cannot be trimmed: " + error);
        return;
    }
    const std::size_t keep = maxBytes / 4 * 3;
    std::size_t from = 0;
    // Drops whole lines from the front. With a bound of 1000, `keep` is 750; eleven lines of 100
    // bytes make 1100, so four go and 700 bytes stay.
    while (bytes->size() - from > keep) {
        const std::size_t end = bytes->find('\n', from);
        if (end == std::string::npos) {
            // No line end is left and the rest is still too long, so all of it goes.
            from = bytes->size();
            break;
        }
        from = end + 1;
    }
    if (!disk.WriteAtomically(file, std::string_view(*bytes).substr(from), error))
        Log::Warning("analytics log " + file.string() + " cannot be trimmed: " + error);
}

std::vector<AnalyticsEvent> CloudAnalytics::Events() const {
    // Copied under the lock, so the caller's list stays steady while other threads record.
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<AnalyticsEvent> CloudAnalytics::EventsNamed(const std::string& name) const {
    std::lock_guard lock(mutex_);
    std::vector<AnalyticsEvent> out;
    for (const auto& e : events_) {
        if (e.name == name) out.push_back(e);
    }
    return out;
}

std::map<std::string, std::string> CloudAnalytics::UserProperties() const {
    std::lock_guard lock(mutex_);
    return userProperties_;
}

// Forgets what is in memory; the log file, its path and its bound stay as they are.
void CloudAnalytics::Clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
    userProperties_.clear();
}

} // namespace engine
