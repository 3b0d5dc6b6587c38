// A creative file server on loopback for the house ads: files by name under "/files/", each request
// recorded, with a switch that makes every file answer an error.
#pragma once

#include "support/LoopbackServer.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace testsupport {

class FakeCreativeServer {
public:
    static constexpr const char* FILES = "/files/";

    FakeCreativeServer() = default;
    ~FakeCreativeServer() { server_.Stop(); }
    FakeCreativeServer(const FakeCreativeServer&) = delete;
    FakeCreativeServer& operator=(const FakeCreativeServer&) = delete;

    // Serves `bytes` at "/files/<name>"; a later call replaces them.
    void AddFile(const std::string& name, std::string bytes);
    // A file of `size` bytes sent in chunks, so its size is known only as it arrives.
    void AddLargeFile(const std::string& name, std::size_t size);
    // "http://127.0.0.1:<port>/files/<name>"
    std::string Url(std::string_view name) const {
        return server_.Url(std::string(FILES) + std::string(name));
    }

    // Requests for that file so far.
    std::size_t Downloads(std::string_view name) const {
        return server_.RequestsTo(std::string(FILES) + std::string(name)).size();
    }
    std::size_t RequestCount() const { return server_.RequestCount(); }
    LoopbackServer& server() { return server_; }

private:
    LoopbackServer server_;
};

} // namespace testsupport
