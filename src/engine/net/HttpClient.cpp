// The main-loop HTTP client: one worker thread drives curl's multi interface.
#include "engine/net/HttpClient.h"

#include "engine/base/Log.h"
#include "engine/net/HttpRequestState.h"
#include "engine/net/HttpTransfer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/MainThreadDispatcher.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

namespace {
// Carries requests from the caller to one worker thread and their answers back through
// MainThreadDispatcher. Start builds a shared state and a transfer, Submit queues them as a Job
// under the mutex, and Run takes the queue, drives the transfers and gives each finished response
// to Post. The state's aborted flag is checked when a job is taken up, when it finishes and once
// per round, so an abort seen there ends the job without an answer. Whoever changes something the
// worker should notice soon must call Wake afterwards, because the worker may be waiting in
// curl_multi_poll.
struct Job {
    std::shared_ptr<detail::HttpRequestState> state;
    std::unique_ptr<detail::HttpTransfer> transfer;
    int64_t frame;
};

// Refusals and start failures are posted through here as well, under the frame in which the
// request was made, so they take the same path as real answers.
void Post(int64_t frame, std::shared_ptr<detail::HttpRequestState> state, HttpResponse response) {
    MainThreadDispatcher::Instance().PostAfterFrame(
        frame, [state = std::move(state), response = std::move(response)] { state->Deliver(response); });
}
} // namespace

struct HttpClient::Core {
    static constexpr long MAX_HOST_CONNECTIONS = 6;

    // Guards incoming, stopping and the start of the worker. The running transfers need no lock
    // because they are local to Run.
    std::mutex mutex;
    std::vector<Job> incoming;
    bool stopping = false;
    bool started = false;
    CURLM* multi = nullptr;
    std::thread worker;
    // Atomic because ActiveTransfers reads it without taking the mutex.
    std::atomic<std::size_t> active{0};

    Core() {
        detail::EnsureCurlGlobal();
        multi = curl_multi_init();
        // A few connections per host, as browsers keep: a burst of requests queues on the client
        // instead of opening a connection each.
        if (multi != nullptr) curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, MAX_HOST_CONNECTIONS);
    }

    ~Core() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        Wake();
        // The worker uses the multi handle until it leaves Run, so it is joined before the handle
        // is cleaned up. Jobs still queued by then are dropped without an answer.
        if (worker.joinable()) worker.join();
        incoming.clear();
        if (multi != nullptr) curl_multi_cleanup(multi);
    }

    void Wake() {
        if (multi != nullptr) curl_multi_wakeup(multi);
    }

    // False when the worker cannot run; the caller answers the request itself.
    bool Submit(Job job) {
        std::lock_guard lock(mutex);
        if (multi == nullptr || stopping) return false;
        // The thread starts with the first request. If that fails, started stays false and the
        // next Submit tries again. The mutex is held meanwhile, so the new thread cannot take the
        // queue before this job is in it.
        if (!started) {
            try {
                worker = std::thread([this] { Run(); });
            } catch (const std::system_error& e) {
                Log::Error(std::string("HTTP: could not start the worker thread: ") + e.what());
                return false;
            }
            started = true;
        }
        incoming.push_back(std::move(job));
        return true;
    }

    void Run() {
        std::vector<Job> running;
        for (;;) {
            std::vector<Job> fresh;
            {
                std::lock_guard lock(mutex);
                if (stopping) break;
                // Swapping keeps the lock short; curl is only called after it is released.
                fresh.swap(incoming);
            }
            for (auto& job : fresh) {
                if (job.state->aborted.load()) continue;
                if (curl_multi_add_handle(multi, job.transfer->easy()) != CURLM_OK) {
                    HttpResponse response;
                    response.error = "Cannot start the transfer";
                    Post(job.frame, std::move(job.state), std::move(response));
                    continue;
                }
                running.push_back(std::move(job));
            }

            int stillRunning = 0;
            curl_multi_perform(multi, &stillRunning);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                // curl names a finished transfer only by its easy handle, so the job is looked up
                // by that.
                auto it = std::find_if(running.begin(), running.end(), [&](const Job& j) {
                    return j.transfer->easy() == message->easy_handle;
                });
                if (it == running.end()) continue;
                // Copied first, because the message is no longer valid once its handle has been
                // removed from the multi handle.
                const CURLcode code = message->data.result;
                curl_multi_remove_handle(multi, it->transfer->easy());
                HttpResponse response = it->transfer->Finish(code);
                // The job is moved out before its slot is erased, since the state is still needed
                // for posting. The transfer is destroyed before the answer is posted, after Finish
                // has taken the response from it.
                Job done = std::move(*it);
                running.erase(it);
                done.transfer.reset();
                if (!done.state->aborted.load()) Post(done.frame, std::move(done.state), std::move(response));
            }
            // Dropped by their handles: the transfer goes (and a download's temporary file with it).
            std::erase_if(running, [this](Job& job) {
                if (!job.state->aborted.load()) return false;
                // The easy handle must leave the multi handle before erasing the job destroys the
                // transfer.
                curl_multi_remove_handle(multi, job.transfer->easy());
                return true;
            });
            // Refreshed once per round, so jobs still in the queue are not counted.
            active.store(running.size());
            // Waits for network activity, a Wake or one second at most. A Wake sent just before
            // this call still ends it at once.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // On stopping, unfinished transfers are detached and destroyed without posting an answer.
        for (auto& job : running)
            curl_multi_remove_handle(multi, job.transfer->easy());
        running.clear();
        active.store(0);
    }
};

