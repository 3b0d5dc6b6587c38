// The back end's replies as the client reads them: every JSON record a call reads (through the reader the
// request task uses, numbers taken as text where text is declared), the mailbox and ranking lists with
// their conversions, the configuration reply and the user properties. A refused reply is an exception the
// request task catches; anything else (a crash, a hang, an allocation far beyond the reply) is a finding.
// Each plain record that reads is written and read back to the same text.
#include "FuzzSupport.h"

#include "engine/serial/JsonRecord.h"
#include "gameservices/app/UpdateInfo.h"
#include "gameservices/core/ConfigResponse.h"
#include "gameservices/core/LoginResponse.h"
#include "gameservices/events/LeaderboardInfo.h"
#include "gameservices/events/RankingReply.h"
#include "gameservices/events/VornEventProgress.h"
#include "gameservices/events/VornEventTimeline.h"
#include "gameservices/mail/MailBoxItemFormatter.h"
#include "gameservices/mail/VornMailBox.h"
#include "gameservices/requests/ErrorMessage.h"
#include "gameservices/requests/JsonFormatter.h"
#include "gameservices/user/UserProperties.h"
#include "gameservices/validator/ValidatorGiftCode.h"

#include <exception>
#include <optional>
#include <string>

namespace {

template <class Record> void Reply(Vorn::Bytes bytes) {
    std::optional<Record> record;
    try {
        record = Vorn::JsonFormatter<Record>().Deserialize(bytes);
    } catch (const Vorn::DeserializeError&) {
        return;
    }
    if (record) fuzzing::RequireStableJson(*record, "a reply record");
}

// A conversion that refuses its reply throws: the request task reports that as onError(500, ...).
template <class Call> void Converted(Call call) {
    try {
        call();
    } catch (const std::exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::QuietLog();
    const Vorn::Bytes bytes(data, size);
    const std::string text(fuzzing::Text(data, size));
    using Vorn::Events::RankingReply;
    using Vorn::Events::VornEventProgress;
    using Vorn::Events::VornEventTimeline;

    Reply<Vorn::Validator::ValidatorGiftCode::GiftCodeResult>(bytes);
    Reply<VornEventProgress::EventRawData>(bytes);
    Reply<VornEventTimeline::EventRawData>(bytes);
    Reply<Vorn::VornMailBox::MailNumnberInfo>(bytes);
    Reply<Vorn::ErrorMessage>(bytes);
    Reply<Vorn::UpdateInfo>(bytes);
    Reply<Vorn::LoginResponse>(bytes);

    Converted([&] {
        if (auto raw = Vorn::JsonFormatter<VornEventProgress::EventRawData>().Deserialize(bytes))
            (void)VornEventProgress::EventData::From(*raw);
    });
    Converted([&] { (void)Vorn::Formatters::MailBoxItemFormatter().Deserialize(bytes); });
    Converted([&] { (void)RankingReply::ConvertArray<std::string, VornEventProgress::UserData>(text); });
    Converted([&] {
        (void)RankingReply::ConvertArray<VornEventProgress::EventFinishedRawData,
                                         VornEventProgress::EventFinishedData>(text);
    });
    Converted([&] { (void)Vorn::Models::LeaderboardInfo::FromReply(text); });
    Converted([&] { (void)Vorn::ConfigResponse::FromJson(text); });
    Converted([&] { (void)Vorn::UserProperties::FromJson(text); });
    return 0;
}
