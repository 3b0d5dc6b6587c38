// The client's four event queues and their sending: full batches, the send-now drain, the pause flush.
#include "gameservices/core/EventQueues.h"

#include "engine/base/BackgroundThreads.h"
#include "engine/base/Log.h"
#include "engine/net/BlockingHttpClient.h"
#include "engine/net/Network.h"
#include "engine/scene/WallClock.h"
#include "gameservices/core/ClientSharedState.h"
#include "gameservices/core/ClientTunables.h"
#include "gameservices/core/DomainHelper.h"
#include "gameservices/core/VornCoreBase.h"

#include <algorithm>
#include <string>

namespace Vorn {

// Carries events from the game to the analytics host and puts them back when a post fails. Adding
// an event queues it and, once logged in, runs the matching sender, which takes a batch out,
// builds its request and posts it by coroutine or on a background thread. Failed batches return
// through Requeue, under the same size limit as new events. The object must be owned by a shared
// pointer, because posts in progress hold on to it. A locked counter tracks background work for
// WaitUntilIdle.
EventQueues::EventQueues(VornCoreBase& owner)
    : owner_(owner) {}

// ---- Queueing ----

void EventQueues::AddLogRequestToQueue(EventItem eventItem) {
    Enqueue(BatchQueue(), std::move(eventItem), &EventQueues::SendEventQueue);
}

void EventQueues::AddLogRequestNowToQueue(EventItem eventItem) {
    Enqueue(SendNowQueue(), std::move(eventItem), &EventQueues::SendEventQueueNow);
}

// The event is queued whether or not the player is logged in; before login it waits for a later
// send. A std::exception goes to the owner's log instead of the game code that reported the event.
void EventQueues::Enqueue(Queue& queue, EventItem item, void (EventQueues::*send)()) {
    try {
        Push(queue, std::move(item));
        if (owner_.IsLoggedIn()) (this->*send)();
    } catch (const std::exception& e) {
        owner_.LogException(e);
    }
}

void EventQueues::Push(Queue& queue, EventItem item) {
    queue.Push(std::move(item));
    Bound(queue);
}

// Gives a failed batch back but starts no send itself. After a background post it runs on that
// post's thread.
void EventQueues::Requeue(Queue& queue, std::vector<EventItem> batch) {
    queue.PushRange(std::move(batch));
    Bound(queue);
}

void EventQueues::Bound(Queue& queue) {
    const std::size_t size = queue.Size();
    if (size <= MAX_QUEUED_EVENTS) {
        overflowWarned_.store(false);
        return;
    }
    // The oldest go first: the newest events describe the player's current state best.
    const std::size_t dropped = queue.TryPopUpTo(size - MAX_QUEUED_EVENTS).size();
    // The exchange returns the former value, so the first drop warns and later ones stay quiet
    // until a call finds a queue within the limit and clears the flag.
    if (dropped > 0 && !overflowWarned_.exchange(true))
        engine::Log::Warning("Vorn event queue is full (" + std::to_string(MAX_QUEUED_EVENTS) +
                             " events waiting): the oldest events are dropped until it drains");
}

// ---- Regular sends ----

void EventQueues::SendEventQueue() {
    try {
        // Tested before anything is popped, so events stay queued while the network is away or
        // tracking is off.
        if (!engine::Network::IsReachable() || !owner_.IsAllowTracking) return;
        const int size = Utilities::Constants::LogBatchSize.load();
        // A size of zero or less falls back to the default. Cast as it is, a negative one would
        // become a huge count that no queue reaches.
        const std::size_t batchSize =
            static_cast<std::size_t>(size > 0 ? size : Utilities::Constants::DEFAULT_LOG_BATCH_SIZE);
        Queue& queue = BatchQueue();
        // Only the main thread takes events out, so a size seen here is at least what the pop gets.
        while (queue.Size() >= batchSize) {
            // Only full batches leave: with 25 events waiting and a size of 10, two posts go out
            // and 5 events stay.
            std::vector<EventItem> batch = queue.TryPopUpTo(batchSize);
            if (batch.empty()) break;
            SendBatch(queue, std::move(batch));
        }
    } catch (const std::exception& e) {
        owner_.LogException(e);
    }
}

void EventQueues::SendEventQueueNow() {
    try {
        if (!engine::Network::IsReachable() || !owner_.IsAllowTracking) return;
        Queue& queue = SendNowQueue();
        // No minimum size applies here: whatever waits goes out as one post.
        std::vector<EventItem> batch = queue.PopAll();
        if (batch.empty()) return;
        SendBatch(queue, std::move(batch));
    } catch (const std::exception& e) {
        owner_.LogException(e);
    }
}

void EventQueues::SendAllEventQueueNowAndBatch() {
    try {
        // Both are taken now and posted one after the other on one thread, send-now first.
        std::vector<Post> posts;
        for (Queue* queue : {&requestQueueSendNowBackgroundThread, &requestQueue}) {
            std::vector<EventItem> batch = queue->PopAll();
            if (batch.empty()) continue;
            // The request must be built before the batch is moved. The post keeps both, the
            // request to send and the events to re-queue should it fail.
            RequestInfo request = BuildBatchRequest(batch);
            posts.push_back(Post{queue, std::move(request), std::move(batch)});
        }
        StartBackground(std::move(posts));
    } catch (const std::exception& e) {
        owner_.LogException(e);
    }
}

// The home queue travels with the batch, so a failed post returns its events to where they came
// from.
void EventQueues::SendBatch(Queue& home, std::vector<EventItem> batch) {
    if (mainThreadSends) {
        SendMainThread(home, std::move(batch));
        return;
    }
    RequestInfo request = BuildBatchRequest(batch);
    StartBackground({Post{&home, std::move(request), std::move(batch)}});
}

RequestInfo EventQueues::BuildBatchRequest(const std::vector<EventItem>& batch) const {
    // The address is fixed here on the calling thread, so switching the environment later does not
    // redirect a batch already prepared.
    RequestInfo request(DomainHelper::GetLogEventUrl(owner_.GetRequestContentType()), "POST");
    owner_.GetRequestResolver().Resolve(request, batch);
    return request;
}

// ---- Main-thread posts (web builds) ----

void EventQueues::SendMainThread(Queue& home, std::vector<EventItem> batch) {
    if (batch.empty()) return;
    RequestInfo request = BuildBatchRequest(batch);
    auto self = shared_from_this();
    // A std::function may be copied with its captures. Behind a shared pointer the copies refer to
    // one batch, and the failure callback can move the events out.
    auto events = std::make_shared<std::vector<EventItem>>(std::move(batch));
    owner_.StartCoroutine(owner_.SendRequest<std::string>(
        std::move(request), {},
        [self, &home, events](std::int64_t, const std::string&) { self->Requeue(home, std::move(*events)); },
        true));
}

// ---- Background posts ----

EventQueues::PostSettings EventQueues::Settings() const {
    // A snapshot taken on the calling thread, so the posting thread need not touch the owner,
    // which may be gone by then. The time-out and log switch stay as they were at the start; the
    // token is read later through the shared state.
    return PostSettings{owner_.SharedState(), owner_.EffectiveRequestTimeOut(), owner_.logRuntime.load()};
}

void EventQueues::StartBackground(std::vector<Post> posts) {
    if (posts.empty()) return;
    {
        std::lock_guard lock(flightMutex_);
        // Counted before the thread starts: otherwise a quick thread could count down first, or
        // WaitUntilIdle could report idle with a post about to begin. A flush with two posts
        // counts once.
        ++inFlight_;
    }
    // Shared with the thread: should the thread be refused, the events are still here to re-queue.
    auto pending = std::make_shared<std::vector<Post>>(std::move(posts));
    auto self = shared_from_this();
    const PostSettings settings = Settings();
    const bool started = engine::BackgroundThreads::Instance().Start(
        "vorn event batch", [self, pending, settings](std::stop_token stop) {
            // Its destructor counts down however the thread's work ends, and only after the loop,
            // so by then failed batches are back in their queues.
            struct Ended {
                EventQueues* queues;
                ~Ended() { queues->PostEnded(); }
            } ended{self.get()};
            for (Post& post : *pending) {
                // Capturing the post by reference works because this call returns only when the
                // exchange is over and the callback, if needed, has run.
                SendRequestAsync(
                    settings, post.request, [&] { self->Requeue(*post.home, std::move(post.batch)); }, stop);
            }
        });
    // A refused thread never runs the lambda, so both of its duties, giving the events back and
    // counting down, are done here.
    if (!started) {
        for (Post& post : *pending)
            Requeue(*post.home, std::move(post.batch));
        PostEnded();
    }
}

void EventQueues::SendRequestAsync(const PostSettings& settings, RequestInfo& request,
                                   const std::function<void()>& errorCallback, std::stop_token stop) {
    // Read when the post is made, not when it was queued, so the second post of a flush picks up a
    // token renewed during the first.
    const std::string token = settings.shared->Token();
    if (token.empty()) {
        // Reported as a 401 without contacting the host. Handlers of this event run on the posting
        // thread.
        VornCoreBase::OnApiError.Invoke(request.GetApiUrl(), 401, "Not Logged");
        errorCallback();
        return;
    }
    try {
        request.SetTimeout(settings.timeout);
        const engine::HttpRequest message = request.ToHttpRequestMessage(token);
        // One client per exchange; the request's time-out abandons a post that gets no answer.
        const engine::HttpResponse response = engine::BlockingHttpClient().Send(message, stop);
        if (settings.logRuntime) engine::Log::Info(request.LogLine(response.status));
        // Both tests are needed: the exchange itself must have worked and the host must have
        // answered with a 2xx status. Anything else re-queues the batch.
        if (response.ok() && response.status >= 200 && response.status < 300) {
            if (request.callback()) request.callback()(response.BodyText());
            return;
        }
        if (response.status == 401) {
            // One raise per 5 s: a burst of refused batches asks for one new login.
            settings.shared->RaiseRelogin(engine::WallClock::NowUtc(), RELOGIN_MIN_INTERVAL);
        } else if (settings.logRuntime) {
            // A status above zero means the host answered, so its reason phrase is logged;
            // otherwise the transport's own error text is.
            engine::Log::Error(response.status > 0 ? response.reasonPhrase : response.error);
        }
        errorCallback();
    } catch (const std::exception& e) {
        // The events go back before anything is logged, so a failure in logging cannot lose them.
        errorCallback();
        if (settings.logRuntime) engine::Log::Exception("Vorn event batch", e);
    } catch (...) {
        errorCallback();
    }
}

// The counterpart of the increment in StartBackground; each start must reach it exactly once, or
// the wait below would end too early or run to its bound.
void EventQueues::PostEnded() {
    std::lock_guard lock(flightMutex_);
    --inFlight_;
    flightChanged_.notify_all();
}

std::size_t EventQueues::InFlight() const {
    std::lock_guard lock(flightMutex_);
    return inFlight_;
}

// True as soon as no background work is left, at once if there is none, and false when the bound
// passes first. Posts made by SendMainThread are not counted.
bool EventQueues::WaitUntilIdle(std::chrono::milliseconds bound) const {
    std::unique_lock lock(flightMutex_);
    return flightChanged_.wait_for(lock, bound, [this] { return inFlight_ == 0; });
}

} // namespace Vorn
