// The calls that read their reply as one JSON record and say what an unreadable reply does: the running
// ranking event calls nothing, the gift code answers "Server error!", the mail counts arrive as none.
// Every reply that is not an object of the record (empty, null, a list, an HTML page) takes that path.
#include "FeatureFixture.h"

#include "gameservices/events/VornEventProgress.h"
#include "gameservices/mail/VornMailBox.h"
#include "gameservices/validator/ValidatorGiftCode.h"
#include "support/FakeUserServices.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorntest {
namespace {

using testsupport::LoopbackReply;
using Vorn::VornMailBox;
using Vorn::Events::VornEventProgress;
using Vorn::Validator::ValidatorGiftCode;

class UnreadableRepliesTest : public FeatureFixture {
protected:
    void SetUp() override { SetUpClient(); }

    testsupport::FakeUserServices services{backend};
};

TEST_F(UnreadableRepliesTest, EveryReplyThatIsNoRecordTakesTheCallsUnreadablePath) {
    struct Case {
        const char* reply;
        bool errorLine; // the reader says why; an empty reply is no failure
    };
    const Case cases[] = {{"", false}, {"null", true}, {"[]", true}, {"<html>", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("reply \"") + c.reply + "\"");
        features.Override("GET", "/game/api/sdk/ranking/events", LoopbackReply::Json(c.reply));
        features.Override("GET", "/game/api/mail/mailnumber", LoopbackReply::Json(c.reply));
        services.AddGiftCode("SPRING", c.reply);
        log.Clear();
        const std::size_t before = backend.RequestCount();

        CallOutcome event;
        VornEventProgress::GetEventData(
            "level5", [&](const auto&) { ++event.successes; }, event.Error());
        std::vector<std::string> gift;
        ValidatorGiftCode::RedeemGiftCode(
            "SPRING", [&](const std::string& g) { gift.push_back("ok:" + g); },
            [&](const std::string& e) { gift.push_back("error:" + e); });
        std::vector<std::optional<VornMailBox::MailNumnberInfo>> counts;
        CallOutcome mail;
        VornMailBox::GetMailNumber([&](const auto& info) { counts.push_back(info); }, mail.Error());

        ASSERT_TRUE(Settled(before + 3));
        EXPECT_EQ(event.Calls(), 0) << "no event: neither callback";
        EXPECT_EQ(gift, std::vector<std::string>{"error:Server error!"});
        ASSERT_EQ(counts.size(), 1u);
        EXPECT_FALSE(counts[0].has_value()) << "no counts: none";
        EXPECT_EQ(mail.errors, 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "Failed to VornSerializer Deserialize"),
                  c.errorLine ? 3 : 0);
    }
}

} // namespace
} // namespace vorntest
