// Cloud suite stand-in: dependency check and push messaging, answered on later frames.
#include "engine/services/CloudSuite.h"

#include "engine/scene/Engine.h"

namespace engine {

// Answers dependency checks and push-token requests through the scripts `dependencies` and
// `pushToken`, and passes tokens and messages to subscribed handlers. The first token subscription
// starts the token event, which reaches the handlers subscribed when its answer comes. Token and
// message subscriptions draw their ids from one counter, so Unsubscribe can erase an id from both
// maps without hitting a handler of the other kind.
CloudSuite& CloudSuite::Current() {
    return Engine::Current().Service<CloudSuite>();
}

void CloudSuite::CheckAndFixDependenciesAsync(std::function<void(const std::string& status)> done) {
    dependencies.Answer([done = std::move(done)](StandInBehaviour::Outcome outcome, const std::string& text) {
        if (!done) return;
        switch (outcome) {
        case StandInBehaviour::Outcome::Succeed:
            done(AVAILABLE);
            break;
        case StandInBehaviour::Outcome::Cancel:
            done(CANCELLED);
            break;
        default:
            // The scripted failure text is itself the status the caller receives.
            done(text);
            break;
        }
    });
}

std::uint64_t CloudSuite::SubscribeTokenReceived(std::function<void(const std::string& token)> handler) {
    const std::uint64_t id = nextId_++;
    tokenHandlers_[id] = std::move(handler);
    // Later subscriptions start no second event, so a handler added after the answer hears nothing
    // from it. The flag also stays set after a failed or cancelled answer, which is not retried
    // here.
    if (!tokenEventStarted_) {
        tokenEventStarted_ = true;
        Engine* engine = &Engine::Current();
        pushToken.Answer([engine](StandInBehaviour::Outcome outcome, const std::string&) {
            if (outcome != StandInBehaviour::Outcome::Succeed) return;
            // The suite may have gone with its engine before the answer.
            if (CloudSuite* suite = engine->FindService<CloudSuite>()) suite->RaiseToken(PUSH_TOKEN);
        });
    }
    return id;
}

std::uint64_t CloudSuite::SubscribeMessageReceived(std::function<void(const std::string& from)> handler) {
    const std::uint64_t id = nextId_++;
    messageHandlers_[id] = std::move(handler);
    return id;
}

void CloudSuite::Unsubscribe(std::uint64_t id) {
    tokenHandlers_.erase(id);
    messageHandlers_.erase(id);
}

void CloudSuite::RaiseToken(const std::string& token) {
    auto handlers = tokenHandlers_; // a handler may unsubscribe
    // Walking the copy means a handler removed during this round is still called in it.
    for (auto& [id, handler] : handlers)
        if (handler) handler(token);
}

void CloudSuite::GetTokenAsync(std::function<void(const std::optional<std::string>& token)> done) {
    pushToken.Answer([done = std::move(done)](StandInBehaviour::Outcome outcome, const std::string&) {
        if (!done) return;
        if (outcome == StandInBehaviour::Outcome::Succeed) {
            // This answers the one caller and does not go through RaiseToken, so token subscribers
            // are not notified.
            done(std::string(PUSH_TOKEN));
        } else {
            done(std::nullopt);
        }
    });
}

void CloudSuite::DeliverMessage(const std::string& from) {
    // Copied for the same reason as in RaiseToken: a handler may subscribe or unsubscribe while
    // the loop runs, and the change counts from the next message.
    auto handlers = messageHandlers_;
    for (auto& [id, handler] : handlers)
        if (handler) handler(from);
}

} // namespace engine
