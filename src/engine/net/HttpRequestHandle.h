// The caller's hold on a request of the main-loop client: dropping or aborting it cancels the request.
#pragma once

#include <memory>

namespace engine {

namespace detail {
struct HttpRequestState;
}

// Main thread only. Once aborted (or destroyed while the request is pending), the callback never
// runs and the transfer is dropped on the worker; for a download, no file is written.
class HttpRequestHandle {
public:
    HttpRequestHandle() = default;
    explicit HttpRequestHandle(std::shared_ptr<detail::HttpRequestState> state)
        : state_(std::move(state)) {}
    ~HttpRequestHandle();
    HttpRequestHandle(HttpRequestHandle&& other) noexcept = default;
    // Aborts the request this handle held before.
    HttpRequestHandle& operator=(HttpRequestHandle&& other) noexcept;
    HttpRequestHandle(const HttpRequestHandle&) = delete;
    HttpRequestHandle& operator=(const HttpRequestHandle&) = delete;

    void Abort();
    // Lets the request run on without this handle (fire and forget); a callback owner given with
    // the request still decides whether the callback runs.
    void Detach() { state_.reset(); }

    // Sent, or refused, and its callback has neither run nor been cancelled.
    bool IsPending() const;
    bool IsAborted() const;
    bool IsSet() const { return state_ != nullptr; }

private:
    std::shared_ptr<detail::HttpRequestState> state_;
};

} // namespace engine
