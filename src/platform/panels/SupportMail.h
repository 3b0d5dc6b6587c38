// The links the settings' popups hand to the system: the feedback, contact and account-deletion mails to
// the support address, the store page and the publisher's pages.
#pragma once

#include <string>

namespace game {

struct SupportMail {
    // What every mail tells the support team about the player.
    struct Facts {
        std::string deviceId;
        std::string userId; // the signed-in cloud user, "Not_Logged_In_Device" when nobody is
        std::string deviceModel;
        std::string appVersion;
        int segment = 0;
    };
    // The facts of this device and player now.
    static Facts Current();

    // Subject and body; the body is sent percent-encoded.
    static std::string Feedback(const Facts& facts);
    // The facts go in the subject, each percent-encoded so that none can end the subject or add a field.
    static std::string Contact(const Facts& facts);
    static std::string Deletion(const Facts& facts);

    static std::string StorePage();
    static std::string PrivacyPage();
    static std::string AgreementPage();
};

} // namespace game
