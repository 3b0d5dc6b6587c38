// The body writer of MessagePack mode: event batches and the login record as MessagePack arrays, every
// other record as JSON.
#pragma once

#include "gameservices/requests/IVornRequestResolver.h"

namespace Vorn::Core {

class VornRequestResolver : public IVornRequestResolver {
public:
    void Resolve(RequestInfo& requestInfo, const std::vector<EventItem>& batch) override;
    void Resolve(RequestInfo& requestInfo, const LoginInfo& loginInfo) override;
    // JSON; the content type is left as it is.
    void Resolve(RequestInfo& requestInfo, const ISerializableObject& record) override;
};

} // namespace Vorn::Core
