// The text encodings: UTF-8 and UTF-16 both ways (ill-formed input replaced, well-formed input unchanged),
// the save-text scramble, and the URL encodings and their decoding.
#include "FuzzSupport.h"

#include "core/utils/Utils.h"
#include "engine/base/TextEncoding.h"
#include "engine/net/UrlEncoding.h"

#include <string>

// Takes one input first as UTF-8 text and then as raw 16-bit units, and requires that conversions
// which lose nothing return what they were given. Ill-formed input may change on its first
// conversion, so there the output is held to the rules, not the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::QuietLog();
    using engine::TextEncoding;
    using engine::UrlEncoding;
    const std::string_view text = fuzzing::Text(data, size);

    const std::u16string units = TextEncoding::Utf8ToUtf16(text);
    const std::string utf8 = TextEncoding::Utf16ToUtf8(units);
    fuzzing::Require(TextEncoding::IsValidUtf8(utf8), "UTF-16 written as UTF-8 is not UTF-8");
    if (TextEncoding::IsValidUtf8(text))
        fuzzing::Require(utf8 == text, "well-formed UTF-8 changes through UTF-16");
    // The comparison is with the first output, not with the text: replacements made in the first
    // pass must survive a second one unchanged.
    fuzzing::Require(TextEncoding::Utf16ToUtf8(TextEncoding::Utf8ToUtf16(utf8)) == utf8,
                     "the encodings do not settle after one round");

    // The bytes as UTF-16 units, lone surrogates and all.
    std::u16string raw(size / 2, u'\0');
    // Two bytes make one unit, low byte first: 41 00 becomes 0x0041. An odd last byte is dropped,
    // so 5 bytes give 2 units and the highest index read is 3.
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    const std::string fromRaw = TextEncoding::Utf16ToUtf8(raw);
    fuzzing::Require(TextEncoding::IsValidUtf8(fromRaw), "any UTF-16 written as UTF-8 is not UTF-8");
    fuzzing::Require(game::Utils::XOROperator(game::Utils::XOROperator(raw)) == raw,
                     "the scramble is not its own inverse");

    fuzzing::Require(UrlEncoding::Decode(UrlEncoding::EscapeData(text)) == text,
                     "a data value does not decode back");
    fuzzing::Require(UrlEncoding::Decode(UrlEncoding::EscapePathSegment(text)) == text,
                     "a path segment does not decode back");
    fuzzing::Require(UrlEncoding::Decode(UrlEncoding::FormEncode(text), UrlEncoding::PlusIsSpace::Yes) ==
                         text,
                     "a form value does not decode back");
    // The text may already hold escapes, so both sides are decoded before they are compared.
    fuzzing::Require(UrlEncoding::Decode(UrlEncoding::EscapeUnsafe(text)) == UrlEncoding::Decode(text),
                     "text given as is decodes to something else once made safe");
    (void)UrlEncoding::ParseQuery(text);
    return 0;
}
