// The request record's three transport forms: which headers and body each carries.
#include "gameservices/requests/RequestInfo.h"

#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace {

using Vorn::RequestInfo;

// The same two records are turned into each transport form and compared header by header. The web
// form names a content type even without a body, while the background form does so only with one.
// The multipart form drops the record's raw body, its content type and the package name. An empty
// token means no Authorization header at all.
TEST(RequestInfo, TransportFormsCarryTheirHeaders) {
    testsupport::TempDataFolder folder;
    RequestInfo empty("https://h.example/api/x", "GET");
    RequestInfo body("https://h.example/api/y", "POST");
    body.SetBodyRaw({0x91, 0x01});
    body.SetMessagePackContentType();
    body.SetTimeout(7);

    struct Case {
        const char* name;
        engine::HttpRequest request;
        bool authorization;
        // The null pointer doubles as the expected absence, so the loop compares the value only
        // where a header is due.
        const char* contentType; // nullptr: no header
        bool packageName;
        std::size_t bodySize;
    };
    engine::HttpForm form;
    form.AddField("a", "b");
    const Case cases[] = {
        {"web, no body, no token", empty.ToWebRequest(""), false, "application/json", true, 0},
        {"web, body, token", body.ToWebRequest("tok"), true, "application/x-msgpack", true, 2},
        {"background, no body", empty.ToHttpRequestMessage("tok"), true, nullptr, true, 0},
        {"background, body, no token", body.ToHttpRequestMessage(""), false, "application/x-msgpack", true,
         2},
        {"form, token", body.ToMultiPartRequest(form, "tok"), true, nullptr, false, 0},
        {"form, no token", body.ToMultiPartRequest(form, ""), false, nullptr, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& headers = c.request.headers;
        EXPECT_EQ(headers.Has("Authorization"), c.authorization);
        if (c.authorization) {
            EXPECT_EQ(headers.GetOr("Authorization"), "Bearer tok");
        }
        EXPECT_EQ(headers.Has("Content-Type"), c.contentType != nullptr);
        if (c.contentType) {
            EXPECT_EQ(headers.GetOr("Content-Type"), c.contentType);
        }
        EXPECT_EQ(headers.Has("PackageName"), c.packageName);
        EXPECT_EQ(c.request.body.size(), c.bodySize);
    }
    EXPECT_EQ(body.ToWebRequest("").timeoutSeconds, 7);
    // The multipart form keeps the record's method and carries its fields in `form`, which is why
    // its `body` size is 0 in the table.
    EXPECT_EQ(body.ToMultiPartRequest(form, "").method, "POST");
    EXPECT_TRUE(body.ToMultiPartRequest(form, "").form.has_value());
    EXPECT_EQ(empty.ToWebRequest("").timeoutSeconds, 5) << "a new record's time-out";
}

// Follows one record through its states: no body gives an empty string, and a body under the
// default content type is returned as text. Any other content type hides the body again, even JSON
// with a charset added, because the type is compared as a whole.
TEST(RequestInfo, TheDataStringIsOnlyANonEmptyJsonBody) {
    RequestInfo request("https://h.example/", "POST");
    EXPECT_EQ(request.GetDataString(), "");
    request.SetBodyRaw({'{', '}'});
    EXPECT_EQ(request.GetDataString(), "{}");
    request.SetContentType("application/json; charset=utf-8");
    EXPECT_EQ(request.GetDataString(), "") << "exactly application/json";
    request.SetMessagePackContentType();
    EXPECT_EQ(request.GetDataString(), "");
}

} // namespace
