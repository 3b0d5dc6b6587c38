// One request turned into a curl transfer, shared by the main-loop and the blocking client.
#include "engine/net/HttpTransfer.h"

#include "engine/base/Log.h"
#include "engine/base/SecretMask.h"
#include "engine/net/HttpSettings.h"
#include "engine/net/Network.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>

namespace engine::detail {

namespace {

// Turns one HttpRequest into a curl transfer and its outcome into an HttpResponse.
// RefuseBeforeSending answers requests that must not go out; otherwise Prepare sets up the handle,
// curl calls the static callbacks while the transfer runs, and Finish sorts the result into a
// category. The callbacks get the transfer as their user pointer and leave in it the reply so far
// and the flags overCap_, writeFailed_ and insecureHop_, which Finish ranks ahead of a general
// curl error. A download goes to a temporary file that Finish renames over the target or
// DiscardDownload removes.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

HttpResponse Refusal(const char* error) {
    HttpResponse response;
    response.result = HttpResult::ConnectionError;
    response.error = error;
    return response;
}

struct UrlParts {
    std::string scheme;
    std::string host;
};

// Uses curl's own parser, since a second one could disagree with it about the host. With flags of
// 0 a scheme is required, so "example.com/x" gives nullopt. Both parts come back in lower case,
// ready to compare.
std::optional<UrlParts> ParseUrl(const std::string& url) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    UrlParts parts;
    for (auto [part, out] :
         {std::pair{CURLUPART_SCHEME, &parts.scheme}, std::pair{CURLUPART_HOST, &parts.host}}) {
        char* text = nullptr;
        if (curl_url_get(handle.get(), part, &text, 0) != CURLUE_OK || text == nullptr) return std::nullopt;
        *out = Lower(text);
        curl_free(text);
    }
    return parts;
}

// A null result tells Finish to fall back on curl's own message.
const char* TransportErrorText(CURLcode code) {
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return "Request timeout";
    case CURLE_COULDNT_CONNECT:
        return "Cannot connect to destination host";
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return "Cannot resolve destination host";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return "Unable to complete SSL connection";
    case CURLE_ABORTED_BY_CALLBACK:
        return "Request aborted";
    default:
        return nullptr;
    }
}

// Flushes the directory entry, as a rename may otherwise be lost in a crash. Best effort: the file
// is already in place, so a folder that cannot be opened is skipped. An empty path comes from a
// target without a folder and means the current directory.
void FsyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

void EnsureCurlGlobal() {
    static std::once_flag once;
    // Threads that arrive together wait here until the first one has finished the set-up.
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            Log::Error("HTTP: curl could not be initialised");
    });
}

// Returns the answer for a request that must not be sent, or nullopt when it may go. Reachability
// is tested first, so without a network even a malformed URL is answered with NOT_REACHABLE.
std::optional<HttpResponse> RefuseBeforeSending(const HttpRequest& request) {
    if (!Network::IsReachable()) return Refusal(HttpResponse::NOT_REACHABLE);
    const auto parts = ParseUrl(request.url);
    if (!parts || (parts->scheme != "http" && parts->scheme != "https") || parts->host.empty()) {
        Log::Error("HTTP: refused a request to a malformed or unsupported URL: \"" + request.ToLogString() +
                   "\"");
        return Refusal(HttpResponse::MALFORMED_URL);
    }
    if (parts->scheme == "http" && !HttpSettings::IsLoopbackHost(parts->host) &&
        !HttpSettings::AllowPlainHttp()) {
        Log::Error("HTTP: refused plain http to " + parts->host + " (only https leaves this machine)");
        return Refusal(HttpResponse::INSECURE_REFUSED);
    }
    // The method becomes part of the request line, so "GET" passes while "get" and "GET /x" do
    // not.
    const bool methodOk = !request.method.empty() &&
                          std::all_of(request.method.begin(), request.method.end(), [](unsigned char c) {
                              return std::isupper(c) || c == '-' || c == '_';
                          });
    bool headersOk = methodOk;
    for (const auto& [name, value] : request.headers.fields()) {
        if (!HttpHeaders::IsValidName(name) || !HttpHeaders::IsValidValue(value)) headersOk = false;
    }
    if (!headersOk) {
        Log::Error("HTTP: refused a request with an invalid method or header field: " +
                   request.ToLogString());
        return Refusal("Invalid request header");
    }
    return std::nullopt;
}

HttpTransfer::HttpTransfer(HttpRequest request, std::optional<std::filesystem::path> downloadPath)
    : request_(std::move(request))
    , downloadPath_(std::move(downloadPath)) {}

