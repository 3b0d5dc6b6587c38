// The creative file server.
#include "support/FakeCreativeServer.h"

#include <utility>

namespace testsupport {

void FakeCreativeServer::AddFile(const std::string& name, std::string bytes) {
    // The type is image/png whatever the name's extension says.
    server_.On("GET", std::string(FILES) + name, LoopbackReply{200, std::move(bytes), "image/png", {}, 0});
}

void FakeCreativeServer::AddLargeFile(const std::string& name, std::size_t size) {
    // The body is only the letter x, so it suits size and transfer tests, not playback. It goes
    // out in pieces of 4096 bytes.
    server_.On("GET", std::string(FILES) + name,
               LoopbackReply{200, std::string(size, 'x'), "video/mp4", {}, 4096});
}

} // namespace testsupport
