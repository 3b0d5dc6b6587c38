// The mailbox message's MessagePack form: the seven members of MailBoxItemPacked.
#include "gameservices/mail/MailBoxItem.h"

#include "engine/serial/MsgPackRecord.h"

#include <utility>

namespace engine {

// Carries a mailbox message through MessagePack by way of the smaller packed record, so that
// record's field list alone fixes the format in both directions.
nlohmann::json MsgPackCodec<Vorn::MailBoxItem>::To(const Vorn::MailBoxItem& v) {
    return MsgPackCodec<Packed>::To(Pack(v));
}

bool MsgPackCodec<Vorn::MailBoxItem>::From(const nlohmann::json& j, Vorn::MailBoxItem& out,
                                           MsgPackReadContext& context) {
    // Seeded from out, so a member the codec leaves untouched is written back unchanged.
    Packed packed = Pack(out);
    // Returning before the first assignment keeps out intact on failure. On success rewardType,
    // expiredAt, read, used and metaData keep their earlier values.
    if (!MsgPackCodec<Packed>::From(j, packed, context)) return false;
    out.id = std::move(packed.id);
    out.title = std::move(packed.title);
    out.body = std::move(packed.body);
    out.type = packed.type;
    out.reward = std::move(packed.reward);
    out.link = std::move(packed.link);
    out.createdAt = packed.createdAt;
    return true;
}

} // namespace engine
