// The fake back end's analytics: the event-batch endpoint (MessagePack and JSON) and the session-time report.
#pragma once

#include "support/FakeBackend.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// One event as this server decoded it (msgpack-cxx, independently of the client's writer).
struct DecodedEvent {
    std::string eventName;
    std::vector<std::pair<std::string, std::string>> parameters;

    // The value of the first parameter of that name, "" when absent.
    std::string Param(std::string_view name) const;
    // The parameter names in order.
    std::vector<std::string> Names() const;
};

struct DecodedBatch {
    std::vector<DecodedEvent> events;
    int answered = 200; // the status this server replied with
    std::string contentType;
    bool messagePack = true; // the MessagePack route, or the JSON one
};

struct SessionReport {
    std::string duration;
    std::string isFirstSessionTime;
};

// Registers its routes on the backend's server under the analytics and session-time roles. Batches need
// a valid bearer (401 otherwise, as the real back end). Every accepted body is decoded; a body that is
// not an array of [name, [[name, value]...]] or whose events do not start with "utcTime" (decimal ticks)
// and "sdkVersion", or a batch whose PackageName header is not the package of the latest login, is
// answered 400 and its fault kept.
class FakeEventBatches {
public:
    static constexpr const char* BATCH_PATH_MESSAGE_PACK = "/api/analytic/log/event/batch";
    static constexpr const char* BATCH_PATH_JSON = "/api/analytic/log/eventbatch";
    static constexpr const char* SESSION_TIME_PATH = "/api/analytic/log/sessiontime";

    explicit FakeEventBatches(FakeBackend& backend);
    // Stops the server first: its handlers use this object.
    ~FakeEventBatches() { backend_.server().Stop(); }
    FakeEventBatches(const FakeEventBatches&) = delete;
    FakeEventBatches& operator=(const FakeEventBatches&) = delete;

    // The next `count` batches are answered `status` (their events are recorded as refused).
    void FailNext(int count, int status);

    // Batches answered 2xx, in arrival order.
    std::vector<DecodedBatch> Accepted() const;
    // Every batch that reached the route, whatever it was answered.
    std::vector<DecodedBatch> All() const;
    // The accepted events, batch after batch.
    std::vector<DecodedEvent> AcceptedEvents() const;
    std::vector<std::string> Faults() const;
    std::vector<SessionReport> SessionReports() const;

    // Waits at most `bound` until `count` batches were accepted.
    bool WaitForAccepted(std::size_t count, std::chrono::milliseconds bound) const;

private:
    LoopbackReply Batch(const RecordedRequest& request, bool messagePack);
    std::string CheckPackageName(const RecordedRequest& request) const;
    LoopbackReply SessionTime(const RecordedRequest& request);

    FakeBackend& backend_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<int> failures_;
    std::vector<DecodedBatch> batches_;
    std::vector<std::string> faults_;
    std::vector<SessionReport> sessions_;
};

} // namespace testsupport
