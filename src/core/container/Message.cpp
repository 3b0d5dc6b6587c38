// A bus message: the failure of reading one as another type, kept out of the handlers' inlined reads.
#include "core/container/Message.h"

#include <charconv>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace game {

// Reads a message's data without the caller knowing its payload struct, and reports a typed read
// that asked for the wrong type. LeadingId and Amount visit the stored variant and choose a branch
// per struct at compile time. LeadingNumber asks LeadingId first and visits the payload itself
// only when there is no id text.
void Message::ThrowNotOfType(ZelMessageType asked) const {
    throw std::invalid_argument(std::string("a message ") + ZelMessageTypeName(type) + " read as " +
                                ZelMessageTypeName(asked));
}

const std::string* Message::LeadingId() const {
    const std::string* id = std::visit(
        [](const auto& payload) -> const std::string* {
            using P = std::decay_t<decltype(payload)>;
            // The choice goes by struct, so message types sharing one struct behave alike. A
            // struct not listed here yields no id, even if it holds a string, as FinishTimePayload
            // does.
            if constexpr (std::is_same_v<P, ReceiveItemPayload> || std::is_same_v<P, ItemAmountPayload> ||
                          std::is_same_v<P, MiningResourcePayload> || std::is_same_v<P, BuildHousePayload> ||
                          std::is_same_v<P, IdPayload> || std::is_same_v<P, PlaceDecorationPayload>) {
                // The pointer aims into this message's own payload, so it must not be kept longer
                // than the message.
                return &payload.id;
            } else {
                return nullptr;
            }
        },
        payload_);
    return id != nullptr && !id->empty() ? id : nullptr;
}

// An amount of 0 comes back as 0; only a struct without such a value gives an empty result.
std::optional<int> Message::Amount() const {
    return std::visit(
        [](const auto& payload) -> std::optional<int> {
            using P = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<P, ReceiveItemPayload> || std::is_same_v<P, ItemAmountPayload>) {
                return payload.amount;
            } else if constexpr (std::is_same_v<P, BuildHousePayload>) {
                return payload.level;
            } else {
                return std::nullopt;
            }
        },
        payload_);
}

std::optional<int> Message::LeadingNumber() const {
    if (const std::string* id = LeadingId()) {
        int value = 0;
        const char* end = id->data() + id->size();
        const auto [at, error] = std::from_chars(id->data(), end, value);
        // The whole text must be a number that fits an int: "12" gives 12, "12a" stops at the
        // letter and gives none, and "99999999999" is out of range and gives none.
        if (error != std::errc() || at != end) return std::nullopt;
        return value;
    }
    return std::visit(
        [](const auto& payload) -> std::optional<int> {
            using P = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<P, PassiveTutorialPayload>) {
                return payload.id;
            } else if constexpr (std::is_same_v<P, ShowTabPayload>) {
                return payload.index;
            } else if constexpr (std::is_same_v<P, ExpPayload>) {
                return payload.exp;
            } else {
                return std::nullopt;
            }
        },
        payload_);
}

} // namespace game
