// A real HTTP server on 127.0.0.1 for tests, on cpp-httplib.
#include "support/LoopbackServer.h"

#include "support/TestCertificate.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <thread>

namespace testsupport {

namespace {
// Runs an httplib server on a background thread and answers requests from a table of routes. The
// constructors create a plain or TLS server; Start then configures it, binds the port and spawns
// the listener thread. Each request reaches Serve on a worker thread, which records it, copies its
// route under the mutex and acts on that copy with the mutex released. One mutex and one condition
// variable cover the routes, the recorded requests, the stopping flag and the listener's progress,
// so tests waiting for requests, held requests and Stop all wake through the same condition.
bool SameName(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The lambda takes unsigned char since std::tolower is undefined for negative values.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// Fields that cpp-httplib adds to every request for its handlers; no client sent them.
bool IsServerAddedHeader(std::string_view name) {
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}
} // namespace

// Tells a header sent with an empty value from one that is absent; Header returns "" for both.
bool RecordedRequest::HasHeader(std::string_view name) const {
    return std::any_of(headers.begin(), headers.end(),
                       [name](const auto& h) { return SameName(h.first, name); });
}

std::string RecordedRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (SameName(key, name)) return value;
    }
    return {};
}

std::string RecordedRequest::Param(std::string_view name) const {
    auto it = params.find(std::string(name));
    return it == params.end() ? std::string() : it->second;
}

// `accepting` and `done` are guarded by the server's mutex and announced on its condition.
struct LoopbackServer::Listener {
    std::thread thread;
    bool accepting = false;
    // Set once listen_after_bind has returned, also when it fails early, so Stop need not wait for
    // an accept loop that will not come.
    bool done = false;
};

LoopbackServer::LoopbackServer()
    : server_(std::make_unique<httplib::Server>())
    , listener_(std::make_unique<Listener>()) {
    Start();
}

LoopbackServer::LoopbackServer(const TestCertificate& certificate)
    : server_(std::make_unique<httplib::SSLServer>(certificate.certificatePath().c_str(),
                                                   certificate.keyPath().c_str()))
    , tls_(true)
    , listener_(std::make_unique<Listener>()) {
    // httplib reports a bad certificate or key through is_valid instead of throwing. Checking
    // before Start means no thread is running yet when this throws.
    if (!server_->is_valid()) throw std::runtime_error("loopback server: the certificate was not accepted");
    Start();
}

void LoopbackServer::Start() {
    // One request per connection: a kept-alive connection would hold a server thread (and Stop)
    // for the keep-alive time-out after the test is done with it.
    server_->set_keep_alive_max_count(1);
    server_->set_keep_alive_timeout(1);
    // Seconds, then microseconds. A stalled client can hold a worker thread no longer than these
    // limits, and Stop has to wait for the workers.
    server_->set_read_timeout(2, 0);
    server_->set_write_timeout(2, 0);
    auto serve = [this](const httplib::Request& request, httplib::Response& response) {
        Serve(request, response);
    };
    // The pattern matches any path, so the real routing is done in Serve. httplib also sends HEAD
    // requests to the Get handler; they keep the method "HEAD" and need a route of that name.
    server_->Get(".*", serve);
    server_->Post(".*", serve);
    server_->Put(".*", serve);
    server_->Patch(".*", serve);
    server_->Delete(".*", serve);
    server_->Options(".*", serve);
    int listening = -1;
    // This replaces httplib's default options, so SO_REUSEADDR is set here, and it also captures
    // the descriptor for the second listen. It refers to a local variable, so it must be replaced
    // before Start returns.
    server_->set_socket_options([&listening](int fd) {
        int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        listening = fd;
    });
    // Binding on the constructing thread makes port_ known, and lets clients connect, before the
    // accept loop runs.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("loopback server: no port on 127.0.0.1");
    // cpp-httplib listens with a backlog of 5: a burst of connections beyond that waits for the
    // client's one-second retry. Listening again on the same socket only enlarges the backlog.
    if (listening >= 0) ::listen(listening, 128);
    server_->set_socket_options(httplib::default_socket_options);
    // The server ignores a stop that comes before its accept loop began. It makes its task queue
    // just after it counts as running, so that is where Stop learns a stop will take.
    server_->new_task_queue = [this, makeQueue = std::move(server_->new_task_queue)] {
        Announce(listener_->accepting);
        return makeQueue();
    };
    listener_->thread = std::thread([this] {
        server_->listen_after_bind();
        Announce(listener_->done);
    });
}

// The workers use the mutex and the routes, and destroying a joinable std::thread terminates the
// process, so the thread must be joined before the members go.
LoopbackServer::~LoopbackServer() {
    Stop();
}

void LoopbackServer::On(std::string method, std::string path, Handler handler) {
    std::lock_guard lock(mutex_);
    // Only the handler is replaced; a delay or fault set earlier for the same key stays, so On,
    // Delay and Fail can be called in any order.
    routes_[{std::move(method), std::move(path)}].handler = std::move(handler);
}

void LoopbackServer::On(std::string method, std::string path, LoopbackReply reply) {
    On(std::move(method), std::move(path),
       [reply = std::move(reply)](const RecordedRequest&) { return reply; });
}

