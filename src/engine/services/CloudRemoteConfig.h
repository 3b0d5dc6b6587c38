// Stand-in for the cloud suite's remote configuration: a key-value table fetched and activated
// asynchronously. Empty by default, so every game getter answers its shipped default offline.
// Per-engine service: created on first use, destroyed with the engine.
#pragma once

#include "engine/scene/EngineService.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class CloudRemoteConfig : public EngineService {
public:
    static constexpr TeardownStage kTeardownStage = TeardownStage::World;

    enum class FetchStatus { Success, Failure, Cancelled };

    static CloudRemoteConfig& Current();

    // The activated value of the key, else its default; none when neither exists.
    std::optional<std::string> GetValue(const std::string& key) const;
    // The service's boolean reading: "1", "true", "t", "yes", "y", "on" (any case) are true, anything else
    // false.
    bool GetBoolean(const std::string& key) const;

    // Replaces the defaults; `done` runs on a later frame.
    void SetDefaultsAsync(std::map<std::string, std::string> defaults, std::function<void()> done);
    // Takes the server's values into the fetched set; `done` runs on a later frame with the outcome.
    void FetchAsync(double cacheAgeSeconds, std::function<void(FetchStatus)> done);
    // Makes the fetched values the active ones; `done` runs on a later frame.
    void ActivateAsync(std::function<void(bool changed)> done);

    // The values the service holds on its side (what a fetch brings). Tests and tools set them.
    void SetServerValue(const std::string& key, std::string value) { server_[key] = std::move(value); }
    void ClearServerValues() { server_.clear(); }
    // The next fetches end with this outcome instead of succeeding.
    void SetFetchOutcome(FetchStatus status) { fetchOutcome_ = status; }
    // While held, fetches stay unanswered (a silent service); letting go answers the waiting ones.
    void HoldFetches(bool hold);
    // The next fetches answer this many seconds of real time later (0: on the next frame).
    void SetFetchDelay(double seconds) { fetchDelaySeconds_ = seconds > 0 ? seconds : 0; }
    // What a failed fetch reports as its fault.
    void SetFetchFault(std::string fault) { fetchFault_ = std::move(fault); }
    const std::string& FetchFault() const { return fetchFault_; }

private:
    std::map<std::string, std::string> server_;
    std::map<std::string, std::string> fetched_;
    std::map<std::string, std::string> active_;
    std::map<std::string, std::string> defaults_;
    FetchStatus fetchOutcome_ = FetchStatus::Success;
    bool holdFetches_ = false;
    double fetchDelaySeconds_ = 0;
    std::string fetchFault_ = "the remote configuration could not be fetched";
    std::vector<std::function<void(FetchStatus)>> heldFetches_;
};

} // namespace engine