// The easy handle goes first, because it still refers to the form and the header list.
HttpTransfer::~HttpTransfer() {
    if (easy_ != nullptr) curl_easy_cleanup(easy_);
    if (mime_ != nullptr) curl_mime_free(mime_);
    if (headerList_ != nullptr) curl_slist_free_all(headerList_);
    DiscardDownload();
}

bool HttpTransfer::OpenTemporaryFile() {
    const std::filesystem::path& target = *downloadPath_;
    std::error_code ec;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    // A unique name in the target's own folder, so the final rename never crosses file systems.
    std::string pattern = target.string() + ".part-XXXXXX";
    // mkstemp writes the chosen name over the six X's, so pattern is the real path afterwards.
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0) {
        response_.result = HttpResult::DataProcessingError;
        response_.error = "Cannot write file: " + target.string() + ": " + std::strerror(errno);
        return false;
    }
    ::fchmod(fd_, 0644);
    // Set only once the file exists, so DiscardDownload has nothing to unlink after a failure
    // above.
    tempPath_ = pattern;
    return true;
}

// Returns false with the reason in response_ when the file or the handle cannot be created. The
// handle keeps pointers to this object, its error buffer and the request body, so they must stay
// in place until the transfer has ended.
bool HttpTransfer::Prepare() {
    EnsureCurlGlobal();
    if (downloadPath_ && !OpenTemporaryFile()) return false;
    easy_ = curl_easy_init();
    if (easy_ == nullptr) {
        response_.result = HttpResult::ConnectionError;
        response_.error = "Cannot create a transfer";
        return false;
    }
    CURL* e = easy_;
    curl_easy_setopt(e, CURLOPT_URL, request_.url.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Checked on every connection, redirects included: plain http goes nowhere but loopback,
    // whatever a redirect or a host name says. The address is checked before connecting, the
    // name of the hop before anything is sent.
    curl_easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, &HttpTransfer::OnOpenSocket);
    curl_easy_setopt(e, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, &HttpTransfer::OnConnected);
    curl_easy_setopt(e, CURLOPT_PREREQDATA, this);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 makes curl check that the certificate was issued for this host name.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string caBundle = HttpSettings::CaBundlePath();
    if (!caBundle.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, caBundle.c_str());
    // A proxy from the environment never sees loopback traffic.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer_.data());
    // 30 seconds become 30000 ms. With 0 or less the option stays unset, which curl takes as no
    // limit.
    if (request_.timeoutSeconds > 0)
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(request_.timeoutSeconds) * 1000L);
    // Lets curl refuse a reply by its announced length; OnBody counts the bytes for replies that
    // announce none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request_.maxResponseBytes));
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &HttpTransfer::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);

    bool hasContentType = false;
    for (const auto& [name, value] : request_.headers.fields()) {
        if (HttpHeaders::NamesEqual(name, "Content-Type")) {
            if (request_.form) continue; // the form sets its own, with the part boundary
            hasContentType = true;
        }
        // "Name;" is curl's way of sending a field with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        headerList_ = curl_slist_append(headerList_, line.c_str());
    }
    // No "Expect: 100-continue" pause before larger bodies.
    if (!request_.headers.Has("Expect")) headerList_ = curl_slist_append(headerList_, "Expect:");

    const std::string& method = request_.method;
    if (request_.form) {
        mime_ = curl_mime_init(e);
        for (const auto& part : request_.form->parts()) {
            curl_mimepart* p = curl_mime_addpart(mime_);
            curl_mime_name(p, part.name.c_str());
            curl_mime_data(p, reinterpret_cast<const char*>(part.data.data()), part.data.size());
            if (!part.fileName.empty()) curl_mime_filename(p, part.fileName.c_str());
            if (!part.contentType.empty()) curl_mime_type(p, part.contentType.c_str());
        }
        curl_easy_setopt(e, CURLOPT_MIMEPOST, mime_);
        if (method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    } else if (method == "HEAD") {
        // Tells curl to expect no body; a custom "HEAD" method would leave it waiting for one.
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (method == "GET" && request_.body.empty()) {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (method == "POST" || !request_.body.empty()) {
        // The size is given because the body may contain zero bytes. curl does not copy
        // POSTFIELDS, so request_.body must not change while the transfer runs.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS,
                         request_.body.empty() ? "" : reinterpret_cast<const char*>(request_.body.data()));
        // A PUT with a body is thus sent like a POST under another name.
        if (method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
        // For an empty body the bare "Content-Type:" makes curl leave the header out.
        if (!hasContentType) {
            // curl would otherwise label the body as a url-encoded form.
            headerList_ = curl_slist_append(headerList_, request_.body.empty()
                                                             ? "Content-Type:"
                                                             : "Content-Type: application/octet-stream");
        }
    } else {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    // Set once the branches above have finished adding to the list. curl does not copy it, so it
    // lives until the destructor.
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headerList_);
    return true;
}

// Whether the loopback rule applies to the current hop. The scheme comes from the handle and not
// from the request URL, since a redirect can change it. When plain http is allowed the answer is
// false, which switches off the checks in both callbacks below.
bool HttpTransfer::PlainHttpHop() const {
    if (HttpSettings::AllowPlainHttp()) return false;
    char* scheme = nullptr;
    curl_easy_getinfo(easy_, CURLINFO_SCHEME, &scheme);
    return scheme != nullptr && Lower(scheme) == "http";
}

// curl asks here for each new socket. On a plain http hop the numeric address must be loopback;
// CURL_SOCKET_BAD refuses the connection, and insecureHop_ lets Finish name the reason.
curl_socket_t HttpTransfer::OnOpenSocket(void* self, curlsocktype purpose, curl_sockaddr* address) {
    auto* t = static_cast<HttpTransfer*>(self);
    if (purpose == CURLSOCKTYPE_IPCXN && t->PlainHttpHop()) {
        char text[INET6_ADDRSTRLEN] = {};
        const void* raw = nullptr;
        if (address->family == AF_INET) raw = &reinterpret_cast<const sockaddr_in*>(&address->addr)->sin_addr;
        if (address->family == AF_INET6)
            raw = &reinterpret_cast<const sockaddr_in6*>(&address->addr)->sin6_addr;
        // An address that is neither IPv4 nor IPv6 leaves raw null and is refused too.
        if (raw == nullptr || ::inet_ntop(address->family, raw, text, sizeof(text)) == nullptr ||
            !HttpSettings::IsLoopbackHost(text)) {
            t->insecureHop_ = true;
            return CURL_SOCKET_BAD;
        }
    }
    return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

// Runs before the request is sent, on reused connections as well, for which OnOpenSocket is not
// called.
int HttpTransfer::OnConnected(void* self, char* remoteIp, char*, int, int) {
    auto* t = static_cast<HttpTransfer*>(self);
    if (!t->PlainHttpHop()) return CURL_PREREQFUNC_OK;
    // Both the name in the URL of this hop and the address reached must be loopback.
    char* url = nullptr;
    curl_easy_getinfo(t->easy_, CURLINFO_EFFECTIVE_URL, &url);
    const auto parts = url != nullptr ? ParseUrl(url) : std::nullopt;
    if (!parts || !HttpSettings::IsLoopbackHost(parts->host) ||
        !HttpSettings::IsLoopbackHost(remoteIp != nullptr ? remoteIp : "")) {
        t->insecureHop_ = true;
        return CURL_PREREQFUNC_ABORT;
    }
    return CURL_PREREQFUNC_OK;
}

// Gets one header line per call, without a terminating zero. The blank line that ends the header
// matches neither branch and is skipped. Returning anything but total would make curl end the
// transfer.
std::size_t HttpTransfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto* t = static_cast<HttpTransfer*>(self);
    const std::size_t total = size * count;
    std::string_view line(data, total);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        // A new status line: an interim (100) or redirected reply came before; start over.
        t->response_.headers.Clear();
        t->response_.reasonPhrase.clear();
        t->response_.status = 0;
        // "HTTP/1.1 404 Not Found" gives the version "HTTP/1.1", status 404 and the phrase "Not
        // Found". "HTTP/2 404" has no second space, so the phrase stays empty until Finish fills
        // it in.
        const auto first = line.find(' ');
        t->statusVersion_ = std::string(line.substr(0, first));
        if (first != std::string_view::npos) {
            std::string_view rest = line.substr(first + 1);
            const auto second = rest.find(' ');
            const std::string_view code = rest.substr(0, second);
            long status = 0;
            for (char c : code) {
                if (c < '0' || c > '9') break;
                status = status * 10 + (c - '0');
                // Ends a long run of digits before status can overflow.
                if (status > 9999) break;
            }
            t->response_.status = status;
            if (second != std::string_view::npos)
                t->response_.reasonPhrase = std::string(rest.substr(second + 1));
        }
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
            value.remove_suffix(1);
        // Add and not Set, so repeated fields such as Set-Cookie are all kept.
        t->response_.headers.Add(line.substr(0, colon), value);
    }
    return total;
}

// Counts each piece against the limit, then writes it to the file or appends it to the response. A
// return of 0 shows up in curl as a mere write error, so a flag is set first to keep the real
// reason for Finish.
std::size_t HttpTransfer::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* t = static_cast<HttpTransfer*>(self);
    const std::size_t total = size * count;
    // Compares with the room left, as adding to received_ could overflow. With a limit of 1000 and
    // 900 received, a piece of 100 bytes passes and one of 101 does not. std::min keeps the
    // subtraction from wrapping.
    if (total > t->request_.maxResponseBytes - std::min(t->received_, t->request_.maxResponseBytes)) {
        t->overCap_ = true;
        return 0; // ends the transfer
    }
    t->received_ += total;
    // An error reply to a download stays in memory, where the caller can read it.
    if (t->fd_ >= 0 && t->response_.status < 400) {
        std::size_t written = 0;
        while (written < total) {
            // write may take only part of the data, so the next round goes on from there.
            const ssize_t n = ::write(t->fd_, data + written, total - written);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                t->writeFailed_ = true;
                t->writeError_ = std::strerror(errno);
                return 0;
            }
            written += static_cast<std::size_t>(n);
        }
    } else {
        t->response_.body.insert(t->response_.body.end(), reinterpret_cast<const std::uint8_t*>(data),
                                 reinterpret_cast<const std::uint8_t*>(data) + total);
    }
    return total;
}

