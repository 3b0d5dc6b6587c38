// Percent-encoding of URL parts, form encoding, decoding and query parsing.
#include "engine/net/UrlEncoding.h"

namespace engine {

namespace {

// Turns text into URL-ready form and back, one byte at a time and without any state. Three of the
// encoders share one loop and differ in the bytes they keep and in how they write a space; the one
// for text that may already hold escapes has its own loop, since it must look ahead. Query parsing
// splits first and decodes each piece afterwards.
constexpr char kHex[] = "0123456789ABCDEF";

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

// `keep` is asked first, so a space turns into '+' only when the kept set leaves it out. The
// reserve of one and a half times the input is just a guess; the string still grows when more
// bytes need escaping.
template <class Keep> std::string Escape(std::string_view text, Keep keep, bool spaceAsPlus) {
    std::string out;
    out.reserve(text.size() * 3 / 2);
    for (char ch : text) {
        // Where char is signed, a byte from 0x80 up would be negative, and the shift below would
        // index before the start of kHex.
        auto c = static_cast<unsigned char>(ch);
        if (keep(c)) {
            out.push_back(ch);
        } else if (spaceAsPlus && c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            // High half first: byte 0xE9 gives index 14, 'E', then index 9, '9', so "%E9".
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    return out;
}

// Takes both letter cases; -1 marks a character that is no hex digit, which callers test before
// using the value.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

std::string UrlEncoding::EscapeData(std::string_view text) {
    return Escape(text, IsUnreserved, false);
}

std::string UrlEncoding::EscapePathSegment(std::string_view text) {
    constexpr std::string_view kAlsoKept = "!$&'()*+,;=:@";
    return Escape(
        text,
        [&](unsigned char c) {
            return IsUnreserved(c) || kAlsoKept.find(static_cast<char>(c)) != std::string_view::npos;
        },
        false);
}

std::string UrlEncoding::EscapeUnsafe(std::string_view text) {
    constexpr std::string_view kNeverInAUrl = "\"#<>[\\]^`{|}";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // An escape already in the text stays one: encoding its '%' would change what the text says.
        const bool startsEscape =
            c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0;
        // "%20" passes through untouched, while "%zz" becomes "%25zz" because its '%' starts no
        // escape.
        const bool unsafe = c <= 0x20 || c >= 0x7F || kNeverInAUrl.find(text[i]) != std::string_view::npos ||
                            (c == '%' && !startsEscape);
        if (!unsafe) {
            out.push_back(text[i]);
            continue;
        }
        out.push_back('%');
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 0xF]);
    }
    return out;
}

std::string UrlEncoding::FormEncode(std::string_view text) {
    return Escape(
        text,
        [](unsigned char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
                   c == '-' || c == '.' || c == '_';
        },
        true);
}

std::string UrlEncoding::FormEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Testing the output works even for an empty first pair, since that already wrote '=': an
        // empty pair followed by a=1 gives "=&a=1".
        if (!out.empty()) out.push_back('&');
        out += FormEncode(name);
        out.push_back('=');
        out += FormEncode(value);
    }
    return out;
}

std::string UrlEncoding::Decode(std::string_view text, PlusIsSpace plus) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            // Skips the two digits, so a decoded byte is never read again as the start of an
            // escape: "%2541" gives "%41", not "A".
            i += 2;
        } else if (c == '+' && plus == PlusIsSpace::Yes) {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> UrlEncoding::ParseQuery(std::string_view query) {
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    while (!query.empty()) {
        // Splitting comes before decoding, so an escaped "%26" inside a value does not end the
        // parameter.
        std::size_t amp = query.find('&');
        std::string_view part = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (part.empty()) continue;
        // Only the first '=' separates: "a=b=c" gives the name "a" and the value "b=c".
        std::size_t eq = part.find('=');
        std::string_view name = part.substr(0, eq);
        std::string_view value = eq == std::string_view::npos ? std::string_view() : part.substr(eq + 1);
        pairs.emplace_back(Decode(name, PlusIsSpace::Yes), Decode(value, PlusIsSpace::Yes));
    }
    return pairs;
}

std::optional<std::string> UrlEncoding::QueryValue(std::string_view query, std::string_view name) {
    // Names are compared after decoding, so `name` is given in plain form. The pairs are a
    // temporary of this call, which is why the value can be moved out.
    for (auto& [key, value] : ParseQuery(query))
        if (key == name) return std::move(value);
    return std::nullopt;
}

} // namespace engine
