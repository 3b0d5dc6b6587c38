// UTF-8 and UTF-16 conversion. Texts may hold zero characters (a scrambled save does), so sizes are always
// explicit and nothing here treats text as a C string.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class TextEncoding {
public:
    // Each ill-formed sequence (stray continuation byte, overlong form, encoded surrogate, value beyond
    // U+10FFFF, cut-off sequence) becomes one U+FFFD per maximal bad part, as .NET's decoder does.
    static std::u16string Utf8ToUtf16(std::string_view utf8);
    // A surrogate without its partner becomes U+FFFD.
    static std::string Utf16ToUtf8(std::u16string_view utf16);
    static bool IsValidUtf8(std::string_view utf8);
};

} // namespace engine
