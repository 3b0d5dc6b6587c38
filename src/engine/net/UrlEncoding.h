// Percent-encoding of URL parts, form encoding, decoding and query parsing. Texts are UTF-8; every byte
// outside the kept set becomes %XX with upper-case hex digits.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class UrlEncoding {
public:
    // A data value (Uri.EscapeDataString): only A-Z a-z 0-9 - _ . ~ are kept.
    static std::string EscapeData(std::string_view text);
    // One path segment: also keeps ! $ & ' ( ) * + , ; = : @, which a segment allows; '/', '?', '#',
    // '%' and space are encoded, so the text can never become a second segment or a query.
    static std::string EscapePathSegment(std::string_view text);
    // Text that goes into a URL as given, its own "&" and "=" included (a referrer that carries its own
    // parameters): only what a URL cannot carry is encoded, that is space and control characters,
    // non-ASCII bytes, " # < > [ \ ] ^ ` { | } and a '%' that starts no %XX escape.
    static std::string EscapeUnsafe(std::string_view text);
    // application/x-www-form-urlencoded: space becomes '+', A-Z a-z 0-9 * - . _ are kept.
    static std::string FormEncode(std::string_view text);
    static std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields);

    // %XX sequences become their bytes (a '%' not followed by two hex digits stays as it is); with
    // PlusIsSpace::Yes a '+' becomes a space, as in forms and queries.
    enum class PlusIsSpace { No, Yes };
    static std::string Decode(std::string_view text, PlusIsSpace plus = PlusIsSpace::No);

    // "a=1&b=x%20y" (a leading '?' allowed) as decoded name/value pairs in order; a part without '='
    // has an empty value; empty parts are skipped.
    static std::vector<std::pair<std::string, std::string>> ParseQuery(std::string_view query);
    // The value of the first parameter of that name; none when absent.
    static std::optional<std::string> QueryValue(std::string_view query, std::string_view name);
};

} // namespace engine
