// A reader that turns reply bytes into a value of one type.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

namespace Vorn {

using Bytes = std::span<const std::uint8_t>;

// What a reader throws when the bytes are not a T; the serialiser catches it.
class DeserializeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// None is "no value": what an empty reply gives for a record, and what a failed read gives.
template <class T> class IResponseFormatter {
public:
    virtual ~IResponseFormatter() = default;
    virtual std::optional<T> Deserialize(Bytes bytes) = 0;
};

} // namespace Vorn
