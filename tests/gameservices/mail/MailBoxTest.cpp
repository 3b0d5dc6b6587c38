// The mailbox calls over real loopback HTTP: encoded ids and values, the list with its dates, counts,
// the acknowledgement rule, the deletion body, and calls without a client or a token.
#include "FeatureFixture.h"

#include "gameservices/mail/VornMailBox.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace vorntest {
namespace {

using testsupport::FakeFeatureServices;
using testsupport::LoopbackReply;
using Vorn::MailBoxItem;
using Vorn::MailContentType;
using Vorn::VornMailBox;

// Runs the mailbox calls over a client that already holds a token, which the first test finds
// again in the Authorization header. A test starts a static call, steps frames until a callback
// has run, then compares what the callback received with the requests that `backend` recorded.
// `features` is the fake service behind the routes, and its replies can be replaced one route at a
// time.
class MailBoxTest : public FeatureFixture {
protected:
    void SetUp() override { SetUpClient(); }
};

TEST_F(MailBoxTest, GetMailsReturnsTheFixtureWithTicksAsDates) {
    // The outer optional tells whether the callback has run, the inner one whether it was handed a
    // list. With a single optional, a callback that received none would look like no callback at
    // all and the wait would run out.
    std::optional<std::optional<std::vector<MailBoxItem>>> received;
    CallOutcome failure;
    VornMailBox::GetMails([&](const auto& mails) { received = mails; }, "vi", failure.Error());
    ASSERT_TRUE(StepUntil([&] { return received.has_value(); }));
    EXPECT_EQ(failure.errors, 0);
    ASSERT_TRUE(received->has_value());
    const std::vector<MailBoxItem>& mails = **received;
    ASSERT_EQ(mails.size(), 4u);
    // Listed in the order in which the fixture returns its mails. The loop index picks both the
    // expected type and the expected creation hour, so reordering the fixture breaks both checks.
    const MailContentType kinds[] = {MailContentType::Normal, MailContentType::Reward,
                                     MailContentType::OpenLink, MailContentType::Input};
    for (std::size_t i = 0; i < mails.size(); ++i) {
        SCOPED_TRACE(mails[i].id);
        EXPECT_EQ(mails[i].type, kinds[i]);
        // A tick is 100 ns, so 36'000'000'000 ticks are one hour. For i = 3 the mail is
        // 108'000'000'000 ticks after the start of 2026, which has to come out below as 1767225600
        // + 10800 Unix seconds.
        EXPECT_EQ(mails[i].createdAt,
                  FakeFeatureServices::JAN_1_2026 + static_cast<std::int64_t>(i) * 36'000'000'000);
        // 2026-01-01T00:00:00Z plus i hours.
        const auto unixSeconds =
            std::chrono::duration_cast<std::chrono::seconds>(mails[i].GetCreatedAtTime().time_since_epoch())
                .count();
        EXPECT_EQ(unixSeconds, 1767225600 + static_cast<std::int64_t>(i) * 3600);
        // The expiry does not depend on i: the fixture mails all end 31 days after the start of
        // 2026, at Unix second 1769904000.
        EXPECT_EQ(
            std::chrono::duration_cast<std::chrono::seconds>(mails[i].GetExpiredAtTime().time_since_epoch())
                .count(),
            1767225600 + 31 * 86400);
        EXPECT_FALSE(mails[i].read);
    }
    EXPECT_EQ(mails[1].reward, "ss_001:10");
    EXPECT_EQ(mails[2].link, "https://example.com/news");

    const auto requests = backend.RequestsTo("/game/api/mail/all");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Param("lang"), "vi");
    EXPECT_EQ(requests[0].Header("Authorization"), "Bearer " + client->vornToken());
    // Expected although this is a GET: the header is sent whether or not there is content to
    // describe.
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
}

// The replies here all arrive as successful HTTP answers and differ only in the list handed over.
// An empty body counts as an empty list, just like "[]", while a lone object, broken JSON, a JSON
// null and an overlong array give none.
TEST_F(MailBoxTest, ListRepliesThatAreEmptyOrUnreadable) {
    struct Case {
        const char* body;
        bool hasList;
        std::size_t size;
    };
    // A mailbox holds at most 1000 messages: a longer list is refused rather than built (each "{}" costs a
    // whole message in memory).
    std::string full = "[{}", tooLong;
    // `full` starts with one element, so the 999 added here make 1000. `tooLong` has to be built
    // before `full` gets its closing bracket; it then holds 1001 elements, one past the limit.
    for (int i = 1; i < 1000; ++i)
        full += ",{}";
    tooLong = full + ",{}]";
    full += "]";
    // The table keeps pointers into `full` and `tooLong`, so neither string may change from here
    // on.
    const Case cases[] = {{"", true, 0},
                          {"[]", true, 0},
                          {"{\"id\":\"x\"}", false, 0},
                          {"not json", false, 0},
                          {"null", false, 0},
                          {full.c_str(), true, 1000},
                          {tooLong.c_str(), false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        features.Override("GET", "/game/api/mail/all", LoopbackReply::Json(c.body));
        std::optional<std::optional<std::vector<MailBoxItem>>> received;
        CallOutcome failure;
        VornMailBox::GetMails([&](const auto& mails) { received = mails; }, "en", failure.Error());
        ASSERT_TRUE(StepUntil([&] { return received.has_value(); }));
        EXPECT_EQ(failure.errors, 0) << "an unreadable list is still a success";
        ASSERT_EQ(received->has_value(), c.hasList);
        if (c.hasList) {
            EXPECT_EQ((*received)->size(), c.size);
        }
    }
}

TEST_F(MailBoxTest, AMailIdWithSlashAndQuestionMarkTravelsAsOneEncodedSegment) {
    const std::string id = "a/b?c=1&d#e f";
    // A copy of the first fixture mail with only the id changed. The fake service knows the id in
    // its plain form, so a successful read shows that the encoded segment decodes back to the
    // whole id.
    nlohmann::json mail = features.Mails()[0];
    mail["id"] = id;
    features.AddMail(mail);

    CallOutcome read;
    VornMailBox::ReadMail(id, read.Success(), read.Error());
    ASSERT_TRUE(Done(read));
    EXPECT_EQ(read.successes, 1) << "the route of the whole id answered";

    // The lookup takes the decoded path, while `target` holds the text as sent. Slash, question
    // mark, hash and space are encoded; "=" and "&" may stand in a path segment and stay. A bare
    // "?" would have moved the rest of the id into the query, hence the check that the query is
    // empty.
    const auto requests = backend.RequestsTo("/game/api/mail/read/" + id);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/game/api/mail/read/a%2Fb%3Fc=1&d%23e%20f");
    EXPECT_EQ(requests[0].query, "");
}

// Ordinary percent-encoding leaves dots alone, and an id of ".." would then act as a step to the
// parent, turning /mail/use/.. into /mail/. The test reads the raw target of the last request and
// does not ask whether the call succeeded.
TEST_F(MailBoxTest, DotIdsCannotClimbToAnotherRoute) {
    CallOutcome use;
    VornMailBox::UseMail("..", use.Success(), use.Error());
    ASSERT_TRUE(Done(use));
    const auto all = backend.Requests();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back().target, "/game/api/mail/use/%2E%2E");
}

// The value contains the characters that have a meaning in a query. A bare "&" would split it into
// two parameters, "#" would cut it off, and "+" is commonly decoded as a space, so it must travel
// as %2B. The parameter count, the decoded value and the raw query are checked separately.
TEST_F(MailBoxTest, SubmitInputSendsTheWholeValueAsOneParameter) {
    CallOutcome submit;
    VornMailBox::SubmitInput("m-input", "Ann & Bob=1+2 #3", submit.Success(), submit.Error());
    ASSERT_TRUE(Done(submit));
    EXPECT_EQ(submit.successes, 1);
    const auto requests = backend.RequestsTo("/game/api/mail/processInput/m-input");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].params.size(), 1u);
    EXPECT_EQ(requests[0].Param("inputValue"), "Ann & Bob=1+2 #3");
    EXPECT_EQ(requests[0].query, "inputValue=Ann%20%26%20Bob%3D1%2B2%20%233");
}

