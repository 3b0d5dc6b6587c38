// The {item id, amount} pair of saved records, design sheets and messages; the amount travels as text.
#pragma once

#include "engine/serial/JsonRecord.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace game {

// The amount of a CountObject in JSON: written as its decimal text ("70"), read leniently
// (CountObject::ParseCount).
struct CountText {
    static constexpr const char* expected = "a count";
    static void Write(engine::JsonWriter& writer, const int& count);
    static void WriteZero(engine::JsonWriter& writer);
    // An amount that cannot be read becomes 1 and is logged with its text and where it stands, the rest of
    // the record still reads; where the read refuses stand-ins (design sheets) it fails the read instead.
    static bool Read(const engine::JsonScalar& value, int& count, std::string& error,
                     const engine::JsonSaxReader& reader);
};

struct CountObject {
    std::string id;
    int count = 0;

    CountObject() = default;
    CountObject(std::string id_, int count_)
        : id(std::move(id_))
        , count(count_) {}

    // The placeholder for no item.
    static CountObject Zero() { return CountObject("ss_004", 0); }

    static bool Equals(const CountObject& x, const CountObject& y) {
        return x.id == y.id && x.count == y.count;
    }
    // Stable hash of the text id + "_" + count.
    static std::size_t GetHashCode(const CountObject& value);
    bool operator==(const CountObject&) const = default;

    // A saved amount text: a decimal number (white space and a sign allowed); else the earlier scrambled
    // form, un-scrambled and cut at its first lowercase letter; else 1, with an error logged.
    static int ParseCount(std::string_view text);
    // The same without the stand-in: none when neither form reads; `cut` (when given) is then the
    // un-scrambled text cut as above.
    static std::optional<int> TryParseCount(std::string_view text, std::string* cut = nullptr);

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("id", &CountObject::id),
                               engine::Field("count", &CountObject::count, CountText{}));
    }
};

} // namespace game
