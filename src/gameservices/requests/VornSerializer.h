// Reply bytes to a typed value through the component's readers; a failed read is one error line and none.
#pragma once

#include "engine/base/Log.h"
#include "gameservices/requests/ResponseResolver.h"
#include "gameservices/requests/TypeName.h"

#include <exception>
#include <optional>
#include <string>

namespace Vorn {

class VornSerializer {
public:
    // The caller cannot tell a failed read from an empty reply: both give none (or "" for text and an
    // empty list for the mailbox). The error line is written whatever the client's log switch says.
    template <class T> static std::optional<T> Deserialize(Bytes bytes, const ResponseResolver& resolver) {
        try {
            return resolver.GetFormatter<T>()->Deserialize(bytes);
        } catch (const std::exception& e) {
            engine::Log::Error("Failed to VornSerializer Deserialize " + TypeName<T>::Get() + " error: $" +
                               e.what());
        } catch (...) {
            engine::Log::Error("Failed to VornSerializer Deserialize " + TypeName<T>::Get() +
                               " error: $unknown");
        }
        return std::nullopt;
    }
};

} // namespace Vorn
