// .NET-compatible text formatting and number parsing (invariant culture): composite formats such as
// "{0}", "{1:D2}" and "{0,-8}", the standard numeric formats D, X, F, N, P, E, G, C, R, and custom numeric
// formats such as "0", "00", "#,##0.##", "0%" and "pos;neg;zero".
//
// Choices where .NET versions differ: floating-point values are rounded exactly and half to even (2.5
// with "F0" gives "2", 0.125 with "F2" gives "0.12"); the default form of a double is its shortest
// round-trip text, switching to "E+XX" notation from 1E+15 and from 1E-05 down; a value that rounds to zero
// is shown without a minus sign. Integers are formatted exactly, never through floating point.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// One argument of a composite format. Integers keep their width, because "X" shows -1 as FFFFFFFF for an
// int and as FFFFFFFFFFFFFFFF for a long.
class FormatArg {
public:
    enum class Kind { None, Signed, Unsigned, Single, Double, Bool, Text };

    FormatArg() = default;
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_signed_v<T>) FormatArg(T v)
        : kind_(Kind::Signed)
        , signed_(v)
        , bits_(sizeof(T) * 8) {}
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_unsigned_v<T>) FormatArg(T v)
        : kind_(Kind::Unsigned)
        , unsigned_(v)
        , bits_(sizeof(T) * 8) {}
    template <class T>
    requires std::is_enum_v<T> FormatArg(T v)
        : FormatArg(static_cast<std::underlying_type_t<T>>(v)) {}
    FormatArg(float v)
        : kind_(Kind::Single)
        , double_(v) {}
    FormatArg(double v)
        : kind_(Kind::Double)
        , double_(v) {}
    FormatArg(bool v)
        : kind_(Kind::Bool)
        , bool_(v) {}
    FormatArg(const char* v)
        : kind_(v ? Kind::Text : Kind::None)
        , text_(v ? v : "") {}
    FormatArg(std::string_view v)
        : kind_(Kind::Text)
        , text_(v) {}
    FormatArg(const std::string& v)
        : kind_(Kind::Text)
        , text_(v) {}

    Kind kind() const { return kind_; }
    std::int64_t AsSigned() const { return signed_; }
    std::uint64_t AsUnsigned() const { return unsigned_; }
    double AsDouble() const { return double_; }
    bool AsBool() const { return bool_; }
    std::string_view AsText() const { return text_; }
    int Bits() const { return bits_; }

private:
    Kind kind_ = Kind::None;
    std::int64_t signed_ = 0;
    std::uint64_t unsigned_ = 0;
    double double_ = 0;
    bool bool_ = false;
    std::string_view text_;
    int bits_ = 32;
};

class DotNetFormat {
public:
    // string.Format. A malformed format or a missing argument (which .NET throws for) is logged as an
    // error and the format text is returned unchanged, so a bad translation shows rather than crashes.
    static std::string Format(std::string_view format, std::span<const FormatArg> args);
    static std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
        return Format(format, std::span<const FormatArg>(args.begin(), args.size()));
    }
    template <class... Args> static std::string Format(std::string_view format, const Args&... args) {
        const FormatArg list[] = {FormatArg(args)..., FormatArg()};
        return Format(format, std::span<const FormatArg>(list, sizeof...(Args)));
    }

    // value.ToString(format); none when .NET would throw (an unknown standard format, "D" on a double).
    static std::optional<std::string> ToString(const FormatArg& value, std::string_view format);

    // Math.Round / Mathf.Round: to the nearest whole number, halves to the even one (2.5 -> 2, 3.5 -> 4).
    static double RoundHalfEven(double value);
    // Mathf.RoundToInt: RoundHalfEven, saturated to the int range; not-a-number gives 0.
    static std::int32_t RoundToInt(double value);

    // int.TryParse / long.TryParse with the default integer style: white space (tab to carriage return,
    // space) around, one leading sign, ASCII digits, trailing zero characters allowed; overflow fails.
    static std::optional<std::int32_t> ParseInt(std::string_view text);
    static std::optional<std::int64_t> ParseLong(std::string_view text);
    // double.TryParse with the invariant culture: white space, sign, digits with an optional decimal
    // point and exponent, "Infinity", "-Infinity" and "NaN".
    static std::optional<double> ParseDouble(std::string_view text);
};

} // namespace engine
