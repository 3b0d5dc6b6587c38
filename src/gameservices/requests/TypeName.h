// The full name of a reply type as the client's error lines print it ("Vorn.LoginResponse").
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace Vorn {

// GCC 12 reports a possible overlap in the name edits below (its -Wrestrict and
// -Wstringop-overflow false positives on std::string edits, GCC bug 105329); silenced here only.
#if defined(__GNUC__) && !defined(__clang__) // the two warnings are GCC's own
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
template <class T> struct TypeName {
    static std::string Get() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
        for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1))
            name.replace(at, 2, ".");
        return name;
    }
};

template <> struct TypeName<std::string> {
    static std::string Get() { return "System.String"; }
};

template <class T, class A> struct TypeName<std::vector<T, A>> {
    static std::string Get() { return TypeName<T>::Get() + "[]"; }
};

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

} // namespace Vorn
