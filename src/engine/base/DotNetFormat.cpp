// .NET-compatible text formatting and number parsing (invariant culture).
#include "engine/base/DotNetFormat.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

namespace {

// A decimal number: value = 0.digits x 10^point, digits without leading zeros ("" is zero).
struct Decimal {
    bool negative = false;
    std::string digits;
    int point = 0;

    bool IsZero() const { return digits.find_first_not_of('0') == std::string::npos; }
};

void StripLeadingZeros(Decimal& d) {
    std::size_t first = d.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        d.digits.clear();
        d.point = 0;
        return;
    }
    d.digits.erase(0, first);
    d.point -= static_cast<int>(first);
}

void StripTrailingZeros(Decimal& d) {
    std::size_t last = d.digits.find_last_not_of('0');
    d.digits.erase(last == std::string::npos ? 0 : last + 1);
    if (d.digits.empty()) d.point = 0;
}

// Integers round their exact digits half away from zero, as .NET does.
void RoundDigitsAt(Decimal& d, int keep) {
    if (keep < 0) {
        d.digits.clear();
        d.point = 0;
        return;
    }
    if (static_cast<std::size_t>(keep) >= d.digits.size()) return;
    bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.erase(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9')
            d.digits[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        } else {
            ++d.digits[static_cast<std::size_t>(i)];
        }
    }
    StripTrailingZeros(d);
}

// Parses to_chars output ("123.450" or "1.2345e+02") of a non-negative value.
Decimal FromChars(std::string_view text) {
    Decimal d;
    int exponent = 0;
    std::size_t e = text.find('e');
    if (e != std::string_view::npos) {
        std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(),
                        exponent);
        text = text.substr(0, e);
    }
    std::size_t dot = text.find('.');
    int intDigits = static_cast<int>(dot == std::string_view::npos ? text.size() : dot);
    for (char c : text)
        if (c != '.') d.digits.push_back(c);
    d.point = intDigits + exponent;
    StripLeadingZeros(d);
    return d;
}

class Number {
public:
    explicit Number(const FormatArg& arg) {
        switch (arg.kind()) {
        case FormatArg::Kind::Signed:
            integer_ = true;
            negative_ = arg.AsSigned() < 0;
            magnitude_ = negative_ ? 0 - static_cast<std::uint64_t>(arg.AsSigned())
                                   : static_cast<std::uint64_t>(arg.AsSigned());
            break;
        case FormatArg::Kind::Unsigned:
            integer_ = true;
            magnitude_ = arg.AsUnsigned();
            break;
        default:
            single_ = arg.kind() == FormatArg::Kind::Single;
            value_ = arg.AsDouble();
            negative_ = std::signbit(value_);
            break;
        }
    }

    bool IsInteger() const { return integer_; }
    bool IsNegative() const { return negative_; }
    bool IsZero() const { return integer_ ? magnitude_ == 0 : value_ == 0; }
    bool IsFinite() const { return integer_ || std::isfinite(value_); }
    double Value() const { return value_; }

    // value x 10^shift rounded to `fraction` digits after the point.
    Decimal Fixed(int fraction, int shift = 0) const {
        Decimal d;
        if (integer_) {
            d = Exact();
            d.point += shift;
            RoundDigitsAt(d, d.point + fraction);
        } else {
            int precision = fraction + shift;
            std::vector<char> text(static_cast<std::size_t>(std::max(precision, 0)) + 330);
            auto end = std::to_chars(text.data(), text.data() + text.size(), std::fabs(value_),
                                     std::chars_format::fixed, std::max(precision, 0))
                           .ptr;
            d = FromChars(std::string_view(text.data(), static_cast<std::size_t>(end - text.data())));
            d.point += shift;
            if (precision < 0) RoundDigitsAt(d, d.point + fraction);
            StripTrailingZeros(d);
        }
        d.negative = negative_;
        return d;
    }

