// Analytics stand-in: memory plus an append-only JSON-lines file. A line cut short by a crash is
// only a lost event; nothing reads the file back to run the game.
#include "engine/services/CloudAnalytics.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"

#include <nlohmann/json.hpp>

#include <fstream>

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

void CloudAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    {
        std::lock_guard lock(mutex_);
        userProperties_[name] = value;
    }
    Record({"analytics", "user_property", {{name, value}}});
}

void CloudAnalytics::SetLogFile(std::filesystem::path file) {
    std::lock_guard lock(mutex_);
    file_ = std::move(file);
}

void CloudAnalytics::Record(AnalyticsEvent event) {
    std::filesystem::path file;
    {
        std::lock_guard lock(mutex_);
        events_.push_back(event);
        file = file_;
    }
    if (file.empty()) return;
    nlohmann::ordered_json line;
    line["service"] = event.service;
    line["name"] = event.name;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : event.parameters) {
        // The key is captured through a name of its own: clang before 16 cannot capture a structured binding.
        std::visit([&params, &name = key](const auto& v) { params[name] = v; }, value);
    }
    line["parameters"] = std::move(params);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (!out) {
        Log::Warning("analytics log " + file.string() + " cannot be written");
        return;
    }
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

std::vector<AnalyticsEvent> CloudAnalytics::Events() const {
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

void CloudAnalytics::Clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
    userProperties_.clear();
}

} // namespace engine
