// A bus message: a type and a payload whose layout is fixed per type (data[0] an id, data[1] an amount).
#pragma once

#include "core/container/ZelMessageType.h"

#include <any>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace game {

struct Message {
    ZelMessageType type = ZelMessageType::None;
    std::vector<std::any> data; // empty: no data

    Message() = default;
    // Text literals are stored as std::string so that handlers read them as strings.
    template <class... Args>
    explicit Message(ZelMessageType t, Args&&... args)
        : type(t) {
        data.reserve(sizeof...(Args));
        (data.emplace_back(Stored(std::forward<Args>(args))), ...);
    }

    bool HasData() const { return !data.empty(); }
    std::size_t Count() const { return data.size(); }

    // The value at `index` when it is there and of type T; none otherwise.
    template <class T> const T* Get(std::size_t index) const {
        return index < data.size() ? std::any_cast<T>(&data[index]) : nullptr;
    }
    // The value at `index`; a missing value or another type is the handler's error.
    template <class T> const T& At(std::size_t index) const {
        const T* value = Get<T>(index);
        if (value == nullptr)
            throw std::invalid_argument("message data has no value of that type at this index");
        return *value;
    }

private:
    template <class T> static auto Stored(T&& value) {
        if constexpr (std::is_convertible_v<T, const char*>) {
            return std::string(value);
        } else {
            return std::decay_t<T>(std::forward<T>(value));
        }
    }
};

} // namespace game
