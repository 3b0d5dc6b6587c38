// Masks secrets for the log: tokens and keys are never written in the clear.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class SecretMask {
public:
    // "abcd***[32]": the first 4 characters and the length. A secret too short to spare 4 characters
    // shows at most a quarter of itself, so a short key is never printed whole ("***[3]").
    static std::string Mask(std::string_view secret);

    // True for names that hold credentials: "...token...", "...secret...", "...password...",
    // "...authorization...", "...credential...", "...signature...", and names ending in "key".
    static bool IsCredentialName(std::string_view name);

    // A header value as it may be logged: "Bearer abcd***[40]" for Authorization, the masked value
    // for cookies and credential-named headers, the value itself for anything else.
    static std::string HeaderValueForLog(std::string_view name, std::string_view value);

    // A URL with the value of every credential-named query parameter masked.
    static std::string UrlForLog(std::string_view url);

    // A JSON text with the value of every credential-named member masked, at any depth. Text that
    // is not JSON is not shown at all ("<N bytes, not JSON>"): it might hold a secret in any form.
    static std::string JsonForLog(std::string_view json);
};

} // namespace engine
