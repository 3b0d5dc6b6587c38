// The three layers of a save file: the record's JSON, the save-text scramble, and the one-string record
// stream; and the integrity trailer written after the stream.
#pragma once

#include <cstddef>
#include <cstdint>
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
    // Before the sum, a file may carry the save generation it belongs to: a mark and the number (64 bits,
    // little-endian), 12 bytes, covered by the sum. The record and the islands of one save carry the same
    // one, so a load sees an island that is ahead of its record. Readers that know only the sum see it as
    // more bytes after the end record and read the file as before; a file without it has generation 0.
    static constexpr std::string_view kGenerationMark{"\x7FGEN", 4};
    static constexpr std::size_t kGenerationSize = 12;
    // `generation` 0 writes none.
    static std::string Seal(std::string stream, uint64_t generation = 0);
    // The stream of a file: its bytes without the trailer when the sum matches, all of them when there is
    // none; none (with the reason) when the sum does not match. `generation` (when given) is set to the
    // file's save generation, 0 when it carries none.
    static std::optional<std::string_view> Unseal(std::string_view bytes, std::string* error = nullptr,
                                                  uint64_t* generation = nullptr);
    // Unseal, then Decode.
    static std::optional<std::string> DecodeSealed(std::string_view bytes, std::string* error = nullptr,
                                                   uint64_t* generation = nullptr);
};

} // namespace game
