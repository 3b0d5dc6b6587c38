// Gift-code redemption: the back end checks a typed code and answers the gift as text, or a refusal.
#include "gameservices/validator/ValidatorGiftCode.h"

#include "engine/base/DotNetFormat.h"
#include "engine/base/Log.h"
#include "engine/net/UrlEncoding.h"
#include "gameservices/core/AppInfoUtils.h"
#include "gameservices/core/DomainHelper.h"
#include "gameservices/core/VornCoreBase.h"

namespace Vorn::Validator {

namespace {

constexpr const char* SERVER_ERROR = "Server error!";

void Call(const ValidatorGiftCode::TextCallback& callback, const std::string& text) {
    if (callback) callback(text);
}

} // namespace

std::string ValidatorGiftCode::GiftCodeUrl() {
    return DomainHelper::FormatUrl(DomainHelper::domainVorn(), GIFT_CODE_PATH);
}

void ValidatorGiftCode::RedeemGiftCode(const std::string& giftCode, TextCallback successCallback,
                                       TextCallback errorCallback) {
    VornCoreBase* core = VornCoreBase::GetInstance();
    if (!core) return;
    if (Utilities::Utils::Trim(giftCode).empty()) {
        engine::Log::Error("giftCode is null or empty!!");
        Call(errorCallback, "giftCode is blank!!");
        return;
    }
    // One path segment: a code with "/", "?" or "#" can never reach another address.
    const std::string url =
        engine::DotNetFormat::Format(GiftCodeUrl(), engine::UrlEncoding::EscapePathSegment(giftCode));
    core->StartCoroutine(core->SendRequest<GiftCodeResult>(
        RequestInfo(url, "GET"),
        [successCallback, errorCallback](const std::optional<GiftCodeResult>& reply) {
            try {
                if (!reply) {
                    Call(errorCallback, SERVER_ERROR);
                } else if (reply->code == 1) {
                    Call(errorCallback, reply->result.message);
                } else {
                    Call(successCallback, reply->result.gift);
                }
            } catch (...) {
                // A callback that throws still ends in exactly one more answer, never in the request task.
                try {
                    Call(errorCallback, SERVER_ERROR);
                } catch (...) {
                }
            }
        },
        [errorCallback](std::int64_t, const std::string& error) { Call(errorCallback, error); }, true));
}

} // namespace Vorn::Validator
