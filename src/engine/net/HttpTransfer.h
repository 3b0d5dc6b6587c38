// Internal to the HTTP clients (do not include elsewhere): one request turned into a curl transfer.
#pragma once

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

#include <curl/curl.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::detail {

// Makes curl's process-wide set-up happen once, before the first handle.
void EnsureCurlGlobal();

// The checks made before anything is sent: network reachability, a well-formed absolute http(s)
// URL, plain http only to loopback (unless allowed), header fields that cannot split the header.
// Returns the answer to give instead of sending, or none when the request may go.
std::optional<HttpResponse> RefuseBeforeSending(const HttpRequest& request);

class HttpTransfer {
public:
    // With a download path, a success reply's body goes to that file (see Finish); the body of an
    // error reply is kept in memory for the caller.
    explicit HttpTransfer(HttpRequest request,
                          std::optional<std::filesystem::path> downloadPath = std::nullopt);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // Builds the curl handle. False when that failed; `Failure()` is then the answer to give.
    bool Prepare();
    CURL* easy() const { return easy_; }
    const HttpResponse& Failure() const { return response_; }

    // The response for the transfer's curl result. A download is committed here: its temporary
    // file is flushed to disk and renamed over the target, so the target is either the old file
    // or the whole new one. Any failure leaves no temporary file behind.
    HttpResponse Finish(CURLcode code);

private:
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
    static curl_socket_t OnOpenSocket(void* self, curlsocktype purpose, curl_sockaddr* address);
    static int OnConnected(void* self, char* remoteIp, char* localIp, int remotePort, int localPort);
    bool PlainHttpHop() const;
    bool OpenTemporaryFile();
    bool CommitDownload(std::string& error);
    void DiscardDownload();

    HttpRequest request_;
    std::optional<std::filesystem::path> downloadPath_;
    CURL* easy_ = nullptr;
    curl_slist* headerList_ = nullptr;
    curl_mime* mime_ = nullptr;
    std::array<char, CURL_ERROR_SIZE> errorBuffer_{};

    HttpResponse response_;
    std::string statusVersion_; // "HTTP/1.1" of the last status line
    std::size_t received_ = 0;
    bool overCap_ = false;
    bool insecureHop_ = false;
    bool writeFailed_ = false;
    std::string writeError_;

    int fd_ = -1;
    std::filesystem::path tempPath_;
};

} // namespace engine::detail
