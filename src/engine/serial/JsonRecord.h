// The plain-record JSON mapper: records declared once with ENGINE_FIELDS, written and read by streaming.
//
// Writing gives compact JSON with members in declared order. Reading matches members by name, leaves
// absent members at the constructor's value, ignores unknown members, replaces lists whole and stops the
// whole read at the first member of the wrong kind (a read never half-succeeds silently).
//
// Supported member types: bool, integers (range-checked on reading), float (read as single precision),
// double, std::string, enums (as their integer), std::vector<T>, std::optional<T> (absent: written as the
// zero form of T, so a missing string is "", a missing list [], a missing record its zero values; JSON
// null reads as absent) and nested records. A JSON null for a non-optional member keeps its value; a text
// that is JSON null as a whole is no value and fails to read, whatever is read from it.
//
// A converter gives one member its own form (engine::Field(name, &T::member, Converter{})):
//     static void Write(engine::JsonWriter&, const M&);
//     static bool Read(const engine::JsonScalar&, M&, std::string& error);  // false fails the whole read
//       (or Read(value, member, error, reader), to see the read's options and where the value stands)
//     static void WriteZero(engine::JsonWriter&);                             // optional
//     static constexpr const char* expected = "...";                          // optional, for messages
// or, in place of Read and expected, static constexpr const JsonValueOps* readOps (the member is read by
// those operations, objects and lists too), and optionally ToMsgPack / FromMsgPack (see MsgPackRecord.h).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/serial/JsonSaxReader.h"
#include "engine/serial/JsonWriter.h"
#include "engine/serial/ListLimit.h"
#include "engine/serial/RecordFields.h"

