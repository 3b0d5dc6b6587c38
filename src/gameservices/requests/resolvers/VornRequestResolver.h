// The body writer of JSON mode: every body is JSON and the content type stays as the record has it.
#pragma once

#include "gameservices/requests/IVornRequestResolver.h"

#include <string>

namespace Vorn::Resolvers {

class VornRequestResolver : public IVornRequestResolver {
public:
    // [{"eventName": name, "parameters": {name: value, ...}}, ...] in queue order.
    void Resolve(RequestInfo& requestInfo, const std::vector<EventItem>& batch) override;
    void Resolve(RequestInfo& requestInfo, const LoginInfo& loginInfo) override;
    void Resolve(RequestInfo& requestInfo, const ISerializableObject& record) override;

    static std::string BatchToJson(const std::vector<EventItem>& batch);
};

} // namespace Vorn::Resolvers
