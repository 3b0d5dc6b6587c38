// Masks secrets for the log.
#include "engine/base/SecretMask.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace engine {

namespace {
// Turns credentials into a short prefix plus a length so that log lines stay recognisable. Header
// values, URLs and JSON texts each have an entry point that finds the sensitive parts and passes
// them to Mask. Query parameters, JSON members and most headers are judged by the same name test,
// so a new credential word added there takes effect in all three. No state is kept between calls,
// and each result is a new string.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return Lower(a) == Lower(b);
}

// Walks the tree depth first and edits it in place. A null stays null, and a scalar outside an
// object member falls through both branches untouched.
void MaskMembers(nlohmann::ordered_json& value) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (SecretMask::IsCredentialName(it.key()) && !it.value().is_structured() &&
                !it.value().is_null()) {
                // A string is taken without its JSON quotes, so they don't count towards the
                // length. Other scalars are masked from their JSON text and become strings: 12345
                // turns into "1***[5]".
                const std::string text =
                    it.value().is_string() ? it.value().get<std::string>() : it.value().dump();
                it.value() = SecretMask::Mask(text);
            } else {
                MaskMembers(it.value());
            }
        }
    } else if (value.is_array()) {
        for (auto& element : value)
            MaskMembers(element);
    }
}
} // namespace

std::string SecretMask::Mask(std::string_view secret) {
    // The quarter rule gives 10 bytes a prefix of 2, and the cap of 4 applies from 16 bytes on.
    // The sizes are bytes, not characters.
    std::size_t shown = std::min<std::size_t>(4, secret.size() / 4);
    // Never cut a UTF-8 sequence: back off to the start of the character.
    while (shown > 0 && shown < secret.size() && (static_cast<unsigned char>(secret[shown]) & 0xC0) == 0x80)
        --shown;
    std::string out(secret.substr(0, shown));
    out += "***[";
    out += std::to_string(secret.size());
    out += ']';
    return out;
}

bool SecretMask::IsCredentialName(std::string_view name) {
    const std::string lower = Lower(name);
    for (const char* part :
         {"token", "secret", "password", "passwd", "authorization", "credential", "signature"}) {
        if (lower.find(part) != std::string::npos) return true;
    }
    // The size test must come first, because size() - 3 would wrap around for shorter names.
    // "apiKey" matches, "keyboard" does not.
    return lower.size() >= 3 && lower.compare(lower.size() - 3, 3, "key") == 0;
}

std::string SecretMask::HeaderValueForLog(std::string_view name, std::string_view value) {
    if (EqualsNoCase(name, "Authorization") || EqualsNoCase(name, "Proxy-Authorization")) {
        const auto space = value.find(' ');
        // The scheme before the first space stays readable and everything after it is masked. A
        // value with no space, or with one at the very start, has no scheme to keep and is masked
        // whole.
        if (space != std::string_view::npos && space > 0) {
            return std::string(value.substr(0, space + 1)) + Mask(value.substr(space + 1));
        }
        return Mask(value);
    }
    if (EqualsNoCase(name, "Cookie") || EqualsNoCase(name, "Set-Cookie") || IsCredentialName(name))
        return Mask(value);
    return std::string(value);
}

std::string SecretMask::UrlForLog(std::string_view url) {
    const auto query = url.find('?');
    if (query == std::string_view::npos) return std::string(url);
    const auto fragment = url.find('#', query);
    // The parameters lie strictly between '?' and '#'. In "a?token=abcdefgh&x=1#f" these are at 1
    // and 20, giving 18 characters, and the result is "a?token=ab***[8]&x=1#f".
    const std::string_view params = url.substr(
        query + 1, fragment == std::string_view::npos ? std::string_view::npos : fragment - query - 1);
    std::string out(url.substr(0, query + 1));
    std::size_t start = 0;
    while (start <= params.size()) {
        auto end = params.find('&', start);
        if (end == std::string_view::npos) end = params.size();
        const std::string_view pair = params.substr(start, end - start);
        // Splitting at the first '=' keeps later ones, such as base64 padding, inside the masked
        // value.
        const auto eq = pair.find('=');
        if (eq != std::string_view::npos && IsCredentialName(pair.substr(0, eq))) {
            out += pair.substr(0, eq + 1);
            out += Mask(pair.substr(eq + 1));
        } else {
            out += pair;
        }
        if (end == params.size()) break;
        out += '&';
        start = end + 1;
    }
    if (fragment != std::string_view::npos) out += url.substr(fragment);
    return out;
}

// GCC 12 warns that the concatenation below may overlap (its -Wrestrict and
// -Wstringop-overflow false positives on "literal" + std::string, GCC bug 105329); silenced for this function
// only.
#if defined(__GNUC__) && !defined(__clang__) // the two warnings are GCC's own
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
std::string SecretMask::JsonForLog(std::string_view json) {
    if (json.empty()) return {};
    // The false argument makes a syntax error yield a discarded value instead of an exception. The
    // ordered type keeps members in the order of the text.
    auto parsed = nlohmann::ordered_json::parse(json, nullptr, false);
    if (parsed.is_discarded()) return "<" + std::to_string(json.size()) + " bytes, not JSON>";
    MaskMembers(parsed);
    // The replace handler writes U+FFFD for ill-formed UTF-8, where the default handler would
    // throw.
    return parsed.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

} // namespace engine
