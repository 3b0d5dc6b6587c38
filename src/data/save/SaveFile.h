// The three layers of a save file: the record's JSON, the save-text scramble, and the one-string record
// stream.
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
};

} // namespace game
