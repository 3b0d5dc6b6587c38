// The newsletter, app-update and tester calls over real loopback HTTP.
#include "FeatureFixture.h"

#include "gameservices/app/VornApp.h"
#include "gameservices/app/VornSendy.h"
#include "gameservices/app/VornTester.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace vorntest {
namespace {

using testsupport::FakeFeatureServices;
using testsupport::LoopbackReply;
using Vorn::SendySubscribedStatus;
using Vorn::UpdateInfo;
using Vorn::VornApp;
using Vorn::VornSendy;

// The expected targets in the subscribe table spell this address out, so they have to change along
// with it.
const std::string ANN = FakeFeatureServices::SUBSCRIBER;

class AppServicesTest : public FeatureFixture {
protected:
    // Runs before each test, so the tests of this class start with a client that has its login
    // record. Tests that need that record missing use the class further down, which makes its
    // client itself.
    void SetUp() override { SetUpClient(); }
};

// The three rows show what is left out as well as what is sent: an empty name adds no query at
// all, and fields that aren't given leave the body empty rather than "{}".
TEST_F(AppServicesTest, SubscribeAddsTheNameAndTheFieldsOnlyWhenGiven) {
    struct Case {
        const char* name;
        std::optional<VornSendy::CustomFields> fields;
        const char* target;
        const char* body;
    };
    // The ampersand in the second name must become %26, or "co" would be read as another query
    // parameter. The third row has a quote in a key and a backslash in a value, and both must be
    // escaped in the JSON body.
    const Case cases[] = {
        {"", std::nullopt, "/services/api/sendy/subscribe/ann@example.com", ""},
        {"Ann Lee&co", std::nullopt, "/services/api/sendy/subscribe/ann@example.com?name=Ann%20Lee%26co", ""},
        {"", VornSendy::CustomFields{{"level", "12"}, {"quote\"d", "a\\b"}},
         "/services/api/sendy/subscribe/ann@example.com", R"({"level":"12","quote\"d":"a\\b"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        CallOutcome outcome;
        VornSendy::Subscribe(ANN, c.name, c.fields, outcome.Success(), outcome.Error());
        ASSERT_TRUE(Done(outcome));
        EXPECT_EQ(outcome.successes, 1);
        // The backend keeps the requests of earlier rows, so the latest one is at the back. The
        // lookup goes by path alone, which is why it also finds the request whose target carries a
        // query.
        const auto requests = backend.RequestsTo("/services/api/sendy/subscribe/" + ANN);
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back().method, "POST");
        EXPECT_EQ(requests.back().target, c.target);
        EXPECT_EQ(requests.back().body, c.body);
    }
}

TEST_F(AppServicesTest, NewsletterCallsSucceedOnlyOnExactlyOne) {
    struct Case {
        const char* reply;
        bool success;
    };
    // The reply is compared as it stands, without trimming: " 1" is a refusal. The status check
    // further down does accept spaces around its number.
    const Case cases[] = {{"1", true}, {"0", false}, {" 1", false}, {"", false}};
    using Call = std::function<void(CallOutcome&)>;
    // All three calls share one rule for the reply, so each is run against each reply text.
    const Call calls[] = {
        [](CallOutcome& o) { VornSendy::Subscribe(ANN, "", std::nullopt, o.Success(), o.Error()); },
        [](CallOutcome& o) { VornSendy::UnSubscribe(ANN, o.Success(), o.Error()); },
        [](CallOutcome& o) { VornSendy::Delete(ANN, o.Success(), o.Error()); },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        features.SetSendyReply(c.reply);
        for (const Call& call : calls) {
            // A fresh outcome per call keeps the counts at 0 or 1, and no status is carried over
            // from the call before.
            CallOutcome outcome;
            call(outcome);
            ASSERT_TRUE(Done(outcome));
            EXPECT_EQ(outcome.successes, c.success ? 1 : 0);
            if (!c.success) {
                // The HTTP exchange itself worked, so a refusal is reported through the error
                // handler with status 200 and no text.
                EXPECT_EQ(outcome.status, 200);
                EXPECT_EQ(outcome.error, "");
            }
        }
    }
}

TEST_F(AppServicesTest, AnAddressIsOnePathSegment) {
    // Left unescaped, the slash would split the path, the question mark would start a query and
    // the hash a fragment. The at sign may stand in a path segment and stays as it is.
    const std::string odd = "a/b?c#d@example.com";
    features.AddSubscriber(odd);
    CallOutcome outcome;
    VornSendy::UnSubscribe(odd, outcome.Success(), outcome.Error());
    ASSERT_TRUE(Done(outcome));
    EXPECT_EQ(outcome.successes, 1);
    // The lookup takes the address in its raw form, while the target compared below is the escaped
    // text that was sent: %2F, %3F and %23.
    const auto requests = backend.RequestsTo("/services/api/sendy/unsubscribe/" + odd);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/services/api/sendy/unsubscribe/a%2Fb%3Fc%23d@example.com");
}

TEST_F(AppServicesTest, TheStatusIsAnyWholeNumber) {
    struct Case {
        const char* reply;
        std::optional<SendySubscribedStatus> status;
    };
    // 7 and -1 match no named status but are passed on as they are. 2147483648 is one above the
    // largest signed 32-bit value and fails, as do a fraction, a word and an empty reply.
    const Case cases[] = {{"1", SendySubscribedStatus::Subscribed},
                          {"6", SendySubscribedStatus::Complained},
                          {"0", SendySubscribedStatus::None},
                          {" 3 ", SendySubscribedStatus::Unconfirmed},
                          {"7", static_cast<SendySubscribedStatus>(7)},
                          {"-1", static_cast<SendySubscribedStatus>(-1)},
                          {"x", std::nullopt},
                          {"1.5", std::nullopt},
                          {"2147483648", std::nullopt},
                          {"", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        features.SetStatusReply(c.reply);
        std::optional<SendySubscribedStatus> status;
        CallOutcome outcome;
        // A handler of its own replaces outcome.Success() because the status has to be kept. It
        // must also count the success by hand, or the wait below wouldn't see that the call had
        // finished.
        VornSendy::CheckSubscribeStatus(
            ANN,
            [&](SendySubscribedStatus s) {
                status = s;
                ++outcome.successes;
            },
            outcome.Error());
        ASSERT_TRUE(Done(outcome));
        EXPECT_EQ(status, c.status);
        // A reply that is no whole number ends in the error handler with status 500 and a text,
        // unlike a newsletter refusal, which keeps 200 and an empty text.
        if (!c.status) {
            EXPECT_EQ(outcome.status, 500);
            EXPECT_FALSE(outcome.error.empty());
        }
    }
}

TEST_F(AppServicesTest, TheUpdateCheckSendsTheLoginRecordsFactsAndReadsTheReply) {
    std::optional<UpdateInfo> update;
    CallOutcome outcome;
    // The four arguments are the language and the handlers for an update, for no update and for a
    // failure. The no-update handler counts as an error here, so a wrong answer ends the test at
    // the check of update.
    VornApp::GetUpdate(
        "vi",
        [&](const UpdateInfo& u) {
            update = u;
            ++outcome.successes;
        },
        [&] { ++outcome.errors; }, outcome.Error());
    ASSERT_TRUE(Done(outcome));
    ASSERT_TRUE(update);
    EXPECT_EQ(update->forceUpdate, 1);
    EXPECT_EQ(update->version, "2.0.0");
    EXPECT_EQ(update->link, "https://store/x");

    const auto requests = backend.RequestsTo("/services/api/app/getUpdate");
    ASSERT_EQ(requests.size(), 1u);
    // ordered_json keeps the keys as they were sent. The plain json type would sort them, and the
    // order check below would prove nothing.
    const auto body = nlohmann::ordered_json::parse(requests[0].body);
    std::vector<std::string> keys;
    for (const auto& [key, value] : body.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"appId", "os", "version", "lang", "sdkVersion"}));
    EXPECT_EQ(body["appId"], client->loginInfo->appId);
    EXPECT_EQ(body["os"], 1);
    EXPECT_EQ(body["lang"], "vi");
    EXPECT_EQ(body["sdkVersion"], Vorn::VornCoreBase::GetSDKVersion());
}

