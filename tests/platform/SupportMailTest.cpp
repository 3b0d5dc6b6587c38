// The links of the settings' popups, byte for byte: the feedback, contact and account-deletion mails, the
// store page and the publisher's pages; the contact mail's subject cannot be split by the values in it.
#include "platform/panels/SupportMail.h"
#include "BuildSettings.h"

#include <gtest/gtest.h>

#include <string>

using game::SupportMail;

namespace {

std::string MailTo() {
    return std::string("mailto:").append(buildsettings::SUPPORT_MAIL);
}

SupportMail::Facts Facts(const std::string& model) {
    SupportMail::Facts facts;
    facts.deviceId = "dev-1";
    facts.userId = "uid-9";
    facts.deviceModel = model;
    facts.appVersion = "1.0.5";
    facts.segment = 2;
    return facts;
}

TEST(SupportMail, TheMailsCarryTheFactsAsSent) {
    EXPECT_EQ(SupportMail::Feedback(Facts("Pixel 7")),
              MailTo() +
                  "?subject=Havrel%20Dovu%20Feedback&body=Id%20%3Adev-1%0AFbid%3A%20uid-9%0ADevice%3A%20"
                  "Pixel%207%0AVersion%3A%201.0.5_2%0AYour%20feedback%20here%3A");
    EXPECT_EQ(SupportMail::Deletion(Facts("Pixel 7")),
              MailTo() +
                  "?subject=Tarnwick%20Delete%20Account&body=Id%20%3Adev-1%0AFbid%3A%20uid-9%0ADevice%3A%20"
                  "Pixel%207%0AVersion%3A%201.0.5_2%0AYour%20reason%20delete%20account%3A");
    struct Case {
        const char* model;
        const char* subjectModel;
    };
    // A plain model goes in unchanged; "&" and "#" would end the subject, so they are encoded.
    for (const Case& c : {Case{"Pixel7", "Pixel7"}, Case{"A&B #2", "A%26B%20%232"}})
        EXPECT_EQ(SupportMail::Contact(Facts(c.model)),
                  MailTo() + "?subject=Havrel%20Dovu%20Feedback_dev-1_fbid_uid-9_" + c.subjectModel +
                      "_1.0.5_t2&body=Your%20feedback%20here:")
            << c.model;
}

TEST(SupportMail, NobodySignedInIsNamedAndThePagesComeFromTheSettings) {
    // No cloud services in this process: nobody is signed in.
    const SupportMail::Facts facts = SupportMail::Current();
    EXPECT_EQ(facts.userId, "Not_Logged_In_Device");
    EXPECT_NE(SupportMail::Deletion(facts).find("Fbid%3A%20Not_Logged_In_Device%0A"), std::string::npos);
    EXPECT_EQ(SupportMail::StorePage(),
              std::string("market://details?id=").append(buildsettings::STORE_PACKAGE_ID));
    EXPECT_EQ(SupportMail::PrivacyPage(),
              std::string("https://").append(buildsettings::PUBLISHER_HOST) + "/privacy");
    EXPECT_EQ(SupportMail::AgreementPage(),
              std::string("https://").append(buildsettings::PUBLISHER_HOST) + "/agreement");
    // The splash notice's links default to the same pages.
    EXPECT_EQ(std::string(buildsettings::PRIVACY_POLICY_URL), SupportMail::PrivacyPage());
    EXPECT_EQ(std::string(buildsettings::TERMS_URL), SupportMail::AgreementPage());
}

} // namespace
