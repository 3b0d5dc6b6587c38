// MessagePack array-form records: a record is an array of its members in declared order, no names.
//
// Built on nlohmann-json's MessagePack support and the member lists of RecordFields.h. Writing: strings as
// UTF-8 strings, integers in their smallest form, bool, enums as integers, lists as arrays, a record as an
// array of its members; an absent optional (string, list, record) is nil. Reading: nil gives an absent
// optional (and leaves any other member as constructed); an array longer than the record has its extra
// elements skipped; a shorter one leaves the missing tail at the constructor's values. Any element of the
// wrong kind fails the whole read.
//
// A converter (see JsonRecord.h) may add
//     static nlohmann::json ToMsgPack(const M&);
//     static bool FromMsgPack(const nlohmann::json&, M&, std::string& error);
// otherwise the member travels in the form of its own type.
//
// A record with a hand-made codec declares it with MsgPackCodec.h alone and defines it in its .cpp, so a
// header that many files include stays clear of nlohmann-json's full header.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/serial/ListLimit.h"
#include "engine/serial/MsgPackCodec.h"
#include "engine/serial/RecordFields.h"

namespace engine {

// The reading context: what failed and where ("parameters[1].value: expected a string, got an integer").
class MsgPackReadContext {
public:
    // `elementBudget`: the bytes the lists of this read may spend on elements (see ListLimit.h).
    explicit MsgPackReadContext(std::size_t elementBudget = ElementBudget::kFloor)
        : elementBudget_(elementBudget) {}

    bool Fail(std::string message);
    bool TypeError(const char* expected, const nlohmann::json& got);
    void Enter(const char* name) { path_.push_back({name, 0}); }
    void EnterIndex(std::size_t index) { path_.push_back({nullptr, index}); }
    void Leave() { path_.pop_back(); }
    const std::string& Error() const { return error_; }

    // Takes room for `count` elements of `size` bytes from the budget; false (with the error set) when
    // the list is longer than its kind holds or the budget has no room left.
    bool TakeElements(std::size_t count, std::size_t limit, std::size_t size);

private:
    struct Step {
        const char* name;
        std::size_t index;
    };
    std::vector<Step> path_;
    std::string error_;
    std::size_t elementBudget_;
};

template <> struct MsgPackCodec<bool> {
    static nlohmann::json To(bool v) { return v; }
    static bool From(const nlohmann::json& j, bool& out, MsgPackReadContext& context) {
        if (j.is_null()) return true;
        if (!j.is_boolean()) return context.TypeError("a boolean", j);
        out = j.get<bool>();
        return true;
    }
};

template <class T>
struct MsgPackCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static nlohmann::json To(T v) {
        if constexpr (std::is_signed_v<T>) {
            return static_cast<std::int64_t>(v);
        } else {
            return static_cast<std::uint64_t>(v);
        }
    }
    static bool From(const nlohmann::json& j, T& out, MsgPackReadContext& context) {
        using Limits = std::numeric_limits<T>;
        if (j.is_null()) return true;
        if (j.is_number_unsigned()) {
            auto v = j.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(Limits::max()))
                return context.Fail("integer " + std::to_string(v) + " out of range");
            out = static_cast<T>(v);
            return true;
        }
        if (j.is_number_integer()) {
            auto v = j.get<std::int64_t>();
            bool fits = std::is_signed_v<T> ? (v >= static_cast<std::int64_t>(Limits::min()) &&
                                               v <= static_cast<std::int64_t>(Limits::max()))
                                            : (v >= 0 && static_cast<std::uint64_t>(v) <= Limits::max());
            if (!fits) return context.Fail("integer " + std::to_string(v) + " out of range");
            out = static_cast<T>(v);
            return true;
        }
        return context.TypeError("an integer", j);
    }
};

template <class T> struct MsgPackCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    using Underlying = std::underlying_type_t<T>;
    static nlohmann::json To(T v) { return MsgPackCodec<Underlying>::To(static_cast<Underlying>(v)); }
    static bool From(const nlohmann::json& j, T& out, MsgPackReadContext& context) {
        Underlying raw = static_cast<Underlying>(out);
        if (!MsgPackCodec<Underlying>::From(j, raw, context)) return false;
        out = static_cast<T>(raw);
        return true;
    }
};

template <class T> struct MsgPackCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static nlohmann::json To(T v) { return static_cast<double>(v); }
    static bool From(const nlohmann::json& j, T& out, MsgPackReadContext& context) {
        if (j.is_null()) return true;
        if (!j.is_number()) return context.TypeError("a number", j);
        out = static_cast<T>(j.get<double>());
        return true;
    }
};

template <> struct MsgPackCodec<std::string> {
    static nlohmann::json To(const std::string& v) { return v; }
    static bool From(const nlohmann::json& j, std::string& out, MsgPackReadContext& context) {
        if (j.is_null()) return true;
        if (!j.is_string()) return context.TypeError("a string", j);
        out = j.get_ref<const std::string&>();
        return true;
    }
};

