// A request-body writer: fills a request's body (and content type) from an event batch, a login record
// or a JSON record.
#pragma once

#include "gameservices/analytics/EventItem.h"
#include "gameservices/core/LoginInfo.h"
#include "gameservices/requests/ISerializableObject.h"
#include "gameservices/requests/RequestInfo.h"

#include <vector>

namespace Vorn {

class IVornRequestResolver {
public:
    virtual ~IVornRequestResolver() = default;
    virtual void Resolve(RequestInfo& requestInfo, const std::vector<EventItem>& batch) = 0;
    virtual void Resolve(RequestInfo& requestInfo, const LoginInfo& loginInfo) = 0;
    virtual void Resolve(RequestInfo& requestInfo, const ISerializableObject& record) = 0;
};

} // namespace Vorn
