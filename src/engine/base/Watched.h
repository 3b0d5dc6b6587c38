// A public field that tells its owner when it takes a different value, read and written like the value.
#pragma once

#include <concepts>
#include <iosfwd>
#include <type_traits>
#include <utility>

namespace engine {

// What a Watched field calls on a change. Components whose public fields feed a cache (the layout inputs
// of a text, a group's spacing) implement it and mark that cache.
class WatchedOwner {
public:
    virtual void OnWatchedChanged() = 0;

protected:
    ~WatchedOwner() = default;
};

// Assigning a value equal to the current one changes nothing and tells no one, so code that sets a field
// every frame to what it already holds costs its owner no work. Members of the value cannot be written in
// place (`field->x = 1` does not compile): assign the whole value.
template <class T> class Watched {
public:
    Watched(WatchedOwner* owner, T value = T{})
        : value_(std::move(value))
        , owner_(owner) {}
    // A copy would tell the wrong owner.
    Watched(const Watched&) = delete;
    Watched& operator=(const Watched& other) { return *this = other.value_; }

    Watched& operator=(const T& value) {
        if (!(value_ == value)) {
            value_ = value;
            owner_->OnWatchedChanged();
        }
        return *this;
    }
    Watched& operator=(T&& value) {
        if (!(value_ == value)) {
            value_ = std::move(value);
            owner_->OnWatchedChanged();
        }
        return *this;
    }

    const T& get() const { return value_; }
    operator const T&() const { return value_; } // NOLINT: reads as the plain value

    // Members of the value; for a pointer-like value (a sprite handle) the members of what it points to.
    decltype(auto) operator->() const {
        if constexpr (requires { value_.operator->(); }) {
            return (value_);
        } else {
            return &value_;
        }
    }
    decltype(auto) operator*() const requires requires(const T& v) { *v; }
    { return *value_; }
    // Pointer-like values test as they do; plain ones convert instead.
    explicit operator bool() const
        requires(!std::is_arithmetic_v<T> && !std::is_enum_v<T> && std::is_constructible_v<bool, const T&>) {
        return static_cast<bool>(value_);
    }

    template <class U>
    requires(!std::same_as<std::remove_cvref_t<U>, Watched>) && requires(const T& a, const U& b) {
        { a == b } -> std::convertible_to<bool>;
    }
    friend bool operator==(const Watched& a, const U& b) { return a.value_ == b; }
    friend bool operator==(const Watched& a, const Watched& b) { return a.value_ == b.value_; }

    friend std::ostream& operator<<(std::ostream& os, const Watched& w) requires
        requires(std::ostream& o, const T& v) {
        o << v;
    }
    { return os << w.value_; }

private:
    T value_;
    WatchedOwner* owner_;
};

} // namespace engine
