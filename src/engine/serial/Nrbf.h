// The [MS-NRBF] record stream that wraps one string: the outer layer of the save files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Nrbf {
public:
    // Header record, one string record (object id 1, 7-bit length prefix, the UTF-8 bytes as given) and
    // the end record. The text may hold any bytes, zero bytes included.
    static std::string WriteString(std::string_view utf8);

    // The string of a stream written as above. Bytes after the end record are ignored; any other shape
    // (wrong header, a record other than one string, a truncated or oversized length) gives none and
    // the reason in `error`.
    static std::optional<std::string> ReadString(std::string_view stream, std::string* error = nullptr);
};

} // namespace engine
