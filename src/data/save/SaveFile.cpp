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

namespace {

void AppendLittleEndian(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

uint64_t ReadLittleEndian(std::string_view bytes, int count) {
    uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return value;
}

} // namespace

std::string SaveFile::Seal(std::string stream, uint64_t generation) {
    if (generation != 0) {
        stream.append(kGenerationMark);
        AppendLittleEndian(stream, generation, 8);
    }
    const uint32_t sum = engine::Crypto::Crc32(stream);
    stream.append(kTrailerMark);
    AppendLittleEndian(stream, sum, 4);
    return stream;
}

std::optional<std::string_view> SaveFile::Unseal(std::string_view bytes, std::string* error,
                                                 uint64_t* generation) {
    if (generation) *generation = 0;
    if (bytes.size() < kTrailerSize ||
        bytes.substr(bytes.size() - kTrailerSize, kTrailerMark.size()) != kTrailerMark)
        return bytes;
    std::string_view stream = bytes.substr(0, bytes.size() - kTrailerSize);
    const auto stored = static_cast<uint32_t>(ReadLittleEndian(bytes.substr(bytes.size() - 4), 4));
    if (engine::Crypto::Crc32(stream) != stored) {
        if (error) *error = "its integrity trailer does not match its bytes (the file is damaged)";
        return std::nullopt;
    }
    // A stream of an older file ends in its text and the end record (0x0B): the mark would need a DEL
    // character 11 bytes before its end, which the scrambled text never holds.
    if (stream.size() >= kGenerationSize &&
        stream.substr(stream.size() - kGenerationSize, kGenerationMark.size()) == kGenerationMark) {
        if (generation) *generation = ReadLittleEndian(stream.substr(stream.size() - 8), 8);
        stream.remove_suffix(kGenerationSize);
    }
    return stream;
}

std::optional<std::string> SaveFile::DecodeSealed(std::string_view bytes, std::string* error,
                                                  uint64_t* generation) {
    const auto stream = Unseal(bytes, error, generation);
    if (!stream) return std::nullopt;
    return Decode(*stream, error);
}

} // namespace game
