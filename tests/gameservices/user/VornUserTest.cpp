// User profile calls over loopback: parked writes, the body rules, reads, invites, referrer and deep link.
#include "ClientFixture.h"

#include "gameservices/user/UserProperties.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace vorntest {
namespace {

using namespace Vorn;
using testsupport::LoopbackReply;

// Checks profile calls by what the loopback back end received and by what the callbacks were
// given. A test makes the client, logs in where the call needs it, issues calls and steps frames
// until the write or reply shows up. Bodies and queries are compared as literal text, so key order
// and encoding count as much as the values. Failures collect in one list on the fixture, which
// tests index in order of arrival.
class VornUserTest : public ClientFixture {
protected:
    std::vector<nlohmann::ordered_json> Writes() const {
        std::vector<nlohmann::ordered_json> out;
        for (const auto& body : services.PropertyWrites())
            out.push_back(nlohmann::ordered_json::parse(body));
        return out;
    }
    // Steps a few frames and waits for the requests they started.
    void Settle() {
        // The condition is never true, so this steps for the full 300 ms and ignores the false
        // result. Tests call it before checking that nothing more was sent; without the wait a
        // late extra request would go unseen.
        StepUntil([] { return false; }, 300ms);
    }

    std::vector<std::pair<std::int64_t, std::string>> errors;
    // Calls in one test share this callback, so a test waits for each error before it starts the
    // next call; the index then tells which call failed.
    VornUser::ErrorCallback onError = [this](std::int64_t status, const std::string& text) {
        errors.emplace_back(status, text);
    };
};

TEST_F(VornUserTest, APropertySetBeforeLoginIsParkedAndALaterOneReplacesIt) {
    VornCore* client = Client();
    VornUser::SetUserProperties(std::vector<Property>{{PropertyPreset::name, "Ana"}});
    // Both overloads park in the same place, and the later call replaces the earlier map instead
    // of merging with it. The name "Ana" is therefore never sent, and the only write after login
    // is the lang one.
    VornUser::SetUserProperties(PropertyMap{{"lang", "vi"}});
    EXPECT_TRUE(VornUser::HasParked());
    Frames(5);
    EXPECT_TRUE(services.PropertyWrites().empty());

    ASSERT_TRUE(LogIn(client));
    ASSERT_TRUE(StepUntil([&] { return !services.PropertyWrites().empty(); }));
    // The first write has arrived; waiting on gives a second one, such as the replaced name, time
    // to appear before the whole list is compared.
    Settle();
    EXPECT_EQ(services.PropertyWrites(), std::vector<std::string>{R"({"lang":"vi"})"});
    EXPECT_FALSE(VornUser::HasParked());

    // After a logout (or offline) a new map parks again and goes once the client can send.
    engine::Network::SetReachable(false);
    VornUser::SetUserProperties(std::vector<Property>{{PropertyPreset::avatar, "3"}});
    Frames(3);
    engine::Network::SetReachable(true);
    // The count is 2 because the lang write from the first half is still in the list. The avatar
    // write goes out by itself once the network is back, with no further call from the test.
    ASSERT_TRUE(StepUntil([&] { return services.PropertyWrites().size() == 2; }));
    EXPECT_EQ(services.PropertyWrites()[1], R"({"avatar":"3"})");
}

TEST_F(VornUserTest, ParkedCustomDataGoesToItsOwnAddress) {
    VornCore* client = Client();
    VornUser::SetCustomData(PropertyMap{{"coins", std::int64_t{5}}});
    ASSERT_TRUE(LogIn(client));
    ASSERT_TRUE(StepUntil([&] { return !services.CustomDataWrites().empty(); }));
    Settle();
    EXPECT_EQ(services.CustomDataWrites(), std::vector<std::string>{R"({"coins":5})"});
    // Parked custom data must not be flushed through the property address, so that list stays
    // empty even after the extra wait.
    EXPECT_TRUE(services.PropertyWrites().empty());
}

TEST_F(VornUserTest, TheBodyDropsEmptyKeysAndBarsInNamesAndAvatars) {
    VornCore* client = Client();
    client->logRuntime = true;
    ASSERT_TRUE(LogIn(client));
    // One entry for each rule. A bar drops the whole name or avatar entry, with an error line
    // each, but lang may hold one. The empty key is dropped with its own error line. The remaining
    // five keep their order and their JSON types: 3 stays a whole number, 2.5 a fraction, true a
    // boolean, and the null email is written as null, not left out.
    VornUser::SetUserProperties(PropertyMap{{"name", "Ana|Admin"},
                                            {"", "x"},
                                            {"avatar", "a|b"},
                                            {"lang", "en|fr"},
                                            {"userType", std::int64_t{3}},
                                            {"score", 2.5},
                                            {"receiveData", true},
                                            {"email", nullptr}});
    ASSERT_TRUE(StepUntil([&] { return !services.PropertyWrites().empty(); }));
    EXPECT_EQ(services.PropertyWrites()[0],
              R"({"lang":"en|fr","userType":3,"score":2.5,"receiveData":true,"email":null})");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Invalid character in Ana|Admin"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Invalid character in a|b"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Property name is null or empty!!"), 1);

    // Custom data checks only the keys.
    VornUser::SetCustomData(PropertyMap{{"name", "a|b"}, {"", "x"}});
    ASSERT_TRUE(StepUntil([&] { return !services.CustomDataWrites().empty(); }));
    EXPECT_EQ(services.CustomDataWrites()[0], R"({"name":"a|b"})");
}

TEST_F(VornUserTest, ARepeatedPresetKeepsItsLastValue) {
    VornCore* client = Client();
    ASSERT_TRUE(LogIn(client));
    // The repeated lang overwrites the value but keeps its first position, so en, A, vi becomes
    // lang vi followed by scene A. A body with lang twice, or with lang moved to the end, would
    // fail the literal comparison.
    VornUser::SetUserProperties(std::vector<Property>{
        {PropertyPreset::lang, "en"}, {PropertyPreset::scene, "A"}, {PropertyPreset::lang, "vi"}});
    ASSERT_TRUE(StepUntil([&] { return !services.PropertyWrites().empty(); }));
    EXPECT_EQ(services.PropertyWrites()[0], R"({"lang":"vi","scene":"A"})");
}

TEST_F(VornUserTest, ReadsEncodeTheirQueryValues) {
    VornCore* client = Client();
    ASSERT_TRUE(LogIn(client));
    services.SetCustomDataReply(LoopbackReply::Text(R"({"a b":1})"));
    std::vector<std::string> texts;
    VornUser::GetProperties(
        std::vector<PropertyPreset>{PropertyPreset::name, PropertyPreset::fcmToken},
        [&](const std::string& text) { texts.push_back(text); }, onError);
    // Each key holds a character with a meaning in the query: a space, the & and = that separate
    // parameters, and the comma that separates keys.
    VornUser::GetCustomData(
        {"a b", "c&d=e", "f,g"}, [&](const std::string& text) { texts.push_back(text); }, onError);
    ASSERT_TRUE(StepUntil([&] { return texts.size() == 2; }));
    const auto properties = backend.RequestsTo("/services/api/user/properties");
    ASSERT_EQ(properties.size(), 1u);
    EXPECT_EQ(properties[0].query, "fields=name,fcmToken");
    const auto custom = backend.RequestsTo("/services/api/user/get/custom/data");
    ASSERT_EQ(custom.size(), 1u);
    // Commas between keys stay raw while the one inside "f,g" becomes %2C, so the raw query still
    // shows three keys.
    EXPECT_EQ(custom[0].query, "keys=a%20b,c%26d%3De,f%2Cg");
    // Once decoded, the two kinds of comma look the same: the value now reads like four keys. Only
    // the raw query above tells them apart.
    EXPECT_EQ(custom[0].Param("keys"), "a b,c&d=e,f,g");
    EXPECT_TRUE(errors.empty());
}

TEST_F(VornUserTest, TheRecordReadReportsEmptyAndUnreadableReplies) {
    VornCore* client = Client();
    ASSERT_TRUE(LogIn(client));
    std::optional<UserProperties> read;
    auto onSuccess = [&](const UserProperties& p) { read = p; };

    services.SetPropertiesReply(LoopbackReply::Json(
        R"({"id":"u1","name":"Ana","lang":"vi","data":{"k":[1,2]},"iapRevenue":9.99,"iapCount":2,"maxIAP":4.99})"));
    VornUser::GetProperties(onSuccess, onError);
    ASSERT_TRUE(StepUntil([&] { return read.has_value(); }));
    EXPECT_EQ(read->id, "u1");
    EXPECT_EQ(read->lang, "vi");
    EXPECT_EQ(read->data.at("k"), nlohmann::json::parse("[1,2]"));
    EXPECT_DOUBLE_EQ(read->iapRevenue, 9.99);
    EXPECT_EQ(read->iapCount, 2);
    // The reply has no avgIAP, and a missing number reads as 0 without failing the record.
    EXPECT_DOUBLE_EQ(read->avgIAP, 0);
    // The overload without a preset list still sends the parameter, with an empty value.
    EXPECT_EQ(backend.RequestsTo("/services/api/user/properties")[0].query, "fields=");

    // A back end that numbers its users: the numbers read as their decimal text.
    read.reset();
    // The vornid is 2^64 - 1, the largest unsigned 64-bit number. It does not fit a signed 64-bit
    // integer and a double would round it, so reading it through either would change the digits.
    services.SetPropertiesReply(
        LoopbackReply::Json(R"({"id":1234,"userType":3,"vornid":18446744073709551615})"));
    VornUser::GetProperties(onSuccess, onError);
    ASSERT_TRUE(StepUntil([&] { return read.has_value(); }));
    EXPECT_EQ(read->id, "1234");
    EXPECT_EQ(read->userType, "3");
    EXPECT_EQ(read->vornid, "18446744073709551615");
    EXPECT_TRUE(errors.empty());

    // The request itself succeeds with status 200, yet an empty body goes to the error callback
    // with that same status and a fixed text.
    services.SetPropertiesReply(LoopbackReply::Json(""));
    VornUser::GetProperties(onSuccess, onError);
    ASSERT_TRUE(StepUntil([&] { return errors.size() == 1; }));
    EXPECT_EQ(errors[0], (std::pair<std::int64_t, std::string>{200, "Not Found Data"}));

    // A field of the wrong type fails the whole read. The error text has to name the field, here
    // iapCount; the rest of the wording is left open.
    services.SetPropertiesReply(LoopbackReply::Json(R"({"iapCount":"many"})"));
    VornUser::GetProperties(onSuccess, onError);
    ASSERT_TRUE(StepUntil([&] { return errors.size() == 2; }));
    EXPECT_EQ(errors[1].first, 200);
    EXPECT_NE(errors[1].second.find("iapCount"), std::string::npos);

    services.SetPropertiesReply(LoopbackReply::Json("null"));
    VornUser::GetProperties(onSuccess, onError);
    ASSERT_TRUE(StepUntil([&] { return errors.size() == 3; }));
    EXPECT_EQ(errors[2].first, 200) << "null is no record of properties";

    client->SharedState()->ClearToken();
    VornUser::GetProperties(onSuccess, onError);
    // No frames are stepped here: without a token the error callback runs inside the call itself,
    // and the 403 is reported without waiting for a reply.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[3], (std::pair<std::int64_t, std::string>{403, "Vorn is not Init"}));
}

TEST_F(VornUserTest, Invites) {
    VornCore* client = Client();
    ASSERT_TRUE(LogIn(client));
    // The code is served in lower case but expected as AB12CD, so the client raises it to upper
    // case. The link is passed on as served.
    services.SetInviteReplies("ab12cd", "42", "https://example.com/i/AB12CD");
    std::vector<std::string> texts;
    std::vector<std::int32_t> counts;
    VornUser::GetInviteCode([&](const std::string& code) { texts.push_back(code); });
    VornUser::GetInviteCount([&](std::int32_t count) { counts.push_back(count); });
    VornUser::GetInviteLink([&](const std::string& link) { texts.push_back(link); });
    VornUser::GetInviteReferrerCode([&](const std::string& code) { texts.push_back(code); });
    ASSERT_TRUE(StepUntil([&] { return texts.size() == 3 && counts.size() == 1; }));
    // The replies may arrive in any order, so the texts are sorted before the comparison. Byte
    // order puts the capital A first, then "https", then "inviteCode".
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts,
              (std::vector<std::string>{"AB12CD", "https://example.com/i/AB12CD", "inviteCode%3DAB12CD"}));
    EXPECT_EQ(counts, std::vector<std::int32_t>{42});

