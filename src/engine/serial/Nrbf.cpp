// The [MS-NRBF] record stream that wraps one string: the outer layer of the save files.
#include "engine/serial/Nrbf.h"

#include <cstdint>

namespace engine {

namespace {

constexpr unsigned char kHeaderRecord = 0x00;
constexpr unsigned char kStringRecord = 0x06;
constexpr unsigned char kEndRecord = 0x0B;
// Written both in the header and in the string record; the matching ids are what mark the string
// as the root object.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kHeaderId = -1;
constexpr std::int32_t kMajorVersion = 1;
constexpr std::int32_t kMinorVersion = 0;

// Appends four bytes, lowest first: 1 becomes 01 00 00 00 and -1 becomes FF FF FF FF.
void PutInt32(std::string& out, std::int32_t value) {
    auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

// Reads forward through bytes it does not own. Each read checks the remaining size before it
// moves, so pos_ never passes the end and `size() - pos_` cannot wrap around.
class Cursor {
public:
    explicit Cursor(std::string_view bytes)
        : bytes_(bytes) {}

    bool Byte(unsigned char& out) {
        if (pos_ >= bytes_.size()) return false;
        out = static_cast<unsigned char>(bytes_[pos_++]);
        return true;
    }
    bool Int32(std::int32_t& out) {
        if (bytes_.size() - pos_ < 4) return false;
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= std::uint32_t(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
        pos_ += 4;
        out = static_cast<std::int32_t>(bits);
        return true;
    }
    // The length prefix: at most five groups of 7 bits, and the value must be a non-negative 32-bit int.
    bool Length(std::size_t& out) {
        // Five groups carry up to 35 bits, so the sum needs 64 bits before the range check. The
        // bytes AC 02 give 0x2C + (2 << 7) = 300.
        std::uint64_t value = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            unsigned char b = 0;
            if (!Byte(b)) return false;
            value |= std::uint64_t(b & 0x7F) << shift;
            // A clear top bit marks the last group.
            if ((b & 0x80) == 0) {
                if (value > 0x7FFFFFFF) return false;
                out = static_cast<std::size_t>(value);
                return true;
            }
        }
        // The fifth byte still announced another one.
        return false;
    }
    // Hands out a view into the stream, not a copy. Comparing with the remaining size means a huge
    // `count` cannot overflow an addition.
    bool Bytes(std::size_t count, std::string_view& out) {
        if (bytes_.size() - pos_ < count) return false;
        out = bytes_.substr(pos_, count);
        pos_ += count;
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// Gives the empty result so that each check in ReadString can report and return in one statement;
// `error` may be null.
std::optional<std::string> Refuse(std::string* error, const char* why) {
    if (error) *error = std::string("not a string stream: ") + why;
    return std::nullopt;
}

} // namespace

std::string Nrbf::WriteString(std::string_view utf8) {
    std::string out;
    // 28 is the most the wrapping takes: 17 bytes of header, 5 of record type and id, up to 5 of
    // length prefix and 1 end byte.
    out.reserve(utf8.size() + 28);
    out.push_back(static_cast<char>(kHeaderRecord));
    PutInt32(out, kRootId);
    PutInt32(out, kHeaderId);
    PutInt32(out, kMajorVersion);
    PutInt32(out, kMinorVersion);
    out.push_back(static_cast<char>(kStringRecord));
    PutInt32(out, kRootId);
    auto length = static_cast<std::uint32_t>(utf8.size());
    // Seven bits per byte, lowest group first, with the top bit set while more follow: 300 is
    // written as AC 02. Lengths below 128, zero included, skip the loop and take one byte.
    while (length >= 0x80) {
        out.push_back(static_cast<char>((length & 0x7F) | 0x80));
        length >>= 7;
    }
    out.push_back(static_cast<char>(length));
    out.append(utf8);
    out.push_back(static_cast<char>(kEndRecord));
    return out;
}

std::optional<std::string> Nrbf::ReadString(std::string_view stream, std::string* error) {
    Cursor in(stream);
    unsigned char type = 0;
    std::int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
    if (!in.Byte(type) || type != kHeaderRecord) return Refuse(error, "no stream header");
    if (!in.Int32(rootId) || !in.Int32(headerId) || !in.Int32(major) || !in.Int32(minor))
        return Refuse(error, "truncated stream header");
    // The root id is compared later with the string's own id; the header id may hold any value.
    if (major != kMajorVersion || minor != kMinorVersion) return Refuse(error, "unknown stream version");
    if (!in.Byte(type) || type != kStringRecord) return Refuse(error, "the first record is not a string");
    std::int32_t objectId = 0;
    if (!in.Int32(objectId)) return Refuse(error, "truncated string record");
    if (objectId != rootId) return Refuse(error, "the string is not the root object");
    std::size_t length = 0;
    if (!in.Length(length)) return Refuse(error, "bad string length");
    std::string_view text;
    if (!in.Bytes(length, text)) return Refuse(error, "the string is cut short");
    if (!in.Byte(type) || type != kEndRecord) return Refuse(error, "no end record after the string");
    // Copies the text, so the result does not depend on the stream's storage.
    return std::string(text);
}

} // namespace engine
