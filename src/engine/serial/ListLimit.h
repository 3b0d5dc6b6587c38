// What a record read from outside bytes may cost in list elements, shared by the JSON and MessagePack
// mappers.
#pragma once

#include <algorithm>
#include <cstddef>

namespace engine {

// The most elements a list of T read from JSON or MessagePack may hold. A text spends as little as two
// bytes ("{}", one byte of MessagePack) on an element that costs a whole T in memory, so without a cap a
// reply of a few megabytes could allocate gigabytes. By default a list may take 16 MiB of elements (at least
// 1024 of them), far beyond what any saved record, sheet or reply of the game holds; a list kind with a
// known bound specialises it. A longer list fails the read, which the caller logs.
template <class T> struct ListLimit {
    static constexpr std::size_t value = std::max<std::size_t>(1024, (std::size_t{16} << 20) / sizeof(T));
};

// What the elements of all lists of one read may cost together: 32 bytes per byte of input, and 16 MiB
// whatever the input. Lists inside list elements each have their own cap, so the caps alone would let a
// short input of many small lists of large elements add up; a read past this budget fails. Whatever the
// game writes stays far below it: each element written takes about as many bytes of text as of memory.
struct ElementBudget {
    static constexpr std::size_t kPerInputByte = 32;
    static constexpr std::size_t kFloor = std::size_t{16} << 20;

    static constexpr std::size_t For(std::size_t inputSize) {
        return std::max(kFloor, inputSize * kPerInputByte);
    }
};

} // namespace engine
