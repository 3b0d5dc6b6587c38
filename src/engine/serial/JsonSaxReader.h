// The streaming half of the plain-record mapper: RapidJSON SAX events routed into typed targets.
#pragma once

#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class JsonSaxReader;
struct JsonFrame;

// One JSON scalar as the reader met it; text points into the reader's buffer and lives only for the call.
struct JsonScalar {
    enum class Kind { Null, Bool, Number, String };
    Kind kind = Kind::Null;
    bool boolean = false;
    // Kind::String: the decoded text. Kind::Number: the number exactly as written; the reader converts no
    // number itself, so each member converts the text to its own type with std::from_chars, which is
    // exact for every form (a long run of zeros, a large exponent) and fails cleanly where it must.
    std::string_view text;
    // Kind::Number written plainly, as nearly every number is ("-12", "3.25": no exponent, at most 18
    // digits): the digits as one whole number and how many of them follow the point, read by the reader
    // as the text went by. The members take their value from these where the conversion is exact by
    // construction, and from the text otherwise, so the result is the same either way.
    bool plain = false;
    bool negative = false;
    std::uint8_t fractionDigits = 0;
    std::uint64_t digits = 0;

    const char* KindName() const;

    // The whole number the text writes, when it fits Integer: "12", also "12.0" or "1.2e1"; none for a
    // fraction, a value out of range or a text that is not a number.
    template <class Integer> std::optional<Integer> AsInteger() const {
        if (kind != Kind::Number) return std::nullopt;
        if (plain && fractionDigits == 0) {
            // digits < 10^18, so both signs fit a 64-bit integer; "-0" is 0.
            if (negative) {
                if (digits == 0) return Integer{0};
                if constexpr (std::is_unsigned_v<Integer>) {
                    return std::nullopt;
                } else {
                    const std::int64_t value = -static_cast<std::int64_t>(digits);
                    if (value < static_cast<std::int64_t>(std::numeric_limits<Integer>::min()))
                        return std::nullopt;
                    return static_cast<Integer>(value);
                }
            }
            if (digits > static_cast<std::uint64_t>(std::numeric_limits<Integer>::max())) return std::nullopt;
            return static_cast<Integer>(digits);
        }
        Integer value{};
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, value);
        if (ec == std::errc() && ptr == end) return value;
        if (ec == std::errc::result_out_of_range && ptr == end) return std::nullopt;
        // A fraction or an exponent: the value, when it is whole and in range.
        const std::optional<double> real = AsReal<double>();
        if (!real || std::trunc(*real) != *real) return std::nullopt;
        if (*real < static_cast<double>(std::numeric_limits<Integer>::min()) ||
            *real >= static_cast<double>(std::numeric_limits<Integer>::max()) + 1.0)
            return std::nullopt;
        return static_cast<Integer>(*real);
    }

    // The number rounded once to Real (float or double); none when it overflows Real or, not being zero,
    // underflows it.
    template <class Real> std::optional<Real> AsReal() const {
        if (kind != Kind::Number) return std::nullopt;
        if (plain) {
            // A whole number converts to Real rounded once. With a fraction, when the digits and the power
            // of ten are both exact in Real, one division rounds once too; otherwise the text decides.
            constexpr std::uint64_t kExactDigits = std::uint64_t{1} << std::numeric_limits<Real>::digits;
            constexpr int kExactPowers = std::is_same_v<Real, float> ? 10 : 22;
            if (fractionDigits == 0 || (digits <= kExactDigits && fractionDigits <= kExactPowers)) {
                Real value = static_cast<Real>(digits);
                if (fractionDigits != 0) value /= PowerOfTen<Real>(fractionDigits);
                return negative ? -value : value;
            }
        }
        Real value{};
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
        if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
        return value;
    }

private:
    template <class Real> static Real PowerOfTen(int n) {
        static constexpr Real kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        return kPowers[n];
    }
};

// What a read accepts beyond the strict forms.
struct JsonReadOptions {
    // A number where a text is declared reads as its decimal text (as general JSON libraries read a
    // number into a string member), instead of failing the read. Replies of outside services use it;
    // the game's own files keep the strict form.
    bool numbersAsText = false;
    // A converter that makes do with a stand-in for a value it cannot read (a saved count that reads as 1)
    // fails the read instead. Design sheets use it: a row that does not say what it means is refused.
    bool refuseStandIns = false;
};