template <class T, class A> struct MsgPackCodec<std::vector<T, A>> {
    static nlohmann::json To(const std::vector<T, A>& v) {
        nlohmann::json array = nlohmann::json::array();
        for (const T& item : v)
            array.push_back(MsgPackCodec<T>::To(item));
        return array;
    }
    static bool From(const nlohmann::json& j, std::vector<T, A>& out, MsgPackReadContext& context) {
        if (j.is_null()) return true;
        if (!j.is_array()) return context.TypeError("an array", j);
        if (!context.TakeElements(j.size(), ListLimit<T>::value, sizeof(T))) return false;
        std::vector<T, A> items;
        items.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            T item{};
            context.EnterIndex(i);
            if (!MsgPackCodec<T>::From(j[i], item, context)) return false;
            context.Leave();
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    }
};

template <class T> struct MsgPackCodec<std::optional<T>> {
    static nlohmann::json To(const std::optional<T>& v) {
        return v ? MsgPackCodec<T>::To(*v) : nlohmann::json();
    }
    static bool From(const nlohmann::json& j, std::optional<T>& out, MsgPackReadContext& context) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        if (!out) out.emplace();
        return MsgPackCodec<T>::From(j, *out, context);
    }
};

namespace msgpack_detail {

template <class Owner, class Member, class Converter, class Record>
void PutField(nlohmann::json& array, const Record& record, const FieldInfo<Owner, Member, Converter>& field) {
    const Owner& owner = record;
    if constexpr (requires { Converter::ToMsgPack(owner.*field.member); }) {
        array.push_back(Converter::ToMsgPack(owner.*field.member));
    } else {
        array.push_back(MsgPackCodec<Member>::To(owner.*field.member));
    }
}

template <class Owner, class Member, class Converter, class Record>
bool GetField(const nlohmann::json& value, Record& record, const FieldInfo<Owner, Member, Converter>& field,
              MsgPackReadContext& context) {
    Owner& owner = record;
    context.Enter(field.name);
    bool ok;
    if constexpr (requires(std::string & e) { Converter::FromMsgPack(value, owner.*field.member, e); }) {
        std::string error;
        ok = Converter::FromMsgPack(value, owner.*field.member, error) ||
             context.Fail(error.empty() ? std::string("unreadable value") : error);
    } else {
        ok = MsgPackCodec<Member>::From(value, owner.*field.member, context);
    }
    if (ok) context.Leave();
    return ok;
}

} // namespace msgpack_detail

template <Record T> struct MsgPackCodec<T> {
    static nlohmann::json To(const T& record) {
        nlohmann::json array = nlohmann::json::array();
        std::apply([&](const auto&... field) { (msgpack_detail::PutField(array, record, field), ...); },
                   recordFields<T>);
        return array;
    }
    static bool From(const nlohmann::json& j, T& record, MsgPackReadContext& context) {
        if (j.is_null()) return true;
        if (!j.is_array()) return context.TypeError("an array", j);
        const std::size_t present = j.size();
        std::size_t index = 0;
        bool ok = true;
        // Element i fills member i; members past the array's end keep their values, extra elements are
        // skipped.
        std::apply(
            [&](const auto&... field) {
                ((ok = ok && (index >= present || msgpack_detail::GetField(j[index], record, field, context)),
                  ++index),
                 ...);
            },
            recordFields<T>);
        return ok;
    }
};

class MsgPackRecord {
public:
    // Refused rather than followed: no record nests this deep, and the decoder recurses per level.
    static constexpr std::size_t kMaxDepth = 500;

    template <class T> static std::vector<std::uint8_t> ToMsgPack(const T& value) {
        return nlohmann::json::to_msgpack(MsgPackCodec<T>::To(value));
    }

    template <class T> static nlohmann::json ToValue(const T& value) { return MsgPackCodec<T>::To(value); }

    // Reads into an existing value (absent tail members keep what `value` holds).
    template <class T>
    static bool Read(std::span<const std::uint8_t> bytes, T& value, std::string* error = nullptr) {
        nlohmann::json decoded;
        if (!Decode(bytes, decoded, error)) return false;
        return ReadValue(decoded, value, error, bytes.size());
    }

    // `inputSize`: the bytes `decoded` came from, which set what its lists may cost.
    template <class T>
    static bool ReadValue(const nlohmann::json& decoded, T& value, std::string* error = nullptr,
                          std::size_t inputSize = 0) {
        MsgPackReadContext context(ElementBudget::For(inputSize));
        if (MsgPackCodec<T>::From(decoded, value, context)) return true;
        if (error) *error = context.Error();
        return false;
    }

    // A new T from the bytes. None when they cannot be read (the reason in `error`) and also when they
    // hold nil, a record that is none (then `error` is left empty).
    template <class T>
    static std::optional<T> FromMsgPack(std::span<const std::uint8_t> bytes, std::string* error = nullptr) {
        nlohmann::json decoded;
        if (!Decode(bytes, decoded, error)) return std::nullopt;
        if (decoded.is_null()) {
            if (error) error->clear();
            return std::nullopt;
        }
        std::optional<T> value(std::in_place);
        if (!ReadValue(decoded, *value, error, bytes.size())) value.reset();
        return value;
    }

    // The MessagePack bytes as one value, refusing nesting deeper than kMaxDepth and trailing bytes.
    static bool Decode(std::span<const std::uint8_t> bytes, nlohmann::json& out,
                       std::string* error = nullptr);
};

} // namespace engine