namespace engine {

template <class T, class Enable = void> struct JsonCodec;

namespace json_detail {

template <class Converter> constexpr const char* ConverterExpected() {
    if constexpr (requires { Converter::expected; }) {
        return Converter::expected;
    } else {
        return "a value";
    }
}

// Fails the read with "number <text> <what>", a long text cut short: the message says which member, not
// the whole input. Out of line, as the message is built only when a read fails.
bool FailNumber(JsonSaxReader& reader, std::string_view text, std::string_view what);

template <class Integer> bool ReadInteger(JsonSaxReader& reader, Integer& out, const JsonScalar& value) {
    switch (value.kind) {
    case JsonScalar::Kind::Number:
        // A whole number written with a fraction or exponent ("3.0", "1e3") is still that number.
        if (const std::optional<Integer> whole = value.AsInteger<Integer>()) {
            out = *whole;
            return true;
        }
        return FailNumber(reader, value.text, "is not an integer in range");
    case JsonScalar::Kind::Null:
        return true;
    default:
        return reader.TypeError("an integer", value.KindName());
    }
}

template <class Real> bool ReadReal(JsonSaxReader& reader, Real& out, const JsonScalar& value) {
    switch (value.kind) {
    case JsonScalar::Kind::Number:
        // Rounded once, from the text to Real: a float member is never rounded through a double first.
        if (const std::optional<Real> real = value.AsReal<Real>()) {
            out = *real;
            return true;
        }
        return FailNumber(reader, value.text, "is out of range");
    case JsonScalar::Kind::Null:
        return true;
    default:
        return reader.TypeError("a number", value.KindName());
    }
}

template <class Record, std::size_t I> void* AccessField(void* record) {
    constexpr auto& field = std::get<I>(recordFields<Record>);
    using Owner = typename std::remove_cvref_t<decltype(field)>::OwnerType;
    Owner* owner = static_cast<Record*>(record);
    return &(owner->*field.member);
}

template <class Member, class Converter> struct ConvertedCodec {
    static bool Scalar(JsonSaxReader& reader, void* target, const JsonScalar& value) {
        std::string error;
        Member& member = *static_cast<Member*>(target);
        bool ok = false;
        if constexpr (requires { Converter::Read(value, member, error, reader); }) {
            ok = Converter::Read(value, member, error, reader);
        } else {
            ok = Converter::Read(value, member, error);
        }
        if (ok) return true;
        return reader.Fail(error.empty() ? std::string("unreadable value") : error);
    }
    static constexpr JsonValueOps ops{ConverterExpected<Converter>(), &Scalar, nullptr, nullptr};
};

template <class Field> constexpr const JsonValueOps* FieldOps() {
    using Member = typename Field::MemberType;
    using Converter = typename Field::ConverterType;
    if constexpr (std::is_same_v<Converter, NoConverter>) {
        return &JsonCodec<Member>::ops;
    } else if constexpr (requires { Converter::readOps; }) {
        return Converter::readOps;
    } else {
        return &ConvertedCodec<Member, Converter>::ops;
    }
}

template <class Record, std::size_t... I> constexpr auto MakeFieldTable(std::index_sequence<I...>) {
    using Fields = std::remove_cvref_t<decltype(recordFields<Record>)>;
    return std::array<JsonFieldEntry, sizeof...(I)>{JsonFieldEntry{
        std::get<I>(recordFields<Record>).name, std::get<I>(recordFields<Record>).length,
        NameHead(std::get<I>(recordFields<Record>).name, std::get<I>(recordFields<Record>).length),
        &AccessField<Record, I>, FieldOps<std::tuple_element_t<I, Fields>>()}...};
}

template <class Record>
inline constexpr auto
    fieldTable = MakeFieldTable<Record>(std::make_index_sequence<recordFieldCount<Record>>{});

template <class Owner, class Member, class Converter, class Record>
void WriteField(JsonWriter& writer, const Record& record, const FieldInfo<Owner, Member, Converter>& field) {
    writer.Key(field.name, field.length);
    const Owner& owner = record;
    if constexpr (std::is_same_v<Converter, NoConverter>) {
        JsonCodec<Member>::Write(writer, owner.*field.member);
    } else {
        Converter::Write(writer, owner.*field.member);
    }
}

template <class Owner, class Member, class Converter>
void WriteFieldZero(JsonWriter& writer, const FieldInfo<Owner, Member, Converter>& field) {
    writer.Key(field.name, field.length);
    if constexpr (std::is_same_v<Converter, NoConverter>) {
        JsonCodec<Member>::WriteZero(writer);
    } else if constexpr (requires { Converter::WriteZero(writer); }) {
        Converter::WriteZero(writer);
    } else {
        Converter::Write(writer, Member{});
    }
}

} // namespace json_detail

template <> struct JsonCodec<bool> {
    static void Write(JsonWriter& w, bool v) { w.Bool(v); }
    static void WriteZero(JsonWriter& w) { w.Bool(false); }
    static bool Scalar(JsonSaxReader& reader, void* target, const JsonScalar& value) {
        if (value.kind == JsonScalar::Kind::Bool) {
            *static_cast<bool*>(target) = value.boolean;
            return true;
        }
        if (value.kind == JsonScalar::Kind::Null) return true;
        return reader.TypeError("a boolean", value.KindName());
    }
    static constexpr JsonValueOps ops{"a boolean", &Scalar, nullptr, nullptr};
};

template <class T> struct JsonCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Write(JsonWriter& w, T v) {
        if constexpr (std::is_signed_v<T> && sizeof(T) <= 4) {
            w.Int(static_cast<std::int32_t>(v));
        } else if constexpr (std::is_signed_v<T>) {
            w.Int64(static_cast<std::int64_t>(v));
        } else {
            w.Uint64(static_cast<std::uint64_t>(v));
        }
    }
    static void WriteZero(JsonWriter& w) { w.Int(0); }
    static bool Scalar(JsonSaxReader& reader, void* target, const JsonScalar& value) {
        return json_detail::ReadInteger(reader, *static_cast<T*>(target), value);
    }
    static constexpr JsonValueOps ops{"an integer", &Scalar, nullptr, nullptr};
};

template <class T> struct JsonCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    using Underlying = std::underlying_type_t<T>;
    static void Write(JsonWriter& w, T v) { JsonCodec<Underlying>::Write(w, static_cast<Underlying>(v)); }
    static void WriteZero(JsonWriter& w) { w.Int(0); }
    static bool Scalar(JsonSaxReader& reader, void* target, const JsonScalar& value) {
        Underlying raw = static_cast<Underlying>(*static_cast<T*>(target));
        if (!json_detail::ReadInteger(reader, raw, value)) return false;
        *static_cast<T*>(target) = static_cast<T>(raw);
        return true;
    }
    static constexpr JsonValueOps ops{"an integer", &Scalar, nullptr, nullptr};
};

template <> struct JsonCodec<float> {
    static void Write(JsonWriter& w, float v) { w.Float(v); }
    static void WriteZero(JsonWriter& w) { w.Int(0); }
    static bool Scalar(JsonSaxReader& reader, void* target, const JsonScalar& value) {
        return json_detail::ReadReal(reader, *static_cast<float*>(target), value);
    }
    static constexpr JsonValueOps ops{"a number", &Scalar, nullptr, nullptr};
};

template <> struct JsonCodec<double> {
    static void Write(JsonWriter& w, double v) { w.Double(v); }
    static void WriteZero(JsonWriter& w) { w.Int(0); }
    static bool Scalar(JsonSaxReader& reader, void* target, const JsonScalar& value) {
        return json_detail::ReadReal(reader, *static_cast<double*>(target), value);
    }
    static constexpr JsonValueOps ops{"a number", &Scalar, nullptr, nullptr};
};

