// Stand-in for the cloud suite's analytics and the attribution service: events and user properties are
// kept in memory (for tests) and appended as JSON lines to a file when one is set.
// Per-engine service: created on first use, destroyed with the engine.
#pragma once

#include "engine/scene/EngineService.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using AnalyticsValue = std::variant<std::string, int64_t, double>;

struct AnalyticsEvent {
    std::string service; // "analytics" or "attribution"
    std::string name;
    std::vector<std::pair<std::string, AnalyticsValue>> parameters;

    // The parameter's value as text ("" when absent).
    std::string Text(const std::string& parameter) const;
    bool Has(const std::string& parameter) const;
};

class CloudAnalytics : public EngineService {
public:
    static constexpr TeardownStage kTeardownStage = TeardownStage::World;

    static CloudAnalytics& Current();

    void LogEvent(const std::string& name,
                  std::vector<std::pair<std::string, AnalyticsValue>> parameters = {});
    void SetUserProperty(const std::string& name, const std::string& value);
    // An attribution event: its token and callback parameters.
    void TrackAttribution(const std::string& token,
                          std::vector<std::pair<std::string, AnalyticsValue>> callbackParameters);
    // An ad-revenue record of the attribution service, named "ad_revenue": its source first, then the
    // record's fields as given.
    void TrackAdRevenue(const std::string& source,
                        std::vector<std::pair<std::string, AnalyticsValue>> fields);

    // The file's bound: once an append takes it past this, its oldest lines are dropped until it holds
    // about three quarters of it. A launch adds about half a kilobyte, so this keeps some hundreds.
    static constexpr std::size_t MAX_LOG_BYTES = 256 * 1024;

    // Appends every later event as one JSON line to `file` (folders created), kept within `maxBytes`;
    // empty: memory only.
    void SetLogFile(std::filesystem::path file, std::size_t maxBytes = MAX_LOG_BYTES);

    std::vector<AnalyticsEvent> Events() const;
    std::vector<AnalyticsEvent> EventsNamed(const std::string& name) const;
    std::map<std::string, std::string> UserProperties() const;
    void Clear();

private:
    void Record(AnalyticsEvent event);
    void Append(const std::filesystem::path& file, const std::string& line);
    mutable std::mutex mutex_;
    std::mutex fileMutex_; // one append or trim of the file at a time
    std::vector<AnalyticsEvent> events_;
    std::map<std::string, std::string> userProperties_;
    std::filesystem::path file_;
    std::size_t maxBytes_ = MAX_LOG_BYTES;
};

} // namespace engine
