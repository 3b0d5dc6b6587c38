// Remote-configuration stand-in: answers on a later frame through the main-thread dispatcher.
#include "engine/services/CloudRemoteConfig.h"

#include "engine/scene/Engine.h"
#include "engine/scene/MainThreadDispatcher.h"
#include "engine/services/StandInBehaviour.h"

#include <algorithm>
#include <cctype>

namespace engine {

// Moves key-value tables through stages: a successful fetch copies `server_` to `fetched_`,
// activation copies `fetched_` to `active_`, and GetValue looks in `active_` before `defaults_`. A
// new server value therefore stays invisible to the getters until FetchAsync and then
// ActivateAsync have run. Without a fetch delay the tables change during the call itself, and only
// the callback waits for the dispatcher.
CloudRemoteConfig& CloudRemoteConfig::Current() {
    return Engine::Current().Service<CloudRemoteConfig>();
}

std::optional<std::string> CloudRemoteConfig::GetValue(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return std::nullopt;
}

bool CloudRemoteConfig::GetBoolean(const std::string& key) const {
    // A key without a value reads as false. An active value that is not recognised, such as
    // "maybe", is also false and does not fall back to the default.
    std::string value = GetValue(key).value_or("");
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return value == "1" || value == "true" || value == "t" || value == "yes" || value == "y" || value == "on";
}

void CloudRemoteConfig::SetDefaultsAsync(std::map<std::string, std::string> defaults,
                                         std::function<void()> done) {
    defaults_ = std::move(defaults);
    MainThreadDispatcher::Instance().Post([done = std::move(done)] {
        if (done) done();
    });
}

void CloudRemoteConfig::HoldFetches(bool hold) {
    holdFetches_ = hold;
    if (hold) return;
    // The flag is already down, so FetchAsync answers these instead of queueing them again. They
    // get the outcome, delay and server values in force now, not those from when they were asked
    // for.
    auto waiting = std::move(heldFetches_);
    heldFetches_.clear();
    for (auto& done : waiting)
        FetchAsync(0, std::move(done));
}

void CloudRemoteConfig::FetchAsync(double /*cacheAgeSeconds*/, std::function<void(FetchStatus)> done) {
    if (holdFetches_) {
        heldFetches_.push_back(std::move(done));
        return;
    }
    // The outcome is fixed at the call, even when a delay postpones the copying of the values.
    const FetchStatus outcome = fetchOutcome_;
    if (fetchDelaySeconds_ > 0) {
        // The values are those the service holds when the answer comes.
        StandInBehaviour later;
        later.delaySeconds = fetchDelaySeconds_;
        Engine* engine = &Engine::Current();
        later.Answer(
            [engine, outcome, done = std::move(done)](StandInBehaviour::Outcome, const std::string&) {
                CloudRemoteConfig* self = engine->FindService<CloudRemoteConfig>();
                // If the service is gone the copy is skipped, but `done` still gets the outcome.
                if (self != nullptr && outcome == FetchStatus::Success) self->fetched_ = self->server_;
                if (done) done(outcome);
            });
        return;
    }
    if (outcome == FetchStatus::Success) fetched_ = server_;
    MainThreadDispatcher::Instance().Post([done = std::move(done), outcome] {
        if (done) done(outcome);
    });
}

void CloudRemoteConfig::ActivateAsync(std::function<void(bool)> done) {
    // Compared before the assignment makes both equal, so a second activation with no fetch
    // between reports false. The table is replaced whole: a key missing from `fetched_` falls back
    // to its default.
    const bool changed = active_ != fetched_;
    active_ = fetched_;
    MainThreadDispatcher::Instance().Post([done = std::move(done), changed] {
        if (done) done(changed);
    });
}

} // namespace engine