void LoopbackServer::Delay(const std::string& method, const std::string& path,
                           std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    routes_[{method, path}].delay = std::min(delay, MAX_HOLD);
}

void LoopbackServer::Fail(const std::string& method, const std::string& path, RouteFault fault,
                          std::chrono::milliseconds bound) {
    std::lock_guard lock(mutex_);
    auto& route = routes_[{method, path}];
    route.fault = fault;
    route.bound = std::min(bound, MAX_HOLD);
}

std::string LoopbackServer::BaseUrl() const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

std::string LoopbackServer::Url(std::string_view pathAndQuery) const {
    return BaseUrl() + std::string(pathAndQuery);
}

std::vector<RecordedRequest> LoopbackServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<RecordedRequest> LoopbackServer::RequestsTo(std::string_view path) const {
    std::lock_guard lock(mutex_);
    std::vector<RecordedRequest> out;
    for (const auto& r : requests_) {
        if (r.path == path) out.push_back(r);
    }
    return out;
}

std::size_t LoopbackServer::RequestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

// Counts from the last ClearRequests, and returns at once when enough requests are already
// recorded.
bool LoopbackServer::WaitForRequests(std::size_t count, std::chrono::milliseconds bound) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, bound, [&] { return requests_.size() >= count; });
}

void LoopbackServer::ClearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

// Setting the flag under the mutex keeps a waiter from missing it between checking its condition
// and going to sleep.
void LoopbackServer::Announce(bool& flag) {
    {
        std::lock_guard lock(mutex_);
        flag = true;
    }
    changed_.notify_all();
}

bool LoopbackServer::Hold(std::chrono::milliseconds bound) {
    std::unique_lock lock(mutex_);
    // A notification for a new request only rechecks the condition and the wait goes on. Once
    // stopping_ is set, later holds return false immediately.
    return !changed_.wait_for(lock, bound, [this] { return stopping_; });
}

void LoopbackServer::Serve(const httplib::Request& request, httplib::Response& response) {
    RecordedRequest record;
    record.method = request.method;
    record.path = request.path;
    record.target = request.target;
    // "/a?x=1" gives "x=1"; both "/a" and "/a?" leave the query empty.
    if (const auto q = request.target.find('?'); q != std::string::npos)
        record.query = request.target.substr(q + 1);
    for (const auto& [name, value] : request.params)
        record.params.emplace(name, value);
    for (const auto& [name, value] : request.headers) {
        if (!IsServerAddedHeader(name)) record.headers.emplace_back(name, value);
    }
    record.body = request.body;
    for (const auto& [name, part] : request.files) {
        record.formParts.push_back({part.name, part.filename, part.content_type, part.content});
    }

    Route route;
    bool known = false;
    {
        std::lock_guard lock(mutex_);
        // Recorded before any delay or fault, so WaitForRequests also sees requests that are still
        // being held.
        requests_.push_back(record);
        if (auto it = routes_.find({record.method, record.path}); it != routes_.end()) {
            // Working on a copy lets a handler call back into this server without deadlock, and
            // lets On change the route meanwhile.
            route = it->second;
            known = true;
        }
    }
    changed_.notify_all();

    if (route.delay.count() > 0 && !Hold(route.delay)) {
        response.status = 503;
        return;
    }
    switch (route.fault) {
    case RouteFault::None:
        break;
    case RouteFault::CloseConnection:
        response.status = 200;
        // The headers promise 64 bytes, but the provider fails on its first call, so httplib drops
        // the connection and the client sees a body cut short.
        response.set_content_provider(64, "text/plain",
                                      [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        return;
    case RouteFault::NeverAnswer:
        Hold(route.bound);
        response.status = 504;
        return;
    }
    // A route made only by Delay or Fail is known but has no handler, so it answers 404 too.
    if (!known || !route.handler) {
        response.status = 404;
        response.set_content("no route for " + record.method + " " + record.path, "text/plain");
        return;
    }
    LoopbackReply reply;
    try {
        reply = route.handler(record);
    } catch (const std::exception& e) {
        reply = LoopbackReply::Text(std::string("handler threw: ") + e.what(), 500);
    }
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers)
        response.set_header(name, value);
    if (reply.chunkSize == 0) {
        response.set_content(reply.body, reply.contentType);
        return;
    }
    // httplib calls the provider after Serve has returned, so the closure must share ownership of
    // the body.
    auto body = std::make_shared<std::string>(std::move(reply.body));
    response.set_chunked_content_provider(
        reply.contentType, [body, chunk = reply.chunkSize](std::size_t offset, httplib::DataSink& sink) {
            // The offset counts the bytes already sent: a body of 10 with chunks of 4 is written
            // as 4, 4 and 2, and the call at offset 10 ends the stream.
            if (offset >= body->size()) {
                sink.done();
                return true;
            }
            const std::size_t n = std::min(chunk, body->size() - offset);
            return sink.write(body->data() + offset, n);
        });
}

void LoopbackServer::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (!listener_->thread.joinable()) return;
    {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, MAX_HOLD, [this] { return listener_->accepting || listener_->done; });
    }
    // stopping_ was set first so that held workers return; the join waits for them, because
    // listen_after_bind returns only after its workers have finished.
    server_->stop();
    listener_->thread.join();
}

} // namespace testsupport
