// The client's MessagePack records (the login reply and record, an analytics batch, mailbox messages): the
// first byte picks the record, the rest is read; what reads is written, read again and written again to the
// same bytes.
#include "FuzzSupport.h"

#include "engine/serial/MsgPackRecord.h"
#include "gameservices/analytics/EventItem.h"
#include "gameservices/analytics/Parameter.h"
#include "gameservices/core/LoginInfo.h"
#include "gameservices/core/LoginResponse.h"
#include "gameservices/mail/MailBoxItem.h"

#include <span>
#include <vector>

namespace {

template <class Record> void RoundTrip(std::span<const std::uint8_t> bytes, std::string_view name) {
    const std::optional<Record> record = engine::MsgPackRecord::FromMsgPack<Record>(bytes);
    if (!record) return;
    fuzzing::RequireStableWrite(
        *record, name,
        [](const std::vector<std::uint8_t>& written, std::string* error) {
            return engine::MsgPackRecord::FromMsgPack<Record>(written, error);
        },
        [](const Record& value) { return engine::MsgPackRecord::ToMsgPack(value); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::QuietLog();
    if (size == 0) return 0;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    switch (data[0] % 6) {
    case 0:
        RoundTrip<Vorn::LoginResponse>(rest, "a login reply");
        break;
    case 1:
        RoundTrip<Vorn::LoginInfo>(rest, "a login record");
        break;
    case 2:
        RoundTrip<std::vector<Vorn::EventItem>>(rest, "an analytics batch");
        break;
    case 3:
        RoundTrip<Vorn::EventItem>(rest, "an event");
        break;
    case 4:
        RoundTrip<std::vector<Vorn::MailBoxItem>>(rest, "a mailbox list");
        break;
    default:
        RoundTrip<std::vector<Vorn::Parameter>>(rest, "event parameters");
        break;
    }
    return 0;
}
