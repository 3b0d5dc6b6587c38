// A bus message: a type and the payload that type carries (MessagePayloads.h maps one to the other).
#pragma once

#include "core/container/MessagePayloads.h"
#include "core/container/ZelMessageType.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace game {

struct Message {
    // Handlers branch on it; it is set with the payload, by Of.
    ZelMessageType type = ZelMessageType::None;

    Message() = default;

    // A message of type T carrying its payload: a payload of another struct does not compile, and a type
    // without parameters takes none (Message::Of<ZelMessageType::OnLevelUp>()).
    template <ZelMessageType T> static Message Of(MessagePayloadT<T> payload = {}) {
        static_assert(kIsStoredPayload<MessagePayloadT<T>>,
                      "add the payload struct to MessagePayloadStorage");
        return Message(T, MessagePayloadStorage(std::in_place_type<MessagePayloadT<T>>, std::move(payload)));
    }

    // The payload of a message of type T. A handler checks `type` first: reading a message of another type
    // throws, which the bus logs as that handler's failure.
    template <ZelMessageType T>
    requires kHasPayload<T>
    const MessagePayloadT<T>& Payload() const {
        static_assert(kIsStoredPayload<MessagePayloadT<T>>,
                      "add the payload struct to MessagePayloadStorage");
        const auto* payload = type == T ? std::get_if<MessagePayloadT<T>>(&payload_) : nullptr;
        if (payload == nullptr) ThrowNotOfType(T);
        return *payload;
    }

    // The id text a message's data starts with (data[0] by the bus's convention): none when its payload
    // carries no id, or an empty one, which is how a message without data is sent.
    const std::string* LeadingId() const;
    // The amount a message's data carries second (data[1]: an item's amount, a building's level); none when
    // its payload has no such value.
    std::optional<int> Amount() const;
    // The first value of a message's data read as a whole decimal number: a number it carries there, or an
    // id text that is one; none otherwise.
    std::optional<int> LeadingNumber() const;

private:
    Message(ZelMessageType t, MessagePayloadStorage payload)
        : type(t)
        , payload_(std::move(payload)) {}

    [[noreturn]] void ThrowNotOfType(ZelMessageType asked) const;

    MessagePayloadStorage payload_;
};

} // namespace game
