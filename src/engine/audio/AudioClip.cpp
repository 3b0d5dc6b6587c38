// Reading a clip's length from a WAVE header: the "fmt " chunk's byte rate and the "data" chunk's size.
#include "engine/audio/AudioClip.h"

#include <cstdint>

namespace engine {

namespace {
uint32_t Read32(std::string_view b, std::size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
} // namespace

std::optional<double> AudioClip::WavLength(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return std::nullopt;
    uint32_t byteRate = 0;
    std::size_t at = 12;
    // Chunks are walked by their declared sizes, each checked against what is left, so a truncated or
    // lying header ends the walk instead of reading past the bytes.
    while (bytes.size() - at >= 8) {
        const std::string_view id = bytes.substr(at, 4);
        const uint64_t size = Read32(bytes, at + 4);
        const std::size_t body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || bytes.size() - body < 16) return std::nullopt;
            byteRate = Read32(bytes, body + 8);
        } else if (id == "data") {
            if (byteRate == 0) return std::nullopt;
            // A streamed file may declare more data than it holds; count what is there.
            const uint64_t available = bytes.size() - body;
            return static_cast<double>(size < available ? size : available) / byteRate;
        }
        const uint64_t next = body + size + (size & 1); // chunks are padded to even sizes
        if (next > bytes.size()) return std::nullopt;
        at = static_cast<std::size_t>(next);
    }
    return std::nullopt;
}

} // namespace engine