TEST_F(AppServicesTest, AnEmptyUpdateReplyMeansNoUpdateAndTextThatIsNoRecordIs200) {
    struct Case {
        const char* reply;
        int nothing;
        int errors;
    };
    // Three outcomes are kept apart: an empty reply means no update, text that isn't JSON is an
    // error, and "[1]" is valid JSON but not a record, so it is an error too.
    const Case cases[] = {{"", 1, 0}, {"not json", 0, 1}, {"[1]", 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        features.SetUpdateReply(LoopbackReply::Json(c.reply));
        int updates = 0;
        int nothing = 0;
        CallOutcome failure;
        VornApp::GetUpdate(
            "en", [&](const UpdateInfo&) { ++updates; }, [&] { ++nothing; }, failure.Error());
        // The wait ends on either expected handler. A wrongly reported update isn't part of the
        // condition, so it would show up as a timeout.
        ASSERT_TRUE(StepUntil([&] { return nothing + failure.errors > 0; }));
        EXPECT_EQ(updates, 0);
        EXPECT_EQ(nothing, c.nothing);
        EXPECT_EQ(failure.errors, c.errors);
        if (c.errors) {
            // The server did answer, so the status stays 200 and the error text alone tells that
            // the reply couldn't be read.
            EXPECT_EQ(failure.status, 200);
            EXPECT_FALSE(failure.error.empty());
        }
    }
}

TEST_F(AppServicesTest, ATesterLoginSendsTheReportWithThePackageName) {
    testsupport::LoginReplySettings tester;
    tester.isTest = true;
    backend.SetLoginReply(tester);
    // Set before the login because the login itself sets off the tester report, and the report
    // carries what the client knows by then.
    client->SetFacebookInfo(Vorn::FacebookInfo{"fb-app", "fb-secret-token"});
    client->Login();
    ASSERT_TRUE(StepUntil([&] { return !backend.RequestsTo("/services/api/tester/check/appinfo").empty(); }));
    const auto report = backend.RequestsTo("/services/api/tester/check/appinfo");
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0].Header("Authorization"), "Bearer " + client->vornToken());
    ASSERT_TRUE(Settled(backend.RequestCount()));
    // The report is read through the fake service's decoder, not parsed from the request body as
    // in the update test.
    const auto decoded = features.TesterReports();
    ASSERT_EQ(decoded.size(), 1u);
    const nlohmann::json& body = decoded[0];
    EXPECT_EQ(body["packageName"], client->GetLoginInfo().pkName);
    EXPECT_EQ(body["facebookInfo"]["appId"], "fb-app");
    // The integrations the game never set are null, not objects with empty keys.
    for (const char* unset : {"adjustInfo", "ironSourceInfo", "maxInfo", "admobInfo"}) {
        // The key is checked first because body is const: operator[] on a const json object with a
        // missing key is undefined behaviour, not a null value.
        ASSERT_TRUE(body.contains(unset)) << unset;
        EXPECT_TRUE(body[unset].is_null()) << unset << ": " << body[unset].dump();
    }
}

