// Gift codes over loopback: blank codes, refusals with and without a message, gifts, unreadable replies,
// request errors and the code as one encoded path segment.
#include "ClientFixture.h"

#include "gameservices/validator/ValidatorGiftCode.h"

#include <gtest/gtest.h>

namespace vorntest {
namespace {

using Vorn::Validator::ValidatorGiftCode;

// Redeems codes against canned replies and reduces each outcome to one string, so a test can
// compare gift, refusal and failure in the same way. The constructor makes the client but does not
// log in; tests that need a session do that themselves, which leaves the state before login
// testable. Replies are registered per code before the code is redeemed.
class GiftCodeTest : public ClientFixture {
protected:
    GiftCodeTest() {
        client = MakeClient();
        Frames(1);
    }

    // Redeems and waits for the one answer: "ok:<gift>" or "error:<text>".
    std::string Redeem(const std::string& code) {
        std::vector<std::string> answers;
        ValidatorGiftCode::RedeemGiftCode(
            code, [&](const std::string& gift) { answers.push_back("ok:" + gift); },
            [&](const std::string& error) { answers.push_back("error:" + error); });
        if (!StepUntil([&] { return !answers.empty(); })) return "<no answer>";
        // Three more frames give a wrong second callback time to show. No answer, or more than
        // one, returns a bracketed text that matches no expected answer.
        Frames(3);
        return answers.size() == 1 ? answers[0] : "<" + std::to_string(answers.size()) + " answers>";
    }

    Vorn::VornCore* client = nullptr;
};

TEST_F(GiftCodeTest, RepliesDecideBetweenTheGiftAndTheRefusal) {
    ASSERT_TRUE(LogIn(client));
    // The gift is itself JSON held in a string. It is handed over unescaped as text and not
    // parsed.
    services.AddGiftCode("SPRING",
                         R"({"code":0,"result":{"gift":"{\"items\":[1],\"amounts\":[50]}","giftType":1}})");
    services.AddGiftCode("USED", R"({"code":1,"result":{"gift":"","message":"Already used"}})");
    services.AddGiftCode("EMPTY", R"({"code":1,"result":{"gift":""}})");
    services.AddGiftCode("TWO", R"({"code":2,"result":{"gift":"two"}})");
    services.AddGiftCode("MINUS", R"({"code":-1,"result":{"gift":"minus"}})");
    services.AddGiftCode("NOBODY", "");
    services.AddGiftCode("BROKEN", "<html>oops</html>");
    services.AddGiftCode("GONE", R"({"StatusCode":404,"Message":"No such code"})", 404);
    struct Case {
        const char* code;
        const char* answer;
    };
    // Only code 1 refuses: 2 and -1 still deliver their gift. A refusal without a message falls
    // back to the quota text. An empty or HTML body gives the server error, while the 404 reply
    // passes on its own Message.
    for (const Case& c :
         {Case{"SPRING", R"(ok:{"items":[1],"amounts":[50]})"}, Case{"USED", "error:Already used"},
          Case{"EMPTY", "error:This giftcode out of quota"}, Case{"TWO", "ok:two"}, Case{"MINUS", "ok:minus"},
          Case{"NOBODY", "error:Server error!"}, Case{"BROKEN", "error:Server error!"},
          Case{"GONE", "error:No such code"}}) {
        EXPECT_EQ(Redeem(c.code), c.answer) << c.code;
    }
}

TEST_F(GiftCodeTest, BlankCodesAreRefusedWithoutARequest) {
    ASSERT_TRUE(LogIn(client));
    // Counted after login, so that the login's own requests do not disturb the comparison.
    const std::size_t before = backend.RequestCount();
    EXPECT_EQ(Redeem("   "), "error:giftCode is blank!!");
    EXPECT_EQ(Redeem(""), "error:giftCode is blank!!");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "giftCode is null or empty!!"), 2);
    EXPECT_EQ(backend.RequestCount(), before);
}

TEST_F(GiftCodeTest, TheCodeTravelsAsTypedInOnePathSegment) {
    ASSERT_TRUE(LogIn(client));
    // Unencoded, "?" and "#" would cut the code short and "/" would add a segment.
    services.AddGiftCode(" Spring/2026?x=1#top", R"({"code":0,"result":{"gift":"ok"}})");
    // The leading space must survive: blank codes are refused, but others are not trimmed.
    EXPECT_EQ(Redeem(" Spring/2026?x=1#top"), "ok:ok");
    const auto requests = backend.RequestsTo("/services/api/giftcode/sdk/check/ Spring/2026?x=1#top");
    ASSERT_EQ(requests.size(), 1u);
    // An empty query shows that "?x=1" stayed part of the path.
    EXPECT_EQ(requests[0].query, "");
}

TEST_F(GiftCodeTest, RequestErrorsGiveTheirText) {
    EXPECT_EQ(Redeem("SPRING"), "error:Vorn is not Init");
    ASSERT_TRUE(LogIn(client));
    engine::Network::SetReachable(false);
    EXPECT_EQ(Redeem("SPRING"), "error:Network is not available");
}

TEST_F(GiftCodeTest, ACallbackThatThrowsEndsInServerError) {
    ASSERT_TRUE(LogIn(client));
    services.AddGiftCode("SPRING", R"({"code":0,"result":{"gift":"g"}})");
    std::vector<std::string> errors;
    // The success callback throws while handling a good reply. The error callback then runs once
    // with the general text, and "parse failed" is not passed on. Whoever redeems may therefore
    // see both callbacks entered for one code.
    ValidatorGiftCode::RedeemGiftCode(
        "SPRING", [](const std::string&) { throw std::runtime_error("parse failed"); },
        [&](const std::string& error) { errors.push_back(error); });
    ASSERT_TRUE(StepUntil([&] { return !errors.empty(); }));
    Frames(3);
    EXPECT_EQ(errors, std::vector<std::string>{"Server error!"});
}

TEST(GiftCodeWithoutClient, NothingHappens) {
    engine::Engine engine;
    bool called = false;
    // With a client a blank code reports an error; without one neither callback runs.
    ValidatorGiftCode::RedeemGiftCode(
        "", [&](const std::string&) { called = true; }, [&](const std::string&) { called = true; });
    EXPECT_FALSE(called);
}

} // namespace
} // namespace vorntest
