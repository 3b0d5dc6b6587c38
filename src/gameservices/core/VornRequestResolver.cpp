// The body writer of MessagePack mode.
#include "gameservices/core/VornRequestResolver.h"

#include "engine/serial/MsgPackRecord.h"
#include "gameservices/core/EventBatchWriter.h"

namespace Vorn::Core {

// Each overload turns its input into raw body bytes and stores them on the request; the two
// MessagePack ones also set the matching content type, so body and header stay in step.
void VornRequestResolver::Resolve(RequestInfo& requestInfo, const std::vector<EventItem>& batch) {
    requestInfo.SetBodyRaw(EventBatchWriter::ToMsgPack(batch));
    requestInfo.SetMessagePackContentType();
}

void VornRequestResolver::Resolve(RequestInfo& requestInfo, const LoginInfo& loginInfo) {
    requestInfo.SetBodyRaw(engine::MsgPackRecord::ToMsgPack(loginInfo));
    requestInfo.SetMessagePackContentType();
}

void VornRequestResolver::Resolve(RequestInfo& requestInfo, const ISerializableObject& record) {
    // The record supplies JSON as text, so it is encoded to UTF-8 before being stored as raw
    // bytes.
    requestInfo.SetBodyRaw(RequestInfo::Utf8(record.ToJsonBody()));
}

} // namespace Vorn::Core
