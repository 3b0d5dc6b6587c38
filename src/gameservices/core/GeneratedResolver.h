// The records that travel as MessagePack arrays, with their entry numbers in the client's record tables.
#pragma once

#include "gameservices/analytics/EventItem.h"
#include "gameservices/analytics/Parameter.h"
#include "gameservices/core/LoginInfo.h"
#include "gameservices/core/LoginResponse.h"
#include "gameservices/mail/MailBoxItem.h"

#include <type_traits>
#include <vector>

namespace Vorn::Core {

// The forms themselves are the engine's MessagePack codecs (with the two hand-made ones for LoginInfo and
// MailBoxItem); these tables say which types the client lets travel that way.
struct GeneratedResolver {
    static constexpr int NONE = -1;

    template <class T> static constexpr int EntryOf() {
        if constexpr (std::is_same_v<T, std::vector<Parameter>>)
            return 0;
        else if constexpr (std::is_same_v<T, EventItem>)
            return 1;
        else if constexpr (std::is_same_v<T, LoginInfo>)
            return 2;
        else if constexpr (std::is_same_v<T, LoginResponse>)
            return 3;
        else if constexpr (std::is_same_v<T, Parameter>)
            return 4;
        else if constexpr (std::is_same_v<T, MailBoxItem>)
            return 5;
        else if constexpr (std::is_same_v<T, std::vector<MailBoxItem>>)
            return 6;
        else
            return NONE;
    }
};

struct GeneratedResolverExtend {
    template <class T> static constexpr bool Has() { return std::is_same_v<T, std::vector<EventItem>>; }
};

// A type the client reads or writes as MessagePack: one of the tables' records, or a plain value that is
// not a record (texts, numbers) in the decoder's standard forms.
template <class T>
inline constexpr bool isMessagePackType = GeneratedResolver::EntryOf<T>() != GeneratedResolver::NONE
                                          || GeneratedResolverExtend::Has<T>() || !engine::Record<T>;

} // namespace Vorn::Core
