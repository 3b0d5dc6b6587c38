// Gift-code redemption: the back end checks a typed code and answers the gift as text, or a refusal.
#pragma once

#include "engine/serial/RecordFields.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Vorn::Validator {

class ValidatorGiftCode {
public:
    static constexpr const char* GIFT_CODE_PATH = "/api/giftcode/sdk/check/{0}";

    struct GiftCodeData {
        std::string gift;
        std::int32_t giftType = 1; // not used by the client
        std::string message = "This giftcode out of quota";

        ENGINE_FIELDS(GiftCodeData, gift, giftType, message)
    };

    struct GiftCodeResult {
        std::int32_t code = 0; // 1: refused; anything else: accepted
        GiftCodeData result;

        ENGINE_FIELDS(GiftCodeResult, code, result)
    };

    using TextCallback = std::function<void(const std::string&)>;

    // Exactly one callback runs (either may be absent), except while no client component exists, when
    // nothing happens. A blank code is refused without a request; the code goes as typed, as one
    // percent-encoded path segment; the client must be logged in.
    static void RedeemGiftCode(const std::string& giftCode, TextCallback successCallback,
                               TextCallback errorCallback);

    // The services host + the check path with {0} left in place.
    static std::string GiftCodeUrl();
};

} // namespace Vorn::Validator
