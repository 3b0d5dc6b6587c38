// A real HTTP server on 127.0.0.1 for tests: routes, recorded requests, delays and faults.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace testsupport {

class TestCertificate;

struct RecordedFormPart {
    std::string name;
    std::string fileName;
    std::string contentType;
    std::string content;
};

// One request as the server received it.
struct RecordedRequest {
    std::string method;
    std::string path;   // without the query
    std::string query;  // the raw text after '?', "" when none
    std::string target; // the request target as sent, still percent-encoded
    std::multimap<std::string, std::string> params;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body; // bytes as received ("" for a multipart form: see formParts)
    std::vector<RecordedFormPart> formParts;

    bool HasHeader(std::string_view name) const;
    // The first header of that name (case-insensitive), "" when absent.
    std::string Header(std::string_view name) const;
    std::string Param(std::string_view name) const;
};

struct LoopbackReply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers;
    // Sent with chunked transfer encoding, in pieces of this many bytes, so the client cannot know
    // the size in advance; 0 sends it whole with a Content-Length.
    std::size_t chunkSize = 0;

    static LoopbackReply Json(std::string body, int status = 200) {
        return {status, std::move(body), "application/json", {}, 0};
    }
    static LoopbackReply Text(std::string body, int status = 200) {
        return {status, std::move(body), "text/plain", {}, 0};
    }
};

enum class RouteFault {
    None,
    // The status line and headers go out, then the connection closes before the body.
    CloseConnection,
    // The request is held unanswered until the fault's bound has passed or the server stops.
    NeverAnswer,
};

// Starts on an ephemeral port of 127.0.0.1 when constructed and stops when destroyed. Routes are
// matched by method and exact path; an unknown route answers 404. Every request is recorded,
// also those of unknown routes. Every wait inside is bounded: delays and held requests are
// capped at MAX_HOLD, and Stop releases held requests at once.
class LoopbackServer {
public:
    using Handler = std::function<LoopbackReply(const RecordedRequest&)>;
    static constexpr std::chrono::milliseconds MAX_HOLD{5000};

    LoopbackServer();
    // Serves https with that certificate (which must outlive the server).
    explicit LoopbackServer(const TestCertificate& certificate);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void On(std::string method, std::string path, Handler handler);
    void On(std::string method, std::string path, LoopbackReply reply);

    // Waits this long (capped at MAX_HOLD) before running the route.
    void Delay(const std::string& method, const std::string& path, std::chrono::milliseconds delay);
    // NeverAnswer holds the request for `bound` (capped at MAX_HOLD), then answers 504.
    void Fail(const std::string& method, const std::string& path, RouteFault fault,
              std::chrono::milliseconds bound = MAX_HOLD);

    int Port() const { return port_; }
    // "http://127.0.0.1:<port>" ("https://..." for a server with a certificate)
    std::string BaseUrl() const;
    // BaseUrl() + pathAndQuery
    std::string Url(std::string_view pathAndQuery) const;

    std::vector<RecordedRequest> Requests() const;
    std::vector<RecordedRequest> RequestsTo(std::string_view path) const;
    std::size_t RequestCount() const;
    // Waits at most `bound` until at least `count` requests have arrived.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds bound) const;
    void ClearRequests();

    // Releases held requests, stops accepting and joins the server's threads. Idempotent.
    void Stop();

private:
    struct Route {
        Handler handler;
        std::chrono::milliseconds delay{0};
        RouteFault fault = RouteFault::None;
        std::chrono::milliseconds bound{0};
    };

    void Start();
    void Serve(const httplib::Request& request, httplib::Response& response);
    // Sets `flag` under the mutex and wakes every waiter.
    void Announce(bool& flag);
    // Waits up to `bound`; false when the server began stopping.
    bool Hold(std::chrono::milliseconds bound);

    std::unique_ptr<httplib::Server> server_;
    int port_ = -1;
    bool tls_ = false;
    struct Listener;
    std::unique_ptr<Listener> listener_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<std::pair<std::string, std::string>, Route> routes_;
    std::vector<RecordedRequest> requests_;
    bool stopping_ = false;
};

} // namespace testsupport