    services.SetInviteReplies("", "many", "");
    VornUser::GetInviteCount([&](std::int32_t count) { counts.push_back(count); });
    // Waits for the second request to reach the back end, not for a callback, since none is
    // expected. Settle then leaves time for the reply "many" to be handled.
    ASSERT_TRUE(StepUntil([&] { return backend.RequestsTo("/game/api/user/inviteCount").size() == 2; }));
    Settle();
    EXPECT_EQ(counts.size(), 1u) << "a reply that is no whole number calls nothing";
    // Given a code, this overload returns its text at once without a request. The = becomes %3D
    // and the space a plus sign, unlike the %20 used in the query of the custom data read.
    EXPECT_EQ(VornUser::GetInviteReferrerCode("a b"), "inviteCode%3Da+b");
}

TEST_F(VornUserTest, ReferrersAreDecodedOnceAndSentAsGiven) {
    // One round of decoding turns %3D into = and %26 into &, so the inner parameters come back as
    // one string. An empty referrer and a missing one both give an empty string.
    EXPECT_EQ(VornUser::GetReferrer("https://play.example.com/store?id=1&referrer=utm_source%3Dads%26c%3D1"),
              "utm_source=ads&c=1");
    EXPECT_EQ(VornUser::GetReferrer("https://play.example.com/store?referrer="), "");
    EXPECT_EQ(VornUser::GetReferrer("https://play.example.com/store"), "");

    VornCore* client = Client();
    ASSERT_TRUE(LogIn(client));
    // An empty referrer sends nothing. The check on the first request at the end relies on this,
    // because that request has to be the google case.
    VornUser::LogInstallReferrer("");
    // The referrer's own parameters reach the back end as parameters; what a URL cannot carry is encoded.
    struct Case {
        const char* referrer;
        const char* query; // as sent
        const char* seen;  // the query after "referrer=", decoded by the back end
    };
    // The & and = stay raw. A raw # would start a fragment and cut the value off, so it becomes
    // %23; a space becomes %20 and ë its two UTF-8 bytes, %C3%AB. An existing %20 is kept and not
    // turned into %2520, which would reach the back end as the text "a%20b".
    const Case cases[] = {
        {"utm_source=google&utm_medium=cpc", "referrer=utm_source=google&utm_medium=cpc",
         "utm_source=google&utm_medium=cpc"},
        {"utm=1&x=#y", "referrer=utm=1&x=%23y", "utm=1&x=#y"},
        {"campaign=spring sale&name=Zoë", "referrer=campaign=spring%20sale&name=Zo%C3%AB",
         "campaign=spring sale&name=Zoë"},
        {"utm_term=a%20b", "referrer=utm_term=a%20b", "utm_term=a b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.referrer);
        const std::size_t before = services.Referrers().size();
        VornUser::LogInstallReferrer(c.referrer);
        // Waiting for each case before the next starts makes the last recorded referrer and
        // request belong to this case.
        ASSERT_TRUE(StepUntil([&] { return services.Referrers().size() == before + 1; }));
        EXPECT_EQ(services.Referrers().back(), c.seen);
        const auto sent = backend.RequestsTo("/services/api/user/log/referrer");
        EXPECT_EQ(sent.back().query, c.query);
    }
    const auto google = backend.RequestsTo("/services/api/user/log/referrer").front();
    EXPECT_EQ(google.Param("utm_medium"), "cpc") << "the back end parses the referrer's own parameters";
}

TEST_F(VornUserTest, ADeepLinkIsReportedOncePerRunAndOnlyWhileLoggedIn) {
    VornCore* client = Client();
    // Sent before login, this is dropped and does not use up the one report of the run: the same
    // link goes through below. The empty link after login does not use it up either.
    VornUser::SendDeepLink("https://island.example.com/open?campaign=spring&src=mail");
    ASSERT_TRUE(LogIn(client));
    VornUser::SendDeepLink("");
    VornUser::SendDeepLink("https://island.example.com/open?campaign=spring&src=mail");
    // A different link, but the run's one report is already taken, so the autumn campaign never
    // reaches the back end.
    VornUser::SendDeepLink("https://island.example.com/open?campaign=autumn");
    ASSERT_TRUE(StepUntil([&] { return services.Referrers().size() == 1; }));
    Settle();
    EXPECT_EQ(services.Referrers(), std::vector<std::string>{"campaign=spring&src=mail"});
    const auto sent = backend.RequestsTo("/services/api/user/log/referrer");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].query, "referrer=campaign=spring&src=mail") << "the link's query goes in as given";
}

TEST_F(VornUserTest, TheAttributionIdBecomesTheVornidProperty) {
    VornCore* client = Client();
    ASSERT_TRUE(LogIn(client));
    client->SetFunctionGetAdjustId([] { return std::string("adid-1"); });
    // Runs slightly past the client's own delay, after which the id function's result is written
    // as a property without any call from the test.
    engine.RunSeconds(client->adjustInvokeTime + 0.1);
    ASSERT_TRUE(StepUntil([&] { return !services.PropertyWrites().empty(); }));
    EXPECT_EQ(services.PropertyWrites()[0], R"({"vornid":"adid-1"})");
}

TEST(VornUserWithoutClient, NothingIsParked) {
    engine::Engine engine;
    // The parked state is static and outlives a single test, so it is cleared first; otherwise a
    // map left by an earlier test could make HasParked true.
    VornUser::ResetForNewRun();
    VornUser::SetUserProperties(PropertyMap{{"lang", "vi"}});
    VornUser::SetCustomData(PropertyMap{{"a", "b"}});
    EXPECT_FALSE(VornUser::HasParked());
    VornUser::SendDeepLink("https://x.example.com/?a=1");
}

} // namespace
} // namespace vorntest
