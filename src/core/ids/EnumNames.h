// An enumeration's own name table: what Utils::ConvertStringToEnum reads an enumerator's name through.
#pragma once

#include <span>
#include <string_view>

namespace game {

template <class E> struct EnumMember {
    E value;
    std::string_view name;
};

// The enumeration's name (for messages) and every member with its name as written in code. C++ has no
// reflection of enumerators, so an enumeration that can be read by name declares, in its own namespace,
//     EnumNameTable<E> EnumNames(E);
// which argument-dependent look-up finds; the argument only selects the overload.
template <class E> struct EnumNameTable {
    std::string_view enumName;
    std::span<const EnumMember<E>> members;
};

} // namespace game
