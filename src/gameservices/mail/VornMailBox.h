// The mailbox calls: counts, the list in a language, read, use, input, trigger points and deletion.
#pragma once

#include "engine/serial/RecordFields.h"
#include "gameservices/core/VornCoreBase.h"
#include "gameservices/mail/MailBoxItem.h"
#include "gameservices/requests/ISerializableObject.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vorn {

// Every call goes to the game host with the bearer token required and does nothing at all while no
// client component exists. Callbacks may be empty; an empty error callback drops the error.
class VornMailBox {
public:
    // How many messages of each kind the player has (the name is the back end's).
    struct MailNumnberInfo : SerializableObject<MailNumnberInfo> {
        std::int32_t Normal = 0;
        std::int32_t Reward = 0;
        std::int32_t OpenLink = 0;
        std::int32_t Input = 0;
        std::int32_t Total = 0;
        ENGINE_FIELDS(MailNumnberInfo, Normal, Reward, OpenLink, Input, Total)
    };

    using Done = std::function<void()>;

    static constexpr const char* MAIL_COUNT_PATH = "/api/mail/count/all";
    static constexpr const char* MAIL_NUMBER_PATH = "/api/mail/mailnumber";
    static constexpr const char* ALL_MAIL_PATH = "/api/mail/all?lang={0}";
    static constexpr const char* READ_MAIL_PATH = "/api/mail/read/{0}";
    static constexpr const char* USE_MAIL_PATH = "/api/mail/use/{0}";
    static constexpr const char* PROCESS_INPUT_PATH = "/api/mail/processInput/{0}";
    static constexpr const char* ACTIVE_TRIGGER_POINT_PATH = "/api/mail/activated/{0}";
    static constexpr const char* DELETE_MAIL_PATH = "/api/mail/delete";

    // The game host's current base URL followed by each path (placeholders unfilled).
    static std::string GetMailCountUrl();
    static std::string GetMailNumberUrl();
    static std::string GetAllMailUrl();
    static std::string ReadMailUrl();
    static std::string UseMailUrl();
    static std::string ProcessInputUrl();
    static std::string ActiveTriggerPointUrl();
    static std::string DeleteMailUrl();

    // The reply read as a whole number; an empty or unreadable reply counts 0, as a success.
    static void GetMailCount(std::function<void(std::int64_t count)> onComplete, ErrorCallback onError);
    // None for an empty or unreadable reply, as a success. An exception from onComplete is logged.
    static void GetMailNumber(std::function<void(const std::optional<MailNumnberInfo>&)> onComplete,
                              ErrorCallback onError);
    // The messages in the language `lang`; none when the reply could not be read, as a success.
    static void GetMails(std::function<void(const std::optional<std::vector<MailBoxItem>>&)> onComplete,
                         const std::string& lang, ErrorCallback onError);
    static void ReadMail(const std::string& mailId, Done onSuccess, ErrorCallback onError);
    static void UseMail(const std::string& mailId, Done onSuccess, ErrorCallback onError);
    static void SubmitInput(const std::string& mailId, const std::string& inputValue, Done onSuccess,
                            ErrorCallback onError);
    static void ActivatedTriggerPoint(const std::string& triggerPoint, Done onSuccess, ErrorCallback onError);
    static void DeleteMails(const std::vector<std::string>& mailIds, Done onSuccess, ErrorCallback onError);

    // The acknowledgement of read, use, input, trigger point and delete: the reply is a whole number
    // (white space around and one sign allowed) equal to 1.
    static bool IsAcknowledged(std::string_view reply);
    // The deletion body: the ids as a JSON array of strings, ["a1","b2"], written by the JSON writer so
    // that a quote or backslash in an id stays inside its string.
    static std::string DeleteMailsBody(const std::vector<std::string>& mailIds);
};

} // namespace Vorn
