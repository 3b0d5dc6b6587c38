// Stand-in for the cloud suite's own set-up and push messaging: the check-and-fix of its dependencies
// (available unless scripted) and a fixed push token, whose token-received event comes once after the
// first listener subscribes. Per-engine service: created on first use, destroyed with the engine.
#pragma once

#include "engine/scene/EngineService.h"
#include "engine/services/StandInBehaviour.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {

class CloudSuite : public EngineService {
public:
    static constexpr TeardownStage kTeardownStage = TeardownStage::World;
    static constexpr const char* AVAILABLE = "Available";
    // A cancelled check reports this status.
    static constexpr const char* CANCELLED = "Cancelled";
    static constexpr const char* PUSH_TOKEN = "standin-push-token-7d41c9e2a0b35f68";

    static CloudSuite& Current();

    // The dependency status on a later frame: "Available", the scripted failure text, or "Cancelled".
    void CheckAndFixDependenciesAsync(std::function<void(const std::string& status)> done);

    // Push messaging: handlers of the token-received and message-received events. The token event is
    // raised once per run, on a later frame after the first subscription (a scripted failure or
    // cancellation raises none).
    std::uint64_t SubscribeTokenReceived(std::function<void(const std::string& token)> handler);
    std::uint64_t SubscribeMessageReceived(std::function<void(const std::string& from)> handler);
    void Unsubscribe(std::uint64_t id);
    // The current token on a later frame; none when the stand-in fails or is cancelled.
    void GetTokenAsync(std::function<void(const std::optional<std::string>& token)> done);
    // A push message arrives (tests and tools).
    void DeliverMessage(const std::string& from);

    StandInBehaviour dependencies;
    StandInBehaviour pushToken;

private:
    void RaiseToken(const std::string& token);

    std::uint64_t nextId_ = 1;
    std::map<std::uint64_t, std::function<void(const std::string&)>> tokenHandlers_;
    std::map<std::uint64_t, std::function<void(const std::string&)>> messageHandlers_;
    bool tokenEventStarted_ = false;
};

} // namespace engine
