// The caller's hold on a request of the main-loop client.
#include "engine/net/HttpRequestHandle.h"

#include "engine/net/HttpRequestState.h"

namespace engine {

HttpRequestHandle::~HttpRequestHandle() {
    Abort();
}

HttpRequestHandle& HttpRequestHandle::operator=(HttpRequestHandle&& other) noexcept {
    if (this != &other) {
        Abort();
        state_ = std::move(other.state_);
    }
    return *this;
}

void HttpRequestHandle::Abort() {
    if (!state_) return;
    auto& state = state_;
    if (state->delivered || state->aborted.exchange(true)) return;
    // Released here, on the main thread, so what the callback holds is never freed on the worker.
    state->callback = nullptr;
    if (state->wakeWorker) state->wakeWorker();
}

bool HttpRequestHandle::IsPending() const {
    return state_ && !state_->delivered && !state_->aborted.load();
}

bool HttpRequestHandle::IsAborted() const {
    return state_ && state_->aborted.load();
}

} // namespace engine