// These five calls succeed only if the reply reads as the whole number 1. Surrounding white space,
// a plus sign and a leading zero are accepted; "1.0", "1 1" and a number too large for 32 bits are
// not. The 13 replies are tried with each call, so 65 requests run.
TEST_F(MailBoxTest, OnlyAnAcknowledgementOfOneSucceeds) {
    struct Case {
        const char* reply;
        bool success;
    };
    const Case cases[] = {{"1", true},           {" 1 ", true},  {"+1", true},  {"\t1\n", true},
                          {"01", true},          {"2", false},   {"0", false},  {"", false},
                          {"true", false},       {"1.0", false}, {"-1", false}, {"1 1", false},
                          {"99999999999", false}};
    using Call = std::function<void(CallOutcome&)>;
    const std::pair<const char*, Call> calls[] = {
        {"read", [](CallOutcome& o) { VornMailBox::ReadMail("m-normal", o.Success(), o.Error()); }},
        {"use", [](CallOutcome& o) { VornMailBox::UseMail("m-reward", o.Success(), o.Error()); }},
        {"input", [](CallOutcome& o) { VornMailBox::SubmitInput("m-input", "x", o.Success(), o.Error()); }},
        {"trigger",
         [](CallOutcome& o) { VornMailBox::ActivatedTriggerPoint("level10", o.Success(), o.Error()); }},
        {"delete", [](CallOutcome& o) { VornMailBox::DeleteMails({"m-link"}, o.Success(), o.Error()); }},
    };
    // Registered under the same name that the "trigger" call sends.
    features.AddTriggerPoint("level10");
    for (const Case& c : cases) {
        features.SetAcknowledgement(c.reply);
        for (const auto& [name, call] : calls) {
            SCOPED_TRACE(std::string(name) + " reply \"" + c.reply + "\"");
            CallOutcome outcome;
            call(outcome);
            ASSERT_TRUE(Done(outcome));
            EXPECT_EQ(outcome.successes, c.success ? 1 : 0);
            EXPECT_EQ(outcome.errors, c.success ? 0 : 1);
            // A refused acknowledgement still came with a good HTTP status, so the error callback
            // receives 200 and an empty text. Callers cannot tell this failure from the status
            // alone.
            if (!c.success) {
                EXPECT_EQ(outcome.status, 200);
                EXPECT_EQ(outcome.error, "");
            }
        }
    }
}