    // Rounded to `significant` digits (at least 1).
    Decimal Significant(int significant) const {
        Decimal d;
        if (integer_) {
            d = Exact();
            RoundDigitsAt(d, significant);
        } else {
            std::vector<char> text(static_cast<std::size_t>(significant) + 32);
            auto end = std::to_chars(text.data(), text.data() + text.size(), std::fabs(value_),
                                     std::chars_format::scientific, significant - 1)
                           .ptr;
            d = FromChars(std::string_view(text.data(), static_cast<std::size_t>(end - text.data())));
            StripTrailingZeros(d);
        }
        d.negative = negative_;
        return d;
    }

    // The shortest digits that read back to the same value (exact digits for integers).
    Decimal Shortest() const {
        if (integer_) return Exact();
        char text[64];
        char* end = single_ ? std::to_chars(text, text + sizeof text, std::fabs(static_cast<float>(value_)),
                                            std::chars_format::scientific)
                                  .ptr
                            : std::to_chars(text, text + sizeof text, std::fabs(value_),
                                            std::chars_format::scientific)
                                  .ptr;
        Decimal d = FromChars(std::string_view(text, static_cast<std::size_t>(end - text)));
        StripTrailingZeros(d);
        d.negative = negative_;
        return d;
    }

private:
    Decimal Exact() const {
        Decimal d;
        d.negative = negative_;
        if (magnitude_ != 0) {
            d.digits = std::to_string(magnitude_);
            d.point = static_cast<int>(d.digits.size());
        }
        return d;
    }

    bool integer_ = false;
    bool single_ = false;
    bool negative_ = false;
    std::uint64_t magnitude_ = 0;
    double value_ = 0;
};

std::string IntegerDigits(const Decimal& d) {
    if (d.point <= 0) return {};
    std::string out =
        d.digits.substr(0, std::min<std::size_t>(d.digits.size(), static_cast<std::size_t>(d.point)));
    out.append(static_cast<std::size_t>(d.point) - out.size(), '0');
    return out;
}

std::string FractionDigits(const Decimal& d, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        int pos = d.point + i;
        out.push_back(pos >= 0 && pos < static_cast<int>(d.digits.size())
                          ? d.digits[static_cast<std::size_t>(pos)]
                          : '0');
    }
    return out;
}

std::string Grouped(const std::string& digits) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        out.push_back(digits[i]);
        std::size_t rest = digits.size() - 1 - i;
        if (rest > 0 && rest % 3 == 0) out.push_back(',');
    }
    return out;
}

