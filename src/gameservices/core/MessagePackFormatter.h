// The MessagePack reader of the registered records.
#pragma once

#include "engine/serial/MsgPackRecord.h"
#include "gameservices/core/GeneratedResolver.h"
#include "gameservices/requests/IResponseFormatter.h"

#include <string>

namespace Vorn::Core {

template <class T> class MessagePackFormatter : public IResponseFormatter<T> {
    static_assert(isMessagePackType<T>, "only the registered records travel as MessagePack");

public:
    // Nil gives none; bytes that are not MessagePack of T throw.
    std::optional<T> Deserialize(Bytes bytes) override {
        std::string error;
        std::optional<T> value = engine::MsgPackRecord::FromMsgPack<T>(bytes, &error);
        if (!value && !error.empty()) throw DeserializeError(error);
        return value;
    }
};

} // namespace Vorn::Core