TEST_F(MailBoxTest, DeleteBodyIsAJsonArrayOfTheIds) {
    struct Case {
        std::vector<std::string> ids;
        const char* body;
    };
    // The last case has one id that contains `","` and one with a backslash. Joining ids with bare
    // quotes would turn the first into two ids, x and y; escaped properly, it stays one. The empty
    // list is still sent, as "[]".
    const Case cases[] = {{{"a1", "b2"}, R"(["a1","b2"])"},
                          {{}, "[]"},
                          {{R"(x","y)", R"(back\slash)"}, R"(["x\",\"y","back\\slash"])"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(VornMailBox::DeleteMailsBody(c.ids), c.body);
        CallOutcome outcome;
        VornMailBox::DeleteMails(c.ids, outcome.Success(), outcome.Error());
        ASSERT_TRUE(Done(outcome));
        EXPECT_EQ(outcome.successes, 1);
        // Requests pile up over the cases, so the newest one belongs to this round.
        const auto requests = backend.RequestsTo("/game/api/mail/delete");
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back().body, c.body);
        EXPECT_EQ(requests.back().Header("Content-Type"), "application/json");
        ASSERT_FALSE(features.DeletedIds().empty());
        EXPECT_EQ(features.DeletedIds().back(), c.ids) << "the server reads back exactly the ids sent";
    }
}

// Text that is not a number gives 0 through the normal callback, not an error. The last case is 2
// to the power of 33 and would be lost if the count passed through 32 bits.
TEST_F(MailBoxTest, CountRepliesReadAsWholeNumbersWithZeroForTheRest) {
    struct Case {
        const char* reply;
        std::int64_t count;
    };
    const Case cases[] = {{"7", 7}, {"", 0}, {"letters", 0}, {" 12 ", 12}, {"8589934592", 8589934592}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        features.Override("GET", "/game/api/mail/count/all", LoopbackReply::Text(c.reply));
        std::optional<std::int64_t> count;
        CallOutcome failure;
        VornMailBox::GetMailCount([&](std::int64_t n) { count = n; }, failure.Error());
        ASSERT_TRUE(StepUntil([&] { return count.has_value(); }));
        EXPECT_EQ(*count, c.count);
        EXPECT_EQ(failure.errors, 0);
    }
}

TEST_F(MailBoxTest, MailNumberGivesTheCountsAndNoneForAnEmptyReply) {
    std::optional<std::optional<VornMailBox::MailNumnberInfo>> info;
    VornMailBox::GetMailNumber([&](const auto& i) { info = i; }, {});
    ASSERT_TRUE(StepUntil([&] { return info.has_value(); }));
    ASSERT_TRUE(info->has_value());
    EXPECT_EQ((**info).Normal, 1);
    EXPECT_EQ((**info).Reward, 1);
    EXPECT_EQ((**info).OpenLink, 1);
    EXPECT_EQ((**info).Input, 1);
    EXPECT_EQ((**info).Total, 4);

    features.Override("GET", "/game/api/mail/mailnumber", LoopbackReply::Text(""));
    // Without this reset the next wait would be satisfied at once by the first answer.
    info.reset();
    VornMailBox::GetMailNumber([&](const auto& i) { info = i; }, {});
    ASSERT_TRUE(StepUntil([&] { return info.has_value(); }));
    EXPECT_FALSE(info->has_value());
}

