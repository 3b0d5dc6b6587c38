// The mailbox calls.
#include "gameservices/mail/VornMailBox.h"

#include "engine/base/DotNetFormat.h"
#include "engine/serial/JsonRecord.h"
#include "gameservices/core/DomainHelper.h"
#include "gameservices/requests/ApiUrl.h"
#include "gameservices/requests/FeatureRequest.h"

#include <exception>
#include <utility>

namespace Vorn {

namespace {

// Sends the mailbox requests to the game host and turns each reply into a callback. The two counts
// and the message list hand a value to the caller, while the calls that change something go
// through SendAcknowledged, which looks only for a reply equal to 1. Calls that carry an id,
// trigger point or language fill their path template through ApiUrl::Make rather than using the
// public URL getters.
std::string GameUrl(std::string_view path) {
    return DomainHelper::domainGame() + std::string(path);
}

// Read, use, input, trigger point and delete share one reply rule.
void SendAcknowledged(RequestInfo request, VornMailBox::Done onSuccess, ErrorCallback onError) {
    // onError is copied into the reply handler and passed to Send as well, so a failed request and
    // a refused one reach the same callback. Moving it into either place would leave the other
    // without it.
    FeatureRequest::Send<std::string>(
        std::move(request),
        [onSuccess, onError](const std::optional<std::string>& reply) {
            if (VornMailBox::IsAcknowledged(reply.value_or(std::string()))) {
                if (onSuccess) onSuccess();
            } else if (onError) {
                // A missing or empty reply ends here along with "0", since none of them parses to
                // 1.
                onError(200, "");
            }
        },
        onError);
}

} // namespace

std::string VornMailBox::GetMailCountUrl() {
    return GameUrl(MAIL_COUNT_PATH);
}
std::string VornMailBox::GetMailNumberUrl() {
    return GameUrl(MAIL_NUMBER_PATH);
}
std::string VornMailBox::GetAllMailUrl() {
    return GameUrl(ALL_MAIL_PATH);
}
std::string VornMailBox::ReadMailUrl() {
    return GameUrl(READ_MAIL_PATH);
}
std::string VornMailBox::UseMailUrl() {
    return GameUrl(USE_MAIL_PATH);
}
std::string VornMailBox::ProcessInputUrl() {
    return GameUrl(PROCESS_INPUT_PATH);
}
std::string VornMailBox::ActiveTriggerPointUrl() {
    return GameUrl(ACTIVE_TRIGGER_POINT_PATH);
}
std::string VornMailBox::DeleteMailUrl() {
    return GameUrl(DELETE_MAIL_PATH);
}

// ParseInt gives an optional, and an empty one never equals 1, so unreadable text is simply false.
// " 1 " and "+1" pass here, though FeatureRequest::SendExactOne would refuse both.
bool VornMailBox::IsAcknowledged(std::string_view reply) {
    return engine::DotNetFormat::ParseInt(reply) == 1;
}

std::string VornMailBox::DeleteMailsBody(const std::vector<std::string>& mailIds) {
    return engine::JsonRecord::ToJson(mailIds);
}

void VornMailBox::GetMailCount(std::function<void(std::int64_t)> onComplete, ErrorCallback onError) {
    FeatureRequest::Send<std::string>(
        RequestInfo(GetMailCountUrl(), "GET"),
        [onComplete](const std::optional<std::string>& reply) {
            // "12" gives 12 and "abc" gives 0, so a count of 0 does not prove that the mailbox is
            // empty.
            const std::int64_t count =
                engine::DotNetFormat::ParseLong(reply.value_or(std::string())).value_or(0);
            if (onComplete) onComplete(count);
        },
        std::move(onError));
}

void VornMailBox::GetMailNumber(std::function<void(const std::optional<MailNumnberInfo>&)> onComplete,
                                ErrorCallback onError) {
    FeatureRequest::Send<MailNumnberInfo>(
        RequestInfo(GetMailNumberUrl(), "GET"),
        [onComplete](const std::optional<MailNumnberInfo>& info) {
            if (!onComplete) return;
            try {
                onComplete(info);
            } catch (const std::exception& e) {
                // The client is looked up again because the reply arrives later, when the one that
                // started the request may be gone.
                if (VornCoreBase* live = VornCoreBase::GetInstance()) live->LogException(e);
            }
        },
        std::move(onError));
}

void VornMailBox::GetMails(std::function<void(const std::optional<std::vector<MailBoxItem>>&)> onComplete,
                           const std::string& lang, ErrorCallback onError) {
    // Query keeps the language inside its parameter: "en&x" goes out as lang=en%26x.
    FeatureRequest::Send<std::vector<MailBoxItem>>(
        RequestInfo(ApiUrl::Make(DomainHelper::domainGame(), ALL_MAIL_PATH, ApiUrl::Query(lang)), "GET"),
        [onComplete](const std::optional<std::vector<MailBoxItem>>& mails) {
            if (onComplete) onComplete(mails);
        },
        std::move(onError));
}

void VornMailBox::ReadMail(const std::string& mailId, Done onSuccess, ErrorCallback onError) {
    // Segment keeps the id inside its own path part: "a/b" requests /api/mail/read/a%2Fb.
    SendAcknowledged(
        RequestInfo(ApiUrl::Make(DomainHelper::domainGame(), READ_MAIL_PATH, ApiUrl::Segment(mailId)), "GET"),
        std::move(onSuccess), std::move(onError));
}

void VornMailBox::UseMail(const std::string& mailId, Done onSuccess, ErrorCallback onError) {
    SendAcknowledged(
        RequestInfo(ApiUrl::Make(DomainHelper::domainGame(), USE_MAIL_PATH, ApiUrl::Segment(mailId)), "GET"),
        std::move(onSuccess), std::move(onError));
}

void VornMailBox::SubmitInput(const std::string& mailId, const std::string& inputValue, Done onSuccess,
                              ErrorCallback onError) {
    // The two values need different encoding: the id is a path segment, the input a query value. A
    // '?' inside the id is encoded, so the one added here is what starts the query, and an input
    // of "a&b" arrives whole as inputValue=a%26b.
    const std::string url =
        ApiUrl::Make(DomainHelper::domainGame(), PROCESS_INPUT_PATH, ApiUrl::Segment(mailId)) +
        "?inputValue=" + ApiUrl::Query(inputValue);
    SendAcknowledged(RequestInfo(url, "GET"), std::move(onSuccess), std::move(onError));
}

void VornMailBox::ActivatedTriggerPoint(const std::string& triggerPoint, Done onSuccess,
                                        ErrorCallback onError) {
    SendAcknowledged(RequestInfo(ApiUrl::Make(DomainHelper::domainGame(), ACTIVE_TRIGGER_POINT_PATH,
                                              ApiUrl::Segment(triggerPoint)),
                                 "GET"),
                     std::move(onSuccess), std::move(onError));
}

void VornMailBox::DeleteMails(const std::vector<std::string>& mailIds, Done onSuccess,
                              ErrorCallback onError) {
    // The ids travel in the body, so they need no URL encoding. An empty list is not filtered out:
    // it still posts, with the body [].
    RequestInfo request(DeleteMailUrl(), "POST");
    const std::string body = DeleteMailsBody(mailIds);
    // A bare list of strings is no ISerializableObject, so FeatureRequest::SetBody cannot write it
    // and the bytes are set directly.
    request.SetBodyRaw(RequestInfo::Utf8(body));
    SendAcknowledged(std::move(request), std::move(onSuccess), std::move(onError));
}

} // namespace Vorn
