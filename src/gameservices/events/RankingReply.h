// Reading the ranking back end's list replies inside a call's success path.
#pragma once

#include "gameservices/requests/JsonHelper.h"

#include <optional>
#include <string>
#include <vector>

namespace Vorn::Events {

class RankingReply {
public:
    // A bare JSON array of T, each element converted to Out in reply order. Text that is no such array
    // (the empty text included) throws, which the request task reports as onError(500, the reason).
    template <class T, class Out, class Convert>
    static std::vector<Out> ConvertArray(const std::optional<std::string>& reply, Convert convert) {
        const std::vector<T> raw = Extension::JsonHelper::ArrayFromJson<T>(reply.value_or(std::string()));
        std::vector<Out> out;
        out.reserve(raw.size());
        for (const T& item : raw)
            out.push_back(convert(item));
        return out;
    }
};

} // namespace Vorn::Events