// An exception from the caller's own callback ends in the log, and the error callback stays
// silent. This differs from the general request task, where a throwing success callback is
// reported as status 500.
TEST_F(MailBoxTest, AThrowingMailNumberCallbackIsLoggedNotReportedAsAnError) {
    client->logRuntime = true;
    int calls = 0;
    CallOutcome failure;
    VornMailBox::GetMailNumber(
        [&](const auto&) {
            ++calls;
            throw std::runtime_error("screen gone");
        },
        failure.Error());
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }));
    // Stepping on after the first call gives a wrongly repeated callback or a late error time to
    // show up before the counts are compared.
    ASSERT_TRUE(Settled(backend.RequestCount()));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(failure.errors, 0);
    EXPECT_TRUE(log.Contains("screen gone"));
}

// The error text is taken from the "Message" field of the JSON reply, and the HTTP status is
// passed on unchanged.
TEST_F(MailBoxTest, ServerErrorsReachTheErrorCallback) {
    features.Override("GET", "/game/api/mail/read/m-normal",
                      LoopbackReply::Json(R"({"StatusCode":404,"Message":"no such mail"})", 404));
    CallOutcome read;
    VornMailBox::ReadMail("m-normal", read.Success(), read.Error());
    ASSERT_TRUE(Done(read));
    EXPECT_EQ(read.errors, 1);
    EXPECT_EQ(read.status, 404);
    EXPECT_EQ(read.error, "no such mail");
}

// Leaves out the SetUpClient step, so a test starts with no client and creates one itself if it
// needs it.
class MailBoxWithoutLoginTest : public FeatureFixture {};

TEST_F(MailBoxWithoutLoginTest, LoggedOutCallsEndIn403AndSendNothing) {
    client = MakeClient();
    Frames(2);
    using Call = std::function<void(CallOutcome&)>;
    const Call calls[] = {
        [](CallOutcome& o) { VornMailBox::GetMailCount([&o](std::int64_t) { ++o.successes; }, o.Error()); },
        [](CallOutcome& o) { VornMailBox::GetMails([&o](const auto&) { ++o.successes; }, "en", o.Error()); },
        [](CallOutcome& o) { VornMailBox::ReadMail("m-normal", o.Success(), o.Error()); },
        [](CallOutcome& o) { VornMailBox::DeleteMails({"m-normal"}, o.Success(), o.Error()); },
    };
    // The outcome is read straight after the call, with no frame in between, so the error has to
    // be delivered before the call returns.
    for (const Call& call : calls) {
        CallOutcome outcome;
        call(outcome);
        EXPECT_EQ(outcome.errors, 1) << "reported inside the call";
        EXPECT_EQ(outcome.status, 403);
        EXPECT_EQ(outcome.error, "Vorn is not Init");
    }
    // A few more frames let a delayed send appear. The total of zero also rules out a login
    // started on behalf of these calls.
    Frames(3);
    EXPECT_EQ(backend.RequestCount(), 0u);
}

// With no client, not even the error callback runs, so a caller that waits for one of its
// callbacks would wait forever.
TEST_F(MailBoxWithoutLoginTest, WithoutAClientNothingIsSentAndNothingCalled) {
    CallOutcome outcome;
    VornMailBox::ReadMail("m-normal", outcome.Success(), outcome.Error());
    VornMailBox::GetMails([&](const auto&) { ++outcome.successes; }, "en", outcome.Error());
    VornMailBox::DeleteMails({"a"}, outcome.Success(), outcome.Error());
    Frames(5);
    EXPECT_EQ(outcome.Calls(), 0);
    EXPECT_EQ(backend.RequestCount(), 0u);
}

// The conversion clamps instead of overflowing: the smallest 64-bit value becomes tick 0 and the
// largest becomes MAX_TICKS. A date inside the range must survive the round trip to the exact
// tick.
TEST(MailBoxItemTest, TickCountsOutsideTheCalendarAreHeldAtItsEnds) {
    MailBoxItem item;
    item.createdAt = std::numeric_limits<std::int64_t>::min();
    item.expiredAt = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(Vorn::ToDotNetTicks(item.GetCreatedAtTime()), 0);
    EXPECT_EQ(Vorn::ToDotNetTicks(item.GetExpiredAtTime()), MailBoxItem::MAX_TICKS);
    item.createdAt = FakeFeatureServices::JAN_1_2026;
    EXPECT_EQ(Vorn::ToDotNetTicks(item.GetCreatedAtTime()), FakeFeatureServices::JAN_1_2026);
}

} // namespace
} // namespace vorntest