template <> struct JsonCodec<std::string> {
    static void Write(JsonWriter& w, const std::string& v) { w.String(v); }
    static void WriteZero(JsonWriter& w) { w.String({}); }
    static bool Scalar(JsonSaxReader& reader, void* target, const JsonScalar& value) {
        switch (value.kind) {
        case JsonScalar::Kind::String:
            static_cast<std::string*>(target)->assign(value.text);
            return true;
        case JsonScalar::Kind::Null:
            return true;
        case JsonScalar::Kind::Number:
            // The number's own text, as written: a general JSON library takes it the same way.
            if (!reader.Options().numbersAsText) break;
            static_cast<std::string*>(target)->assign(value.text);
            return true;
        case JsonScalar::Kind::Bool:
            break;
        }
        return reader.TypeError("a string", value.KindName());
    }
    static constexpr JsonValueOps ops{"a string", &Scalar, nullptr, nullptr};
};

template <class T, class A> struct JsonCodec<std::vector<T, A>> {
    static_assert(!std::is_same_v<T, bool>,
                  "std::vector<bool> has no addressable elements; use a vector of int");
    using Vector = std::vector<T, A>;

    static void Write(JsonWriter& w, const Vector& v) {
        w.StartArray();
        for (const T& item : v)
            JsonCodec<T>::Write(w, item);
        w.EndArray();
    }
    static void WriteZero(JsonWriter& w) {
        w.StartArray();
        w.EndArray();
    }
    static const JsonValueOps* Element(JsonFrame& frame, void*& target) {
        Vector& v = *static_cast<Vector*>(frame.target);
        v.emplace_back();
        target = &v.back();
        return &JsonCodec<T>::ops;
    }
    static constexpr JsonContainerOps container{false, nullptr, 0, &Element, ListLimit<T>::value, sizeof(T)};
    static bool Scalar(JsonSaxReader& reader, void*, const JsonScalar& value) {
        if (value.kind == JsonScalar::Kind::Null) return true;
        return reader.TypeError("an array", value.KindName());
    }
    static bool StartArray(JsonSaxReader& reader, void* target) {
        static_cast<Vector*>(target)->clear();
        return reader.PushContainer(&container, target);
    }
    static constexpr JsonValueOps ops{"an array", &Scalar, nullptr, &StartArray};
};

template <class T> struct JsonCodec<std::optional<T>> {
    static void Write(JsonWriter& w, const std::optional<T>& v) {
        if (v) {
            JsonCodec<T>::Write(w, *v);
        } else {
            JsonCodec<T>::WriteZero(w);
        }
    }
    static void WriteZero(JsonWriter& w) { JsonCodec<T>::WriteZero(w); }
    static T& Fill(void* target) {
        auto& optional = *static_cast<std::optional<T>*>(target);
        if (!optional) optional.emplace();
        return *optional;
    }
    static bool Scalar(JsonSaxReader& reader, void* target, const JsonScalar& value) {
        if (value.kind == JsonScalar::Kind::Null) {
            static_cast<std::optional<T>*>(target)->reset();
            return true;
        }
        if (JsonCodec<T>::ops.scalar == nullptr)
            return reader.TypeError(JsonCodec<T>::ops.expected, value.KindName());
        return JsonCodec<T>::ops.scalar(reader, &Fill(target), value);
    }
    static bool StartObject(JsonSaxReader& reader, void* target) {
        if (JsonCodec<T>::ops.startObject == nullptr)
            return reader.TypeError(JsonCodec<T>::ops.expected, "an object");
        return JsonCodec<T>::ops.startObject(reader, &Fill(target));
    }
    static bool StartArray(JsonSaxReader& reader, void* target) {
        if (JsonCodec<T>::ops.startArray == nullptr)
            return reader.TypeError(JsonCodec<T>::ops.expected, "an array");
        return JsonCodec<T>::ops.startArray(reader, &Fill(target));
    }
    static constexpr JsonValueOps ops{JsonCodec<T>::ops.expected, &Scalar, &StartObject, &StartArray};
};

