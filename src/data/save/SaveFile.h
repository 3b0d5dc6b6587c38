// The three layers of a save file: the record's JSON, the save-text scramble, and the one-string record
// stream; and the integrity trailer written after the stream.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

class SaveFile {
public:
    // The bytes of a file holding `json` (UTF-8): scrambled per 16-bit character, then wrapped.
    static std::string Encode(std::string_view json);
    // The JSON text of a file's bytes; none (with the reason in `error`) when the bytes are not one wrapped
    // string. Bytes after the end record are ignored.
    static std::optional<std::string> Decode(std::string_view bytes, std::string* error = nullptr);

    // The trailer follows the stream's end record, which readers stop at: a mark and the CRC-32 of every
    // byte before it (little-endian), 8 bytes in all. A file that ends in the mark and a sum that does not
    // match is damaged; one without the mark (written before trailers, or by hand) reads as before.
    static constexpr std::string_view kTrailerMark{"\x7FSUM", 4};
    static constexpr std::size_t kTrailerSize = 8;
    static std::string Seal(std::string stream);
    // The stream of a file: its bytes without the trailer when the sum matches, all of them when there is
    // none; none (with the reason) when the sum does not match.
    static std::optional<std::string_view> Unseal(std::string_view bytes, std::string* error = nullptr);
    // Unseal, then Decode.
    static std::optional<std::string> DecodeSealed(std::string_view bytes, std::string* error = nullptr);
};

} // namespace game
