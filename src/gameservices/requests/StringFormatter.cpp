// The text reader.
#include "gameservices/requests/StringFormatter.h"

#include "engine/base/TextEncoding.h"

namespace Vorn {

// Returns well-formed bytes unchanged; others go through UTF-16 and back, which replaces the parts
// that cannot be decoded.
std::optional<std::string> StringFormatter::Deserialize(Bytes bytes) {
    std::string text(bytes.begin(), bytes.end());
    if (engine::TextEncoding::IsValidUtf8(text)) return text;
    return engine::TextEncoding::Utf16ToUtf8(engine::TextEncoding::Utf8ToUtf16(text));
}

} // namespace Vorn
