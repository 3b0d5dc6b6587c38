// The three layers of a save file.
#include "data/save/SaveFile.h"

#include "core/utils/Utils.h"
#include "engine/base/Crypto.h"
#include "engine/base/TextEncoding.h"
#include "engine/serial/Nrbf.h"

#include <cstdint>

namespace game {

namespace {

// The scramble works on 16-bit characters, so the text crosses UTF-16 both ways.
std::string Scramble(std::string_view utf8) {
    return engine::TextEncoding::Utf16ToUtf8(Utils::XOROperator(engine::TextEncoding::Utf8ToUtf16(utf8)));
}

} // namespace

std::string SaveFile::Encode(std::string_view json) {
    return engine::Nrbf::WriteString(Scramble(json));
}

std::optional<std::string> SaveFile::Decode(std::string_view bytes, std::string* error) {
    auto scrambled = engine::Nrbf::ReadString(bytes, error);
    if (!scrambled) return std::nullopt;
    return Scramble(*scrambled);
}

std::string SaveFile::Seal(std::string stream) {
    const uint32_t sum = engine::Crypto::Crc32(stream);
    stream.append(kTrailerMark);
    for (int i = 0; i < 4; ++i)
        stream.push_back(static_cast<char>((sum >> (8 * i)) & 0xFFu));
    return stream;
}

std::optional<std::string_view> SaveFile::Unseal(std::string_view bytes, std::string* error) {
    if (bytes.size() < kTrailerSize ||
        bytes.substr(bytes.size() - kTrailerSize, kTrailerMark.size()) != kTrailerMark)
        return bytes;
    const std::string_view stream = bytes.substr(0, bytes.size() - kTrailerSize);
    uint32_t stored = 0;
    for (int i = 0; i < 4; ++i)
        stored |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[bytes.size() - 4 + i])) << (8 * i);
    if (engine::Crypto::Crc32(stream) != stored) {
        if (error) *error = "its integrity trailer does not match its bytes (the file is damaged)";
        return std::nullopt;
    }
    return stream;
}

std::optional<std::string> SaveFile::DecodeSealed(std::string_view bytes, std::string* error) {
    const auto stream = Unseal(bytes, error);
    if (!stream) return std::nullopt;
    return Decode(*stream, error);
}

} // namespace game
