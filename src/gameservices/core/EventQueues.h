// The client's four event queues and their sending: full batches, the send-now drain, the pause flush.
#pragma once

#include "engine/base/ConcurrentQueue.h"
#include "gameservices/analytics/EventItem.h"
#include "gameservices/requests/RequestInfo.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <vector>

namespace Vorn {

class VornCoreBase;
class ClientSharedState;

// Events wait here until they can be sent, and come back here when a post fails. Posts run on one short
// background thread per batch (or as main-thread requests on a web build). A thread holds this object
// and the client's shared state through shared pointers, so it never outlives what it touches, even when
// the component is gone before the post ends; WaitUntilIdle lets shutdown and tests drain them.
class EventQueues : public std::enable_shared_from_this<EventQueues> {
public:
    using Queue = engine::ConcurrentQueue<EventItem>;

    // Waiting events per queue before the oldest are dropped, so days offline cannot exhaust memory.
    static constexpr std::size_t MAX_QUEUED_EVENTS = 10'000;
    // A refused token raises the relogin flag at most this often.
    static constexpr double RELOGIN_MIN_INTERVAL = 5;

    // `owner` is used on the main thread only, by the operations that start sends.
    explicit EventQueues(VornCoreBase& owner);
    EventQueues(const EventQueues&) = delete;
    EventQueues& operator=(const EventQueues&) = delete;

    Queue requestQueue;
    Queue requestQueueMainThread;
    Queue requestQueueSendNowBackgroundThread;
    Queue requestQueueSendNowMainThread;

    // Web builds post on the main thread, through the component's request task, into their own queues.
    bool mainThreadSends = false;

    // Main thread.
    void AddLogRequestToQueue(EventItem eventItem);
    void AddLogRequestNowToQueue(EventItem eventItem);
    // Every full batch of the batch queue, one post each; the rest waits.
    void SendEventQueue();
    // The whole send-now queue in one post.
    void SendEventQueueNow();
    // The pause flush: both queues whole, send-now first, whether or not tracking is allowed. Background
    // builds only (the caller checks).
    void SendAllEventQueueNowAndBatch();

    // The batch record: POST to the analytics host, body by the component's writer.
    RequestInfo BuildBatchRequest(const std::vector<EventItem>& batch) const;

    // The queue of each kind on this build.
    Queue& BatchQueue() { return mainThreadSends ? requestQueueMainThread : requestQueue; }
    Queue& SendNowQueue() {
        return mainThreadSends ? requestQueueSendNowMainThread : requestQueueSendNowBackgroundThread;
    }

    // Background posts in flight.
    std::size_t InFlight() const;
    // Waits at most `bound` until no post is in flight; true when none is.
    bool WaitUntilIdle(std::chrono::milliseconds bound) const;

    // Puts a failed batch back at the tail of its queue, in batch order; any thread.
    void Requeue(Queue& queue, std::vector<EventItem> batch);

private:
    // One exchange on a background thread; the error path re-queues.
    struct Post {
        Queue* home;
        RequestInfo request;
        std::vector<EventItem> batch;
    };
    struct PostSettings {
        std::shared_ptr<ClientSharedState> shared;
        int timeout;
        bool logRuntime;
    };
    PostSettings Settings() const;
    void StartBackground(std::vector<Post> posts);
    static void SendRequestAsync(const PostSettings& settings, RequestInfo& request,
                                 const std::function<void()>& errorCallback, std::stop_token stop);
    // Queues the event, then sends what is due when the player is logged in.
    void Enqueue(Queue& queue, EventItem item, void (EventQueues::*send)());
    // One post of the batch: on the main thread on web builds, else on a background thread.
    void SendBatch(Queue& home, std::vector<EventItem> batch);
    void SendMainThread(Queue& home, std::vector<EventItem> batch);
    void Push(Queue& queue, EventItem item);
    void Bound(Queue& queue);
    void PostEnded();

    VornCoreBase& owner_;
    std::atomic<bool> overflowWarned_{false};

    mutable std::mutex flightMutex_;
    mutable std::condition_variable flightChanged_;
    std::size_t inFlight_ = 0;
};

} // namespace Vorn
