// Cryptographic helpers through OpenSSL and libuuid: random bytes, SHA-256, GUID text, base64; and the
// CRC-32 checksum of save files.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Crypto {
public:
    // From the system's cryptographic source.
    static std::vector<std::uint8_t> RandomBytes(std::size_t count);
    // Lowercase hexadecimal, two digits per byte, of the SHA-256 digest of the bytes.
    static std::string Sha256Hex(std::string_view bytes);
    // A random (version 4) GUID in .NET's default form: "0f8fad5b-d9cb-469f-a165-70867728950e".
    static std::string NewGuid();
    static std::string Base64Encode(std::span<const std::uint8_t> bytes);
    static std::string Base64Encode(std::string_view bytes);
    // Standard alphabet with padding; none for any other text.
    static std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);
    static std::string HexLower(std::span<const std::uint8_t> bytes);
    // The CRC-32 of zlib and PNG (reflected polynomial 0xEDB88320): every flipped bit and every burst of up
    // to 32 changes it. For catching damage, not tampering.
    static std::uint32_t Crc32(std::string_view bytes);
};

} // namespace engine
