// The client's state that its background senders share with the main thread: the token, the content
// type, the relogin flag and its stamp.
#pragma once

#include "gameservices/core/RequestContentType.h"

#include <mutex>
#include <string>

namespace Vorn {

// Held through a shared pointer, so a background sender that outlives the component still reads and
// writes valid state. Every member is read and written under one lock.
class ClientSharedState {
public:
    explicit ClientSharedState(double loginTimestamp)
        : loginTimestamp_(loginTimestamp) {}

    std::string Token() const {
        std::lock_guard lock(mutex_);
        return token_;
    }
    bool HasToken() const {
        std::lock_guard lock(mutex_);
        return !token_.empty();
    }
    void SetToken(std::string token) {
        std::lock_guard lock(mutex_);
        token_ = std::move(token);
    }
    void ClearToken() { SetToken({}); }

    RequestContentType ContentType() const {
        std::lock_guard lock(mutex_);
        return contentType_;
    }
    void SetContentType(RequestContentType type) {
        std::lock_guard lock(mutex_);
        contentType_ = type;
    }

    bool ShouldRelogin() const {
        std::lock_guard lock(mutex_);
        return shouldRelogin_;
    }
    void SetShouldRelogin(bool value) {
        std::lock_guard lock(mutex_);
        shouldRelogin_ = value;
    }
    // Seconds of the wall clock at which the flag was last raised.
    double LoginTimestamp() const {
        std::lock_guard lock(mutex_);
        return loginTimestamp_;
    }
    // Raises the flag and stamps it, unless it was raised less than `minInterval` seconds before `now`.
    // One step under the lock, so two refused senders at once raise it once.
    bool RaiseRelogin(double now, double minInterval) {
        std::lock_guard lock(mutex_);
        if (now - loginTimestamp_ <= minInterval) return false;
        loginTimestamp_ = now;
        shouldRelogin_ = true;
        return true;
    }

private:
    mutable std::mutex mutex_;
    std::string token_;
    RequestContentType contentType_ = RequestContentType::Json;
    bool shouldRelogin_ = false;
    double loginTimestamp_;
};

} // namespace Vorn
