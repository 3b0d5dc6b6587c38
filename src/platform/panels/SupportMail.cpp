// The support mails and the outside pages.
#include "platform/panels/SupportMail.h"

#include "BuildSettings.h"
#include "core/container/ManagerContainer.h"
#include "core/player/PlayerClassifyController.h"
#include "engine/io/DeviceInfo.h"
#include "engine/net/UrlEncoding.h"
#include "platform/FirebaseServiceController.h"

namespace game {

namespace {
// Takes the place of the user id when there is no cloud controller to ask.
constexpr const char* kSignedOut = "Not_Logged_In_Device";

// Plain text with real line breaks, so callers must encode the result before it goes into a link.
// Version "1.0.5" with segment 2 gives "Version: 1.0.5_2"; lastLine follows directly and has to
// bring its own leading line break.
std::string Body(const SupportMail::Facts& facts, const char* lastLine) {
    std::string body = "Id :";
    body.append(facts.deviceId)
        .append("\nFbid: ")
        .append(facts.userId)
        .append("\nDevice: ")
        .append(facts.deviceModel)
        .append("\nVersion: ")
        .append(facts.appVersion)
        .append("_")
        .append(std::to_string(facts.segment))
        .append(lastLine);
    return body;
}

std::string MailTo() {
    std::string link = "mailto:";
    link.append(buildsettings::SUPPORT_MAIL);
    return link;
}
} // namespace

// Gathered afresh on each call, so a sign-in or a segment change shows in the next mail. The
// segment keeps its default 0 when there is no classify manager.
SupportMail::Facts SupportMail::Current() {
    Facts facts;
    facts.deviceId = engine::DeviceInfo::DeviceId();
    const FirebaseServiceController* cloud = FirebaseServiceController::Instance();
    facts.userId = cloud != nullptr ? cloud->UserId() : kSignedOut;
    const engine::DeviceInfo::Facts device = engine::DeviceInfo::Current();
    facts.deviceModel = device.deviceModel;
    facts.appVersion = device.appVersion;
    if (auto* players = ManagerContainer::FindManager<PlayerClassifyController>())
        facts.segment = players->GetPlayerClassifyLevel();
    return facts;
}

// Only the body goes through EscapeData(), which turns its line breaks into %0A. The subject is
// written already encoded, and encoding the whole link would also escape the "?", "&" and "=" that
// separate its fields.
std::string SupportMail::Feedback(const Facts& facts) {
    return MailTo()
        .append("?subject=Havrel%20Dovu%20Feedback&body=")
        .append(engine::UrlEncoding::EscapeData(Body(facts, "\nYour feedback here:")));
}

// The segment is a number and needs no encoding. Version "1.0.5" with segment 2 ends the subject
// in "_1.0.5_t2".
std::string SupportMail::Contact(const Facts& facts) {
    using engine::UrlEncoding;
    return MailTo()
        .append("?subject=Havrel%20Dovu%20Feedback_")
        .append(UrlEncoding::EscapeData(facts.deviceId))
        .append("_fbid_")
        .append(UrlEncoding::EscapeData(facts.userId))
        .append("_")
        .append(UrlEncoding::EscapeData(facts.deviceModel))
        .append("_")
        .append(UrlEncoding::EscapeData(facts.appVersion))
        .append("_t")
        .append(std::to_string(facts.segment))
        .append("&body=Your%20feedback%20here:");
}

// Shares its body with Feedback(); the subject and the closing line tell the two mails apart.
std::string SupportMail::Deletion(const Facts& facts) {
    return MailTo()
        .append("?subject=Tarnwick%20Delete%20Account&body=")
        .append(engine::UrlEncoding::EscapeData(Body(facts, "\nYour reason delete account:")));
}

// The market scheme is handled by the store app on Android, not by a web page.
std::string SupportMail::StorePage() {
    std::string link = "market://details?id=";
    return link.append(buildsettings::STORE_PACKAGE_ID);
}

// The scheme and the path are added here, so PUBLISHER_HOST has to be a bare host name with no
// slash at its end; AgreementPage() relies on the same.
std::string SupportMail::PrivacyPage() {
    std::string link = "https://";
    return link.append(buildsettings::PUBLISHER_HOST).append("/privacy");
}

std::string SupportMail::AgreementPage() {
    std::string link = "https://";
    return link.append(buildsettings::PUBLISHER_HOST).append("/agreement");
}

} // namespace game