// These tests make their own client in the body and don't log in, so the login record and the
// token are missing until a test supplies them.
class AppServicesWithoutLoginTest : public FeatureFixture {};

TEST_F(AppServicesWithoutLoginTest, WithoutALoginRecordTheUpdateCheckLogsAndCallsNothing) {
    client = MakeClient();
    client->logRuntime = true;
    int calls = 0;
    VornApp::GetUpdate(
        "en", [&](const UpdateInfo&) { ++calls; }, [&] { ++calls; },
        [&](std::int64_t, const std::string&) { ++calls; });
    // A few frames give a late callback or request the chance to appear before the zeros are
    // checked.
    Frames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log.Contains("LoginInfo is null"));
    EXPECT_EQ(backend.RequestCount(), 0u);
}

TEST_F(AppServicesWithoutLoginTest, TheUpdateCheckNeedsNoTokenButTheNewsletterDoes) {
    client = MakeClient();
    // The record is put in place without a login. The client then has the facts that the update
    // check sends, but no token.
    client->loginInfo = client->GetLoginInfo("island-test");
    const std::size_t before = backend.RequestCount();
    int nothing = 0;
    VornApp::GetUpdate("en", {}, [&] { ++nothing; }, {});
    features.SetUpdateReply(LoopbackReply::Json(""));
    // Counts from the number taken before the call, so requests made while the client was set up
    // don't matter.
    ASSERT_TRUE(Settled(before + 1));
    const auto requests = backend.RequestsTo("/services/api/app/getUpdate");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].HasHeader("Authorization"));

    CallOutcome subscribe;
    VornSendy::Subscribe(ANN, "", std::nullopt, subscribe.Success(), subscribe.Error());
    // Checked without running a frame: lacking a token, the call fails with 403 before Subscribe
    // returns.
    EXPECT_EQ(subscribe.status, 403);
}

} // namespace
} // namespace vorntest