// How one value type reacts to the events that can begin a value. A null entry means "not this type".
struct JsonValueOps {
    const char* expected;
    bool (*scalar)(JsonSaxReader& reader, void* target, const JsonScalar& value);
    bool (*startObject)(JsonSaxReader& reader, void* target);
    bool (*startArray)(JsonSaxReader& reader, void* target);
};

namespace json_detail {

// The first eight bytes of a name (fewer for a shorter one, the rest zero) as one word, in the machine's
// byte order: a member name is told apart by one comparison, and by the rest of it only when longer.
constexpr std::uint64_t NameHead(const char* name, std::size_t length) {
    std::uint64_t head = 0;
    for (std::size_t i = 0; i < length && i < 8; ++i) {
        const auto byte = static_cast<std::uint64_t>(static_cast<unsigned char>(name[i]));
        head |= std::endian::native == std::endian::little ? byte << (8 * i) : byte << (8 * (7 - i));
    }
    return head;
}

} // namespace json_detail

struct JsonFieldEntry {
    const char* name;
    std::size_t length;
    std::uint64_t head; // json_detail::NameHead of the name
    void* (*access)(void* record);
    const JsonValueOps* ops;
};

// An open object or array. Records carry their field table; arrays make room for their next element.
struct JsonContainerOps {
    bool isRecord;
    const JsonFieldEntry* fields;
    std::size_t fieldCount;
    const JsonValueOps* (*element)(JsonFrame& frame, void*& target);
    std::size_t maxElements; // arrays: a longer list fails the read
    std::size_t elementSize; // arrays: what one element costs, counted against the read's budget
};

struct JsonFrame {
    const JsonContainerOps* ops;
    void* target;
    std::ptrdiff_t field; // records: the member whose value comes next, -1 to skip it
    std::size_t index;    // arrays: elements begun so far
};

class JsonSaxReader {
public:
    // Deeper input is refused rather than followed: records are never that deep, a hostile text may be,
    // and RapidJSON's parser recurses once per level, so this limit also bounds its stack.
    static constexpr std::size_t kMaxDepth = 512;

    // Parse on this thread's reader, which keeps its buffers between reads; a read started inside another
    // (a converter reading JSON itself) gets a reader of its own.
    static bool Read(std::string_view text, void* target, const JsonValueOps* ops, std::string* error,
                     JsonReadOptions options = {});

    // Reads one JSON value into `target`. On failure Error() says what and where ("inventory[2].count: ...").
    bool Parse(std::string_view text, void* target, const JsonValueOps* ops, JsonReadOptions options = {});
    const std::string& Error() const { return error_; }
    const JsonReadOptions& Options() const { return options_; }

    // Opens an object or array for `target`; false (with the error set) when the input nests too deep.
    bool PushContainer(const JsonContainerOps* ops, void* target);
    bool TypeError(const char* expected, const char* got);
    bool Fail(std::string_view message);
    // Where the value being read stands ("inventory[2].count"); empty at the top.
    std::string Where() const { return Path(); }

    // Used by the parser's event handler in JsonSaxReader.cpp, and by it alone: the texts and names they
    // are given lie in the parse buffer (which has room to load a word past any of them), and OnNumber,
    // OnString, OnKey and OnEnd are defined in line there.
    bool OnScalar(const JsonScalar& value);
    bool OnNumber(std::string_view text); // as written
    bool OnString(std::string_view text); // decoded
    bool OnStartObject();
    bool OnStartArray();
    bool OnKey(const char* name, std::size_t length);
    bool OnEnd();

private:
    // The target and operations of the value that begins now (none: skip it); false when the read fails.
    bool NextValue(void*& target, const JsonValueOps*& ops);
    bool ValueTarget(void*& target, const JsonValueOps*& ops);
    static bool FindField(JsonFrame& frame, const char* name, std::size_t length, std::uint64_t head,
                          std::size_t tried);
    bool Deliver(void* target, const JsonValueOps* ops, const JsonScalar& value);
    bool DeliverNumber(void* target, const JsonValueOps* ops, std::string_view text);
    std::string Path() const;

    std::vector<JsonFrame> frames_;
    std::unique_ptr<char[]> buffer_; // the text being parsed, in place, and zero bytes after it
    std::size_t capacity_ = 0;
    std::string error_;
    const JsonValueOps* rootOps_ = nullptr;
    void* rootTarget_ = nullptr;
    JsonReadOptions options_;
    std::size_t elementBudget_ = 0; // bytes the lists of this read may still spend on elements
};

} // namespace engine