template <Record T> struct JsonCodec<T> {
    static void Write(JsonWriter& w, const T& record) {
        w.StartObject();
        std::apply([&](const auto&... field) { (json_detail::WriteField(w, record, field), ...); },
                   recordFields<T>);
        w.EndObject();
    }
    static void WriteZero(JsonWriter& w) {
        w.StartObject();
        std::apply([&](const auto&... field) { (json_detail::WriteFieldZero(w, field), ...); },
                   recordFields<T>);
        w.EndObject();
    }
    static constexpr JsonContainerOps container{
        true, json_detail::fieldTable<T>.data(), json_detail::fieldTable<T>.size(), nullptr, 0, 0};
    static bool Scalar(JsonSaxReader& reader, void*, const JsonScalar& value) {
        if (value.kind == JsonScalar::Kind::Null) return true;
        return reader.TypeError("an object", value.KindName());
    }
    static bool StartObject(JsonSaxReader& reader, void* target) {
        return reader.PushContainer(&container, target);
    }
    static constexpr JsonValueOps ops{"an object", &Scalar, &StartObject, nullptr};
};

// A converter for an optional member of a record that outside services read with a general JSON library:
// unset is written as null, as such a library writes an empty reference (the mapper's own form is the zero
// value of T). It reads as the optional does.
template <class T> struct NullWhenUnset {
    static void Write(JsonWriter& w, const std::optional<T>& value) {
        if (value) {
            JsonCodec<T>::Write(w, *value);
        } else {
            w.Null();
        }
    }
    static void WriteZero(JsonWriter& w) { w.Null(); }
    static constexpr const JsonValueOps* readOps = &JsonCodec<std::optional<T>>::ops;
};

// The one-member wrapper through which JSON arrays are read and written: {"Items": [...]}.
template <class T> struct JsonItems {
    std::vector<T> Items;
    ENGINE_FIELDS(JsonItems, Items)
};

class JsonRecord {
public:
    template <class T> static std::string ToJson(const T& value) {
        return JsonWriter::Write(
            [](JsonWriter& writer, const void* v) { JsonCodec<T>::Write(writer, *static_cast<const T*>(v)); },
            &value);
    }
    // The same into `out`, whose text is replaced and whose storage is reused.
    template <class T> static void ToJson(const T& value, TextBuffer& out) {
        JsonWriter::Write(
            [](JsonWriter& writer, const void* v) { JsonCodec<T>::Write(writer, *static_cast<const T*>(v)); },
            &value, out);
    }

    // Reads into an existing value: members absent from the text keep what `value` holds. On failure
    // `value` may be partly filled; FromJson leaves the caller's data alone instead.
    template <class T>
    static bool Overwrite(std::string_view text, T& value, std::string* error = nullptr,
                          JsonReadOptions options = {}) {
        return JsonSaxReader::Read(text, &value, &JsonCodec<T>::ops, error, options);
    }

    // A new T (its constructor's values) filled from the text; none when the text is not JSON of T.
    template <class T>
    static std::optional<T> FromJson(std::string_view text, std::string* error = nullptr,
                                     JsonReadOptions options = {}) {
        std::optional<T> value(std::in_place);
        if (!Overwrite(text, *value, error, options)) value.reset();
        return value;
    }

    // A bare JSON array, read by placing it as the member Items of an object, exactly as written:
    // "{ \"Items\": " + json + "}". "[]" gives an empty list; text that is not an array fails, "null"
    // too (as the member of the wrapper it would keep the list empty).
    template <class T>
    static std::optional<std::vector<T>> ArrayFromJson(std::string_view json, std::string* error = nullptr,
                                                       JsonReadOptions options = {}) {
        if (IsNullText(json)) {
            if (error) *error = "expected an array, got null";
            return std::nullopt;
        }
        std::string wrapped;
        wrapped.reserve(json.size() + 12);
        wrapped.append("{ \"Items\": ").append(json).append("}");
        return ItemsFromJson<T>(wrapped, error, options);
    }

    // Text that already has the form {"Items": [...]}.
    template <class T>
    static std::optional<std::vector<T>> ItemsFromJson(std::string_view json, std::string* error = nullptr,
                                                       JsonReadOptions options = {}) {
        auto wrapper = FromJson<JsonItems<T>>(json, error, options);
        if (!wrapper) return std::nullopt;
        return std::move(wrapper->Items);
    }

    // The text is the JSON literal null, with white space around it at most.
    static bool IsNullText(std::string_view text) {
        const auto first = text.find_first_not_of(" \t\r\n");
        if (first == std::string_view::npos) return false;
        const auto last = text.find_last_not_of(" \t\r\n");
        return text.substr(first, last - first + 1) == "null";
    }

    // {"Items":[...]}.
    template <class T> static std::string ArrayToJson(const std::vector<T>& items) {
        JsonWriter writer;
        writer.StartObject();
        writer.Key("Items", 5);
        JsonCodec<std::vector<T>>::Write(writer, items);
        writer.EndObject();
        return writer.Take();
    }
};

} // namespace engine
