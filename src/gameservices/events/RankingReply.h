// Reading the ranking back end's list replies inside a call's success path.
#pragma once

#include "gameservices/requests/JsonHelper.h"

#include <optional>
#include <string>
#include <vector>

namespace Vorn::Events {

class RankingReply {
public:
    // Each item read by Out::From, in order. A malformed item throws, and so fails the whole reply.
    template <class Out, class T> static std::vector<Out> ConvertEach(const std::vector<T>& items) {
        std::vector<Out> out;
        out.reserve(items.size());
        for (const T& item : items)
            out.push_back(Out::From(item));
        return out;
    }

    // A bare JSON array of T, each element converted to Out in reply order. Text that is no such array
    // (the empty text included) throws, which the request task reports as onError(500, the reason).
    template <class T, class Out>
    static std::vector<Out> ConvertArray(const std::optional<std::string>& reply) {
        return ConvertEach<Out>(Extension::JsonHelper::ArrayFromJson<T>(reply.value_or(std::string())));
    }
};

} // namespace Vorn::Events
