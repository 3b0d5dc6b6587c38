// The fake back end's analytics: the event-batch endpoint (MessagePack and JSON) and the session-time report.
#include "support/FakeEventBatches.h"

#include <msgpack.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <optional>

namespace testsupport {

namespace {

bool IsText(const msgpack::object& o) {
    return o.type == msgpack::type::STR;
}

bool IsDecimal(std::string_view text) {
    // The empty text is refused first, because all_of is true for an empty range. The characters
    // are taken as unsigned because isdigit is undefined for negative values.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// All or nothing: the first malformed event or parameter sets `fault` and drops the events decoded
// before it.
std::optional<std::vector<DecodedEvent>> DecodeMessagePack(const std::string& body, std::string& fault) {
    msgpack::object_handle handle;
    try {
        handle = msgpack::unpack(body.data(), body.size());
    } catch (const std::exception& e) {
        fault = std::string("not MessagePack: ") + e.what();
        return std::nullopt;
    }
    // `root` points into memory that `handle` owns, so the handle must outlive the loops. The
    // names and values are copied out as strings.
    const msgpack::object& root = handle.get();
    if (root.type != msgpack::type::ARRAY) {
        fault = "a batch is an array of events";
        return std::nullopt;
    }
    std::vector<DecodedEvent> events;
    for (std::uint32_t i = 0; i < root.via.array.size; ++i) {
        const msgpack::object& event = root.via.array.ptr[i];
        // The order of the tests matters: the array member of the union may be read only once the
        // type is known to be an array, and the two elements only once the size is known to be 2.
        if (event.type != msgpack::type::ARRAY || event.via.array.size != 2 ||
            !IsText(event.via.array.ptr[0]) || event.via.array.ptr[1].type != msgpack::type::ARRAY) {
            fault = "event " + std::to_string(i) + " is not [name, parameters]";
            return std::nullopt;
        }
        DecodedEvent decoded;
        decoded.eventName = event.via.array.ptr[0].as<std::string>();
        const msgpack::object& parameters = event.via.array.ptr[1];
        for (std::uint32_t p = 0; p < parameters.via.array.size; ++p) {
            const msgpack::object& parameter = parameters.via.array.ptr[p];
            if (parameter.type != msgpack::type::ARRAY || parameter.via.array.size != 2 ||
                !IsText(parameter.via.array.ptr[0]) || !IsText(parameter.via.array.ptr[1])) {
                fault = "parameter " + std::to_string(p) + " of event " + std::to_string(i) +
                        " is not [name, value]";
                return std::nullopt;
            }
            decoded.parameters.emplace_back(parameter.via.array.ptr[0].as<std::string>(),
                                            parameter.via.array.ptr[1].as<std::string>());
        }
        events.push_back(std::move(decoded));
    }
    return events;
}

std::optional<std::vector<DecodedEvent>> DecodeJson(const std::string& body, std::string& fault) {
    // The ordered type keeps the parameters as they were sent. Plain nlohmann::json sorts keys,
    // which would put sdkVersion before utcTime and make CheckStamps refuse good events. With
    // exceptions off, a broken body parses to a discarded value, which is not an array and gets
    // the fault below.
    const auto json = nlohmann::ordered_json::parse(body, nullptr, false);
    if (!json.is_array()) {
        fault = "a batch is a JSON array of events";
        return std::nullopt;
    }
    std::vector<DecodedEvent> events;
    for (const auto& event : json) {
        if (!event.is_object() || !event.contains("eventName") || !event["eventName"].is_string() ||
            !event.contains("parameters") || !event["parameters"].is_object()) {
            fault = "an event is {eventName, parameters}";
            return std::nullopt;
        }
        DecodedEvent decoded;
        decoded.eventName = event["eventName"].get<std::string>();
        for (const auto& [name, value] : event["parameters"].items()) {
            if (!value.is_string()) {
                fault = "parameter " + name + " is not a string";
                return std::nullopt;
            }
            decoded.parameters.emplace_back(name, value.get<std::string>());
        }
        events.push_back(std::move(decoded));
    }
    return events;
}

// Every event starts with the server-corrected time and the library version.
std::string CheckStamps(const std::vector<DecodedEvent>& events) {
    // The stamps are checked by position, so the same two parameters in another order are a fault.
    // An event with fewer than two parameters is caught before its elements are read. A batch
    // without events passes.
    for (const DecodedEvent& event : events) {
        const auto& p = event.parameters;
        if (p.size() < 2 || p[0].first != "utcTime" || !IsDecimal(p[0].second) ||
            p[1].first != "sdkVersion" || p[1].second.empty())
            return "event " + event.eventName + " does not start with utcTime and sdkVersion";
    }
    return {};
}

} // namespace

std::string DecodedEvent::Param(std::string_view name) const {
    // An absent parameter and one with an empty value give the same result; Names() tells them
    // apart.
    for (const auto& [key, value] : parameters)
        if (key == name) return value;
    return {};
}

std::vector<std::string> DecodedEvent::Names() const {
    std::vector<std::string> names;
    for (const auto& parameter : parameters)
        names.push_back(parameter.first);
    return names;
}

FakeEventBatches::FakeEventBatches(FakeBackend& backend)
    : backend_(backend) {
    // The development host takes the same batches as the analytics host, so each of the two roles
    // gets both formats. The handlers keep `this`, so the object must stay in place while the
    // server runs.
    for (const char* role : {FakeBackend::ANALYTICS, FakeBackend::DEVELOPMENT}) {
        backend.server().On("POST", std::string(role) + BATCH_PATH_MESSAGE_PACK,
                            [this](const RecordedRequest& request) {
                                // The inner function runs only for a valid token, so a batch
                                // answered 401 shows up neither in the batches nor in the faults.
                                return backend_.Protected(request, [&] { return Batch(request, true); });
                            });
        backend.server().On("POST", std::string(role) + BATCH_PATH_JSON,
                            [this](const RecordedRequest& request) {
                                return backend_.Protected(request, [&] { return Batch(request, false); });
                            });
    }
    for (const char* role : {FakeBackend::SESSION_TIME, FakeBackend::DEVELOPMENT})
        backend.server().On("GET", std::string(role) + SESSION_TIME_PATH,
                            [this](const RecordedRequest& request) {
                                return backend_.Protected(request, [&] { return SessionTime(request); });
                            });
}

// The back end knows the application by its package: every batch names the one its latest login named.
std::string FakeEventBatches::CheckPackageName(const RecordedRequest& request) const {
    const std::vector<DecodedLogin> logins = backend_.Logins();
    // Before the first login the expected name is empty, so a batch that names a package is then a
    // fault.
    const std::string expected = logins.empty() ? std::string() : logins.back().pkName;
    // A web build has no package: its empty header may not travel at all.
    if (!request.HasHeader("PackageName") && !expected.empty()) return "the batch has no PackageName header";
    if (request.Header("PackageName") != expected)
        return "PackageName \"" + request.Header("PackageName") + "\", the login named \"" + expected + "\"";
    return {};
}

// The checks run in order: package name, decoding, stamps. The first one that fails gives the
// fault, and the later ones are skipped. They use no state guarded by mutex_, so the lock is taken
// only afterwards, for the records.
LoopbackReply FakeEventBatches::Batch(const RecordedRequest& request, bool messagePack) {
    std::string fault = CheckPackageName(request);
    std::optional<std::vector<DecodedEvent>> events;
    if (fault.empty())
        events = messagePack ? DecodeMessagePack(request.body, fault) : DecodeJson(request.body, fault);
    if (events && fault.empty()) fault = CheckStamps(*events);
    std::lock_guard lock(mutex_);
    // A faulty batch is kept in faults_ alone and uses up no failure set by FailNext(). That
    // failure waits for the next well-formed batch.
    if (!fault.empty()) {
        faults_.push_back(fault);
        return FakeBackend::JsonError(400, fault);
    }
    DecodedBatch batch{std::move(*events), 200, request.Header("Content-Type"), messagePack};
    if (!failures_.empty()) {
        batch.answered = failures_.front();
        failures_.pop_front();
    }
    // Copied before the batch is moved away, since the reply below still needs it.
    const int status = batch.answered;
    batches_.push_back(std::move(batch));
    // Wakes the waiters after a refused batch too; their condition counts again and they go on
    // waiting.
    changed_.notify_all();
    return status < 300 ? LoopbackReply::Text("") : FakeBackend::JsonError(status, "batch refused");
}

LoopbackReply FakeEventBatches::SessionTime(const RecordedRequest& request) {
    std::lock_guard lock(mutex_);
    // Both values are kept as the text that was sent, without any check, so tests can look at the
    // exact form.
    sessions_.push_back({request.Param("duration"), request.Param("isFirstSessionTime")});
    return LoopbackReply::Text("");
}

void FakeEventBatches::FailNext(int count, int status) {
    std::lock_guard lock(mutex_);
    // Calls add up in order: FailNext(1, 500) and then FailNext(2, 503) answer 500, 503, 503, and
    // after that 200 again. A count of zero or less adds nothing.
    for (int i = 0; i < count; ++i)
        failures_.push_back(status);
}

// Returns copies, so a test can go through them while the server's handlers add more batches.
std::vector<DecodedBatch> FakeEventBatches::Accepted() const {
    std::lock_guard lock(mutex_);
    std::vector<DecodedBatch> out;
    for (const DecodedBatch& batch : batches_)
        if (batch.answered < 300) out.push_back(batch);
    return out;
}

std::vector<DecodedBatch> FakeEventBatches::All() const {
    std::lock_guard lock(mutex_);
    return batches_;
}

std::vector<DecodedEvent> FakeEventBatches::AcceptedEvents() const {
    std::vector<DecodedEvent> out;
    // Accepted() takes the lock itself. Locking here as well would deadlock, because the mutex is
    // not recursive.
    for (const DecodedBatch& batch : Accepted())
        out.insert(out.end(), batch.events.begin(), batch.events.end());
    return out;
}

std::vector<std::string> FakeEventBatches::Faults() const {
    std::lock_guard lock(mutex_);
    return faults_;
}

std::vector<SessionReport> FakeEventBatches::SessionReports() const {
    std::lock_guard lock(mutex_);
    return sessions_;
}

bool FakeEventBatches::WaitForAccepted(std::size_t count, std::chrono::milliseconds bound) const {
    std::unique_lock lock(mutex_);
    // The count covers all batches accepted since the start, not since this call, so it returns
    // true at once if enough have already come. With two accepted, wait for 3 to see one more. The
    // lock is released during the wait, which lets handlers record batches. On timeout the result
    // is the condition's last value.
    return changed_.wait_for(lock, bound, [&] {
        return static_cast<std::size_t>(
                   std::count_if(batches_.begin(), batches_.end(),
                                 [](const DecodedBatch& b) { return b.answered < 300; })) >= count;
    });
}

} // namespace testsupport