// Sign, integer part (at least "0"), optional grouping, and `fraction` digits.
// GCC 12 reports a possible overlap in the string building below (its -Wrestrict and
// -Wstringop-overflow false positives, GCC bug 105329); silenced here only.
#if defined(__GNUC__) && !defined(__clang__) // the two warnings are GCC's own
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
std::string FixedText(const Decimal& d, int fraction, bool group) {
    std::string integer = IntegerDigits(d);
    if (integer.empty()) integer = "0";
    std::string out;
    if (d.negative && !d.IsZero()) out.push_back('-');
    out += group ? Grouped(integer) : integer;
    if (fraction > 0) {
        out.push_back('.');
        out += FractionDigits(d, fraction);
    }
    return out;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

std::string ExponentText(int exponent, int minDigits, char letter, bool alwaysSign) {
    std::string out(1, letter);
    if (exponent < 0) {
        out.push_back('-');
        exponent = -exponent;
    } else if (alwaysSign) {
        out.push_back('+');
    }
    std::string digits = std::to_string(exponent);
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    return out + digits;
}

// d.ddd with exactly `fraction` digits (or all significant ones when fraction < 0).
std::string ScientificText(const Decimal& d, int fraction, char letter, int exponentDigits) {
    std::string out;
    if (d.negative && !d.IsZero()) out.push_back('-');
    int exponent = d.digits.empty() ? 0 : d.point - 1;
    out.push_back(d.digits.empty() ? '0' : d.digits[0]);
    std::string rest = d.digits.size() > 1 ? d.digits.substr(1) : std::string();
    if (fraction >= 0) {
        rest.resize(static_cast<std::size_t>(fraction), '0');
    }
    if (!rest.empty()) out += "." + rest;
    return out + ExponentText(exponent, exponentDigits, letter, true);
}

std::string GeneralText(const Decimal& d, int threshold, char letter) {
    if (d.digits.empty()) return "0";
    int exponent = d.point - 1;
    if (exponent >= threshold || exponent < -4) return ScientificText(d, -1, letter, 2);
    int fraction = std::max(0, static_cast<int>(d.digits.size()) - d.point);
    return FixedText(d, fraction, false);
}

std::string NonFinite(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

// GCC 12 reports a possible overlap in the string building below (its -Wrestrict and
// -Wstringop-overflow false positives, GCC bug 105329); silenced here only.
#if defined(__GNUC__) && !defined(__clang__) // the two warnings are GCC's own
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
std::optional<std::string> Standard(const FormatArg& arg, char letter, int precision, bool hasPrecision) {
    Number number(arg);
    if (!number.IsFinite()) return NonFinite(number.Value());
    char upper = static_cast<char>(letter & ~0x20);
    switch (upper) {
    case 'D': {
        if (!number.IsInteger()) return std::nullopt;
        Decimal d = number.Fixed(0);
        std::string digits = IntegerDigits(d);
        if (digits.empty()) digits = "0";
        if (static_cast<int>(digits.size()) < precision)
            digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
        return (d.negative && !d.IsZero() ? "-" : "") + digits;
    }
    case 'X': {
        if (!number.IsInteger()) return std::nullopt;
        std::uint64_t bits = arg.kind() == FormatArg::Kind::Signed
                                 ? static_cast<std::uint64_t>(arg.AsSigned())
                                 : arg.AsUnsigned();
        if (arg.Bits() < 64) bits &= (std::uint64_t(1) << arg.Bits()) - 1;
        char text[24];
        auto end = std::to_chars(text, text + sizeof text, bits, 16).ptr;
        std::string digits(text, end);
        if (letter == 'X')
            for (char& c : digits)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (static_cast<int>(digits.size()) < precision)
            digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
        return digits;
    }
    case 'F':
    case 'N': {
        int fraction = hasPrecision ? precision : 2;
        return FixedText(number.Fixed(fraction), fraction, upper == 'N');
    }
    case 'P': {
        int fraction = hasPrecision ? precision : 2;
        return FixedText(number.Fixed(fraction, 2), fraction, true) + " %";
    }
    case 'C': {
        int fraction = hasPrecision ? precision : 2;
        Decimal d = number.Fixed(fraction);
        bool minus = d.negative && !d.IsZero();
        d.negative = false;
        return std::string(minus ? "-" : "") + "\xC2\xA4" + FixedText(d, fraction, true);
    }
    case 'E': {
        int fraction = hasPrecision ? precision : 6;
        return ScientificText(number.Significant(fraction + 1), fraction, letter, 3);
    }
    case 'G': {
        char exponentLetter = letter == 'g' ? 'e' : 'E';
        if (!hasPrecision || precision == 0) {
            if (number.IsInteger()) return FixedText(number.Fixed(0), 0, false);
            return GeneralText(number.Shortest(), 15, exponentLetter);
        }
        return GeneralText(number.Significant(precision), precision, exponentLetter);
    }
    case 'R':
        if (number.IsInteger()) return std::nullopt;
        return GeneralText(number.Shortest(), 15, letter == 'r' ? 'e' : 'E');
    default:
        return std::nullopt;
    }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// --- custom numeric formats -------------------------------------------------------------------------

std::vector<std::string_view> SplitSections(std::string_view format) {
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '\\') {
            ++i;
        } else if (c == '"' || c == '\'') {
            std::size_t close = format.find(c, i + 1);
            i = close == std::string_view::npos ? format.size() : close;
        } else if (c == ';') {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(start));
    return sections;
}

struct SectionShape {
    int integerPlaceholders = 0;
    int firstIntegerZero = -1;
    int fractionPlaceholders = 0;
    int lastFractionZero = -1;
    bool grouping = false;
    int shift = 0;
};

constexpr std::string_view kPermille = "\xE2\x80\xB0";

SectionShape Shape(std::string_view section) {
    SectionShape s;
    bool afterPoint = false;
    int thousandPos = -1;
    int thousandCount = 0;
    for (std::size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        switch (c) {
        case '\\':
            ++i;
            break;
        case '"':
        case '\'': {
            std::size_t close = section.find(c, i + 1);
            i = close == std::string_view::npos ? section.size() : close;
            break;
        }
        case '0':
        case '#':
            if (afterPoint) {
                if (c == '0') s.lastFractionZero = s.fractionPlaceholders;
                ++s.fractionPlaceholders;
            } else {
                if (c == '0' && s.firstIntegerZero < 0) s.firstIntegerZero = s.integerPlaceholders;
                ++s.integerPlaceholders;
            }
            break;
        case '.':
            afterPoint = true;
            break;
        case ',':
            // Commas between integer placeholders group; commas right before the point scale by 1000.
            if (!afterPoint && s.integerPlaceholders > 0) {
                if (thousandPos >= 0 && thousandPos == s.integerPlaceholders) {
                    ++thousandCount;
                } else {
                    if (thousandPos >= 0) s.grouping = true;
                    thousandPos = s.integerPlaceholders;
                    thousandCount = 1;
                }
            }
            break;
        case '%':
            s.shift += 2;
            break;
        default:
            if (section.substr(i, kPermille.size()) == kPermille) {
                s.shift += 3;
                i += kPermille.size() - 1;
            }
            break;
        }
    }
    if (thousandPos >= 0) {
        if (thousandPos == s.integerPlaceholders) {
            s.shift -= 3 * thousandCount;
        } else {
            s.grouping = true;
        }
    }
    return s;
}

struct SectionResult {
    std::string text;
    bool zero;
};

SectionResult FormatSection(const Number& number, std::string_view section, bool autoMinus) {
    SectionShape shape = Shape(section);
    Decimal d = number.Fixed(shape.fractionPlaceholders, shape.shift);
    int minInteger = shape.firstIntegerZero < 0 ? 0 : shape.integerPlaceholders - shape.firstIntegerZero;
    std::string integer = IntegerDigits(d);
    if (static_cast<int>(integer.size()) < minInteger)
        integer.insert(0, static_cast<std::size_t>(minInteger) - integer.size(), '0');
    std::string fraction = FractionDigits(d, shape.fractionPlaceholders);
    std::size_t keep = static_cast<std::size_t>(shape.lastFractionZero + 1);
    while (fraction.size() > keep && fraction.back() == '0')
        fraction.pop_back();
    bool zero = d.IsZero();

    std::string out;
    if (autoMinus && d.negative && !zero) out.push_back('-');
    const int length = static_cast<int>(integer.size());
    std::size_t emitted = 0;
    auto emitDigit = [&](std::size_t k) {
        out.push_back(integer[k]);
        std::size_t rest = integer.size() - 1 - k;
        if (shape.grouping && rest > 0 && rest % 3 == 0) out.push_back(',');
        emitted = k + 1;
    };
    int integerIndex = 0;
    std::size_t fractionIndex = 0;
    bool afterPoint = false;
    for (std::size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        switch (c) {
        case '\\':
            if (i + 1 < section.size()) out.push_back(section[++i]);
            break;
        case '"':
        case '\'': {
            std::size_t close = section.find(c, i + 1);
            std::size_t end = close == std::string_view::npos ? section.size() : close;
            out.append(section.substr(i + 1, end - i - 1));
            i = end;
            break;
        }
        case '0':
        case '#':
            if (afterPoint) {
                if (fractionIndex < fraction.size()) out.push_back(fraction[fractionIndex]);
                ++fractionIndex;
            } else {
                int pos = shape.integerPlaceholders - integerIndex;
                if (integerIndex == 0)
                    while (static_cast<int>(emitted) < length - shape.integerPlaceholders)
                        emitDigit(emitted);
                if (pos <= length) emitDigit(static_cast<std::size_t>(length - pos));
                ++integerIndex;
            }
            break;
        case ',':
            break;
        case '.':
            if (!afterPoint) {
                // A format without integer placeholders (".00") still shows the integer digits.
                if (shape.integerPlaceholders == 0)
                    while (emitted < integer.size())
                        emitDigit(emitted);
                if (!fraction.empty()) out.push_back('.');
                afterPoint = true;
            }
            break;
        default:
            out.push_back(c);
            break;
        }
    }
    return {out, zero};
}

std::string Custom(const FormatArg& arg, std::string_view format) {
    Number number(arg);
    if (!number.IsFinite()) return NonFinite(number.Value());
    std::vector<std::string_view> sections = SplitSections(format);
    if (sections.size() > 3) sections.resize(3);
    const bool negative = number.IsNegative() && !number.IsZero();
    if (sections.size() == 1) return FormatSection(number, sections[0], true).text;
    if (number.IsZero() && sections.size() == 3 && !sections[2].empty())
        return FormatSection(number, sections[2], false).text;
    if (negative && !sections[1].empty()) {
        SectionResult r = FormatSection(number, sections[1], false);
        if (r.zero && sections.size() == 3 && !sections[2].empty())
            return FormatSection(number, sections[2], false).text;
        return r.text;
    }
    SectionResult r = FormatSection(number, sections[0], true);
    if (r.zero && !number.IsZero() && sections.size() == 3 && !sections[2].empty())
        return FormatSection(number, sections[2], false).text;
    return r.text;
}

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view TrimForParse(std::string_view text) {
    while (!text.empty() && text.back() == '\0')
        text.remove_suffix(1);
    while (!text.empty() && IsWhite(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back()))
        text.remove_suffix(1);
    return text;
}

template <class Int> std::optional<Int> ParseInteger(std::string_view text) {
    text = TrimForParse(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    using Unsigned = std::make_unsigned_t<Int>;
    Unsigned magnitude = 0;
    const Unsigned limit =
        negative ? Unsigned(std::numeric_limits<Int>::max()) + 1 : Unsigned(std::numeric_limits<Int>::max());
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        Unsigned digit = static_cast<Unsigned>(c - '0');
        if (magnitude > (limit - digit) / 10) return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    return negative ? static_cast<Int>(Unsigned(0) - magnitude) : static_cast<Int>(magnitude);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Reads "{index[,alignment][:format]}" starting after the brace; false when malformed.
struct Item {
    std::size_t index = 0;
    int alignment = 0;
    std::string_view format;
};

bool ParseItem(std::string_view text, std::size_t& pos, Item& item) {
    auto skipSpaces = [&] {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
    };
    std::size_t start = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        item.index = item.index * 10 + static_cast<std::size_t>(text[pos] - '0');
        if (item.index >= 1000000) return false;
        ++pos;
    }
    if (pos == start) return false;
    skipSpaces();
    if (pos < text.size() && text[pos] == ',') {
        ++pos;
        skipSpaces();
        bool left = false;
        if (pos < text.size() && text[pos] == '-') {
            left = true;
            ++pos;
        }
        std::size_t digits = pos;
        int width = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            width = width * 10 + (text[pos] - '0');
            if (width >= 1000000) return false;
            ++pos;
        }
        if (pos == digits) return false;
        item.alignment = left ? -width : width;
        skipSpaces();
    }
    if (pos < text.size() && text[pos] == ':') {
        std::size_t formatStart = ++pos;
        while (pos < text.size() && text[pos] != '}') {
            if (text[pos] == '{') return false;
            ++pos;
        }
        item.format = text.substr(formatStart, pos - formatStart);
    }
    if (pos >= text.size() || text[pos] != '}') return false;
    ++pos;
    return true;
}

} // namespace

std::optional<std::string> DotNetFormat::ToString(const FormatArg& value, std::string_view format) {
    switch (value.kind()) {
    case FormatArg::Kind::None:
        return std::string();
    case FormatArg::Kind::Text:
        return std::string(value.AsText());
    case FormatArg::Kind::Bool:
        return std::string(value.AsBool() ? "True" : "False");
    default:
        break;
    }
    if (format.empty()) return Standard(value, 'G', 0, false);
    // One letter and up to three digits is a standard format; anything else is a custom pattern.
    bool letter = (format[0] | 0x20) >= 'a' && (format[0] | 0x20) <= 'z';
    bool digits = format.size() <= 4;
    for (std::size_t i = 1; i < format.size() && digits; ++i)
        digits = format[i] >= '0' && format[i] <= '9';
    if (letter && digits) {
        int precision = 0;
        if (format.size() > 1) std::from_chars(format.data() + 1, format.data() + format.size(), precision);
        return Standard(value, format[0], precision, format.size() > 1);
    }
    return Custom(value, format);
}

std::string DotNetFormat::Format(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    auto fail = [&](const char* why) {
        Log::Error("Text format \"" + std::string(format) + "\": " + why);
        return std::string(format);
    };
    for (std::size_t pos = 0; pos < format.size();) {
        char c = format[pos];
        if (c == '}') {
            if (pos + 1 < format.size() && format[pos + 1] == '}') {
                out.push_back('}');
                pos += 2;
                continue;
            }
            return fail("unmatched '}'");
        }
        if (c != '{') {
            out.push_back(c);
            ++pos;
            continue;
        }
        if (pos + 1 < format.size() && format[pos + 1] == '{') {
            out.push_back('{');
            pos += 2;
            continue;
        }
        ++pos;
        Item item;
        if (!ParseItem(format, pos, item)) return fail("malformed placeholder");
        if (item.index >= args.size()) return fail("placeholder index beyond the arguments");
        std::optional<std::string> text = ToString(args[item.index], item.format);
        if (!text) return fail("format not valid for its argument");
        std::size_t width = static_cast<std::size_t>(std::abs(item.alignment));
        if (item.alignment > 0 && text->size() < width) out.append(width - text->size(), ' ');
        out += *text;
        if (item.alignment < 0 && text->size() < width) out.append(width - text->size(), ' ');
    }
    return out;
}

double DotNetFormat::RoundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    double floor = std::floor(value);
    double diff = value - floor;
    if (diff < 0.5) return floor;
    if (diff > 0.5) return floor + 1;
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

std::int32_t DotNetFormat::RoundToInt(double value) {
    if (std::isnan(value)) return 0;
    double rounded = RoundHalfEven(value);
    if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(rounded);
}

std::optional<std::int32_t> DotNetFormat::ParseInt(std::string_view text) {
    return ParseInteger<std::int32_t>(text);
}

std::optional<std::int64_t> DotNetFormat::ParseLong(std::string_view text) {
    return ParseInteger<std::int64_t>(text);
}

std::optional<double> DotNetFormat::ParseDouble(std::string_view text) {
    text = TrimForParse(text);
    bool negative = false;
    std::string_view body = text;
    if (!body.empty() && (body.front() == '-' || body.front() == '+')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (EqualsIgnoreCase(body, "Infinity"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (EqualsIgnoreCase(text, "NaN")) return std::numeric_limits<double>::quiet_NaN();
    // digits with thousands separators, [. digits], [e [sign] digits]
    std::string clean;
    std::size_t i = 0;
    bool anyDigit = false;
    while (i < body.size() && ((body[i] >= '0' && body[i] <= '9') || (body[i] == ',' && anyDigit))) {
        if (body[i] != ',') {
            clean.push_back(body[i]);
            anyDigit = true;
        }
        ++i;
    }
    if (i < body.size() && body[i] == '.') {
        clean.push_back('.');
        ++i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
            clean.push_back(body[i++]);
            anyDigit = true;
        }
    }
    if (!anyDigit) return std::nullopt;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        clean.push_back('e');
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) clean.push_back(body[i++]);
        std::size_t digits = i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9')
            clean.push_back(body[i++]);
        if (i == digits) return std::nullopt;
    }
    if (i != body.size()) return std::nullopt;
    if (clean.front() == '.') clean.insert(clean.begin(), '0');
    double value = 0;
    auto [end, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (end != clean.data() + clean.size()) return std::nullopt;
    // Out of range: .NET Core gives infinity or zero rather than failing; from_chars reports the range.
    if (ec == std::errc::result_out_of_range) {
        bool tiny = clean.find("e-") != std::string::npos;
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

} // namespace engine
