// A request to the remote-content system: running, then succeeded with a result or failed with a reason;
// its completion callbacks run on the main loop in a later frame than the call that made it.
#pragma once

#include "engine/base/Log.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class RequestStatus { Running, Succeeded, Failed };

template <class T> class ContentRequest {
public:
    using Callback = std::function<void(const ContentRequest&)>;

    RequestStatus status() const { return status_; }
    bool isDone() const { return status_ != RequestStatus::Running; }
    bool succeeded() const { return status_ == RequestStatus::Succeeded; }
    // The result once succeeded (a default value otherwise).
    const T& result() const { return result_; }
    const std::string& error() const { return error_; }
    // 0 to 1; downloads grow with time, the others jump to 1 at the end.
    float percentComplete() const { return progress_; }

    // Runs when the request ends, at once when it already has. A callback that throws is logged.
    void OnCompleted(Callback callback) {
        if (!callback) return;
        if (isDone()) {
            Run(callback);
        } else {
            callbacks_.push_back(std::move(callback));
        }
    }

    // The remote-content system's side.
    void SetProgress(float p) { progress_ = p < 0 ? 0 : (p > 1 ? 1 : p); }
    void Succeed(T result) { Finish(RequestStatus::Succeeded, std::move(result), {}); }
    void Fail(std::string error) { Finish(RequestStatus::Failed, T{}, std::move(error)); }

private:
    void Finish(RequestStatus status, T result, std::string error) {
        if (isDone()) return;
        status_ = status;
        result_ = std::move(result);
        error_ = std::move(error);
        if (status == RequestStatus::Succeeded) progress_ = 1;
        auto callbacks = std::move(callbacks_);
        callbacks_.clear();
        for (auto& callback : callbacks)
            Run(callback);
    }
    void Run(const Callback& callback) const {
        try {
            callback(*this);
        } catch (...) {
            Log::Exception("content request callback", std::current_exception());
        }
    }

    RequestStatus status_ = RequestStatus::Running;
    T result_{};
    std::string error_;
    float progress_ = 0;
    std::vector<Callback> callbacks_;
};

template <class T> using ContentHandle = std::shared_ptr<ContentRequest<T>>;

} // namespace engine