HttpClient::HttpClient()
    : core_(std::make_shared<Core>()) {}

HttpClient::~HttpClient() = default;

HttpClient& HttpClient::Current() {
    return Engine::Current().Service<HttpClient>();
}

HttpRequestHandle HttpClient::Send(HttpRequest request, Callback done, CallbackOwner owner) {
    return Start(std::move(request), std::nullopt, std::move(done), std::move(owner));
}

HttpRequestHandle HttpClient::Download(HttpRequest request, std::filesystem::path file, Callback done,
                                       CallbackOwner owner) {
    return Start(std::move(request), std::move(file), std::move(done), std::move(owner));
}

HttpRequestHandle HttpClient::Start(HttpRequest request, std::optional<std::filesystem::path> file,
                                    Callback done, CallbackOwner owner) {
    auto state = std::make_shared<detail::HttpRequestState>();
    state->callback = std::move(done);
    state->owner = std::move(owner);
    const int64_t frame = MainThreadDispatcher::CurrentFrame();

    if (auto refusal = detail::RefuseBeforeSending(request)) {
        Post(frame, state, std::move(*refusal));
        return HttpRequestHandle(state);
    }
    auto transfer = std::make_unique<detail::HttpTransfer>(std::move(request), std::move(file));
    if (!transfer->Prepare()) {
        Post(frame, state, transfer->Failure());
        return HttpRequestHandle(state);
    }
    // Weak, because a request handle may outlive the client; a wake-up after that does nothing and
    // does not keep the Core alive.
    std::weak_ptr<Core> core = core_;
    // Set before Submit, since from then on the worker thread shares the state.
    state->wakeWorker = [core] {
        if (auto alive = core.lock()) alive->Wake();
    };
    if (!core_->Submit(Job{state, std::move(transfer), frame})) {
        HttpResponse response;
        response.error = "Cannot start the transfer";
        Post(frame, state, std::move(response));
        return HttpRequestHandle(state);
    }
    // Without this a worker already waiting could leave the new job in the queue for up to a
    // second.
    core_->Wake();
    return HttpRequestHandle(state);
}

std::size_t HttpClient::ActiveTransfers() const {
    return core_->active.load();
}

} // namespace engine
