// The house ads' campaign server.
#include "support/FakeCampaignServer.h"

#include "engine/base/Crypto.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

namespace testsupport {

FakeCampaignServer::FakeCampaignServer() {
    SetCampaigns(R"({"code":0,"result":[]})");
    // The server keeps every report it gets, and Reports() later reads their bodies from that
    // record.
    server_.On("POST", REPORTS, LoopbackReply::Json(R"({"code":0})"));
}

// Registers the route again, so the new reply takes the place of the empty list set by the
// constructor.
void FakeCampaignServer::SetCampaigns(std::string replyText, int status) {
    server_.On("GET", CAMPAIGNS, LoopbackReply::Json(std::move(replyText), status));
}

void FakeCampaignServer::AddFile(const std::string& name, std::string bytes) {
    server_.On("GET", std::string(FILES) + name,
               LoopbackReply{200, std::move(bytes), "application/octet-stream", {}, 0});
}

std::string FakeCampaignServer::PngBytes() {
    // The signature and an IHDR chunk of a 2 x 2 picture.
    return std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x02\0\0\0\x02\x08\x06\0\0\0", 29);
}

std::string FakeCampaignServer::Mp4Bytes() {
    // The literal is split because the f of "ftyp" is a hex digit and would be read as part of the
    // \x18 escape. 0x18 is the box's own size: 4 + 8 + 4 + 8 = 24 bytes.
    return std::string("\0\0\0\x18"
                       "ftypmp42\0\0\0\0mp42isom",
                       24);
}

namespace {

void BigEndian32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// The length counts the data alone, while the checksum covers type and data. An empty IEND chunk
// therefore has length 0 and the checksum of its four type letters. `type` must have at least four
// characters.
void Chunk(std::string& png, const char* type, const std::string& data) {
    BigEndian32(png, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    png += typed;
    BigEndian32(png, engine::Crypto::Crc32(typed));
}

// A zlib stream of stored blocks: no compression, so no library is needed to make it.
std::string Stored(const std::string& raw) {
    std::string out = "\x78\x01";
    std::size_t at = 0;
    // The body runs at least once, so empty input still gives one final block, without which the
    // stream would not be valid.
    do {
        // A stored block has a 16-bit length, so 70000 bytes become blocks of 65535 and 4465.
        const std::size_t length = std::min<std::size_t>(raw.size() - at, 65535);
        const bool last = at + length == raw.size();
        out.push_back(last ? '\x01' : '\x00');
        // The length goes low byte first, followed by its complement: 43290 is 0xA91A, written 1A
        // A9 E5 56.
        out.push_back(static_cast<char>(length & 0xFF));
        out.push_back(static_cast<char>(length >> 8));
        out.push_back(static_cast<char>(~length & 0xFF));
        out.push_back(static_cast<char>((~length >> 8) & 0xFF));
        out.append(raw, at, length);
        at += length;
    } while (at < raw.size());
    // The Adler-32 checksum of the raw bytes, not of the blocks. It starts at 1, and the stream
    // ends with it high byte first, unlike the block lengths.
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    BigEndian32(out, (b << 16) | a);
    return out;
}

} // namespace

// Both sizes must be positive: they are written as unsigned numbers, and PNG allows no zero width
// or height.
std::string FakeCampaignServer::SolidPng(int width, int height, std::uint8_t red, std::uint8_t green,
                                         std::uint8_t blue) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    BigEndian32(header, static_cast<std::uint32_t>(width));
    BigEndian32(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x02\0\0\0", 5); // 8-bit RGB, no interlace
    Chunk(png, "IHDR", header);
    // Each row is one filter byte and three bytes per pixel, so 160 x 90 gives 90 * 481 = 43290
    // bytes.
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0'); // no filter
        for (int x = 0; x < width; ++x) {
            raw.push_back(static_cast<char>(red));
            raw.push_back(static_cast<char>(green));
            raw.push_back(static_cast<char>(blue));
        }
    }
    Chunk(png, "IDAT", Stored(raw));
    Chunk(png, "IEND", "");
    return png;
}

// The names must match those in SampleReply(), whose URLs are built from them.
std::vector<std::pair<std::string, std::string>> FakeCampaignServer::SampleFiles() {
    return {{"house-1-landscape.png", SolidPng(160, 90, 40, 120, 200)},
            {"house-1-video.mp4", Mp4Bytes()},
            {"house-1-icon.png", SolidPng(32, 32, 240, 180, 40)}};
}

std::string FakeCampaignServer::SampleReply() const {
    const auto element = [this](const char* type, const char* name) {
        return nlohmann::json{{"type", type}, {"url", FileUrl(name)}, {"name", name}};
    };
    // The extra pair of braces around the campaign makes "result" an array with one object in it.
    const nlohmann::json reply = {{"code", 0},
                                  {"result",
                                   {{{"id", "house-1"},
                                     {"pknId", "com.example.other"},
                                     {"targetUrl", "https://store.example/other"},
                                     {"arrImages",
                                      {element("5", "house-1-landscape.png"),
                                       element("7", "house-1-video.mp4"), element("1", "house-1-icon.png")}},
                                     {"time", 1}}}}};
    return reply.dump();
}

void FakeCampaignServer::ServeSampleCampaign() {
    // The files are in place before the list names them, so a client that reads the list can fetch
    // them at once.
    for (auto& [name, bytes] : SampleFiles())
        AddFile(name, std::move(bytes));
    SetCampaigns(SampleReply());
}

std::string FakeCampaignServer::HostsJson() const {
    return "{\"houseAds\": \"" + server_.BaseUrl() + "\"}";
}

std::size_t FakeCampaignServer::FileDownloads() const {
    std::size_t count = 0;
    for (const RecordedRequest& request : server_.Requests()) {
        // Searching at position 0 only makes this a prefix test. Repeated requests for one file
        // each count.
        if (request.path.rfind(FILES, 0) == 0) ++count;
    }
    return count;
}

std::vector<std::string> FakeCampaignServer::Reports() const {
    std::vector<std::string> bodies;
    for (const RecordedRequest& request : server_.RequestsTo(REPORTS))
        bodies.push_back(request.body);
    return bodies;
}

} // namespace testsupport
