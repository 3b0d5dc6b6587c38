// Internal to the main-loop HTTP client (do not include elsewhere): what a handle and the worker share.
#pragma once

#include "engine/net/HttpResponse.h"
#include "engine/scene/CallbackOwner.h"

#include <atomic>
#include <functional>

namespace engine::detail {

struct HttpRequestState {
    // Read by the worker, so it can drop the transfer; written on the main thread.
    std::atomic<bool> aborted{false};
    // Main thread only.
    bool delivered = false;
    std::function<void(const HttpResponse&)> callback;
    CallbackOwner owner;
    std::function<void()> wakeWorker; // empty for requests answered without the worker

    // Main thread: runs the callback unless the request was aborted or its owner is gone.
    void Deliver(const HttpResponse& response) {
        if (aborted.load() || delivered) return;
        delivered = true;
        auto done = std::move(callback);
        callback = nullptr;
        if (owner.IsGone() || !done) return;
        done(response);
    }
};

} // namespace engine::detail