// Moves response_ out, so it gives the full answer only once. The order of the tests matters: a
// callback that stops the transfer also makes curl return an error, so with the code tested first
// a full disk would be reported as a connection error.
HttpResponse HttpTransfer::Finish(CURLcode code) {
    HttpResponse response = std::move(response_);
    response_ = {};
    long status = 0;
    if (easy_ != nullptr && curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK &&
        status > 0) {
        response.status = status;
    }
    if (response.status > 0 && response.reasonPhrase.empty())
        response.reasonPhrase = StandardReasonPhrase(response.status);

    if (overCap_ || code == CURLE_FILESIZE_EXCEEDED) {
        response.result = HttpResult::DataProcessingError;
        response.error =
            "Reply larger than the limit of " + std::to_string(request_.maxResponseBytes) + " bytes";
        // What arrived before the limit is only part of the reply, so it is not handed on.
        response.body.clear();
    } else if (writeFailed_) {
        response.result = HttpResult::DataProcessingError;
        response.error = "Cannot write file: " + downloadPath_->string() + ": " + writeError_;
    } else if (insecureHop_) {
        response.result = HttpResult::ConnectionError;
        response.error = HttpResponse::INSECURE_REFUSED;
        Log::Error("HTTP: refused plain http to a host other than loopback on the way to " +
                   SecretMask::UrlForLog(request_.url));
    } else if (code != CURLE_OK) {
        response.result = HttpResult::ConnectionError;
        if (const char* text = TransportErrorText(code)) {
            response.error = text;
        } else {
            response.error = errorBuffer_[0] != '\0' ? std::string(errorBuffer_.data())
                                                     : std::string(curl_easy_strerror(code));
        }
    } else if (response.status >= 400) {
        // curl returns CURLE_OK for a 404 too, as CURLOPT_FAILONERROR is not set, so the status
        // decides here.
        response.result = HttpResult::ProtocolError;
        response.error = (statusVersion_.empty() ? std::string("HTTP/1.1") : statusVersion_) + " " +
                         std::to_string(response.status) + " " + response.reasonPhrase;
    } else {
        response.result = HttpResult::Success;
        response.error.clear();
        // Only a 2xx reply carries the file; a final 3xx (304 Not Modified) leaves it as it is.
        if (downloadPath_ && response.status >= 200 && response.status < 300) {
            std::string error;
            if (!CommitDownload(error)) {
                response.result = HttpResult::DataProcessingError;
                response.error = "Cannot write file: " + downloadPath_->string() + ": " + error;
            }
        }
    }
    // After a successful commit there is nothing left to remove; in the other cases this deletes
    // the temporary file.
    DiscardDownload();
    return response;
}

// Flushes, closes, renames, then flushes the folder. The data is flushed before the rename, or a
// crash could leave the target's name on an incomplete file. On failure the temporary file is left
// for DiscardDownload.
bool HttpTransfer::CommitDownload(std::string& error) {
    if (fd_ < 0) {
        error = "no file";
        return false;
    }
    const bool synced = ::fsync(fd_) == 0;
    // Saved at once, because close may overwrite errno.
    const int syncErrno = errno;
    const bool closed = ::close(fd_) == 0;
    const int closeErrno = errno;
    // Cleared even when close failed, so DiscardDownload cannot close a number that another thread
    // has since been given.
    fd_ = -1;
    if (!synced || !closed) {
        error = std::strerror(!synced ? syncErrno : closeErrno);
        return false;
    }
    if (::rename(tempPath_.c_str(), downloadPath_->c_str()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    // The temporary name no longer exists after the rename, so DiscardDownload must not try to
    // unlink it.
    tempPath_.clear();
    FsyncFolder(downloadPath_->parent_path());
    return true;
}

// May be called again, as by the destructor after Finish: each half clears its own member once it
// has run.
void HttpTransfer::DiscardDownload() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
}

} // namespace engine::detail
