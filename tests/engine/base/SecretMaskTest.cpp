// Secrets as they may appear in the log.
#include "engine/base/SecretMask.h"
#include "engine/net/HttpRequest.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(SecretMask, ShowsTheFirstFourCharactersAndTheLengthButNeverAShortSecretWhole) {
    struct Case {
        std::string secret;
        std::string masked;
    };
    // The visible prefix grows with the length: 3 bytes show nothing, 8 show two characters, 16
    // show four. The bracketed number counts bytes, so 'a' plus eight two-byte letters gives 17. A
    // cut after four bytes would split the second of those letters, so it falls back to three.
    const std::vector<Case> cases = {
        {"eyJhbGciOiJIUzI1NiJ9.payload.signature", "eyJh***[38]"},
        {"0123456789abcdef", "0123***[16]"},
        {"12345678", "12***[8]"},
        {"abc", "***[3]"},
        {"", "***[0]"},
        {"a\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
         "a\xc3\xa9***[17]"}, // never half a character
    };
    for (const auto& c : cases)
        EXPECT_EQ(SecretMask::Mask(c.secret), c.masked) << c.secret;
}

TEST(SecretMask, CredentialNames) {
    // The names mix camel case, underscores and hyphens, and all of these spellings have to be
    // recognised.
    for (const char* name : {"accessToken", "clientToken", "appKey", "sdkKey", "appTokenKey", "password",
                             "Authorization", "client_secret", "X-Api-Key"}) {
        EXPECT_TRUE(SecretMask::IsCredentialName(name)) << name;
    }
    // The word key at the front, as in keyData, does not make a credential, while appKey above is
    // one.
    for (const char* name : {"userId", "deviceId", "keyData", "version", "Content-Type", "appId"}) {
        EXPECT_FALSE(SecretMask::IsCredentialName(name)) << name;
    }
}

TEST(SecretMask, HeadersUrlsAndJsonBodiesKeepOnlyMaskedCredentials) {
    const std::string token = "tok_9f8e7d6c5b4a3210";
    // The scheme word stays readable and just the 20-byte token after it is masked. The header
    // name is in lower case here and capitalised below; both must match.
    EXPECT_EQ(SecretMask::HeaderValueForLog("authorization", "Bearer " + token), "Bearer tok_***[20]");
    EXPECT_EQ(SecretMask::HeaderValueForLog("Content-Type", "application/json"), "application/json");

    HttpRequest request = HttpRequest::Post("https://sso.example/api/auth/sdk/login?appId=7&token=" + token,
                                            ToBytes("{}"), "application/json");
    request.headers.Set("Authorization", "Bearer " + token);
    const std::string line = request.ToLogString();
    // Searching the whole line for the raw token covers both places it was put, the query and the
    // header.
    EXPECT_EQ(line.find(token), std::string::npos) << line;
    EXPECT_NE(line.find("appId=7&token=tok_***[20]"), std::string::npos) << line;
    EXPECT_NE(line.find("Authorization: Bearer tok_***[20]"), std::string::npos) << line;

    const std::string body =
        R"({"appId":"a1","adjust":{"appTokenKey":"k_0123456789abcdef","environment":"sandbox"},)"
        R"("max":[{"sdkKey":"m_0123456789abcdefgh"}],"accessToken":null,"count":3})";
    // Masking reaches into nested objects and arrays. A null credential stays null, and the key
    // order and other values are unchanged, so the log still shows the shape of the body.
    EXPECT_EQ(SecretMask::JsonForLog(body),
              R"({"appId":"a1","adjust":{"appTokenKey":"k_01***[18]","environment":"sandbox"},)"
              R"("max":[{"sdkKey":"m_01***[20]"}],"accessToken":null,"count":3})");
    // Text that does not parse has no key names to go by, so its size alone is logged: 6 bytes for
    // "token=" plus 16.
    EXPECT_EQ(SecretMask::JsonForLog("token=abcdef0123456789"), "<22 bytes, not JSON>");
    EXPECT_EQ(SecretMask::JsonForLog(""), "");
}

} // namespace
