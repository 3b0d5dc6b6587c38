// The .NET-style formats that content and remote values bring: the text up to the first zero byte is a
// format given arguments of every kind, the text after it a number format given to each argument and a
// number text to read. Formatting never fails for a bad format (it is logged and shown as it is), and a
// number read is formatted and read back to itself.
#include "FuzzSupport.h"

#include "engine/base/DotNetFormat.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::QuietLog();
    using engine::DotNetFormat;
    using engine::FormatArg;
    const fuzzing::TwoParts parts = fuzzing::SplitAtZero(fuzzing::Text(data, size));
    const FormatArg args[] = {FormatArg(std::int32_t{-42}),
                              FormatArg(std::uint64_t{18446744073709551615u}),
                              FormatArg(1234.5678),
                              FormatArg(0.1f),
                              FormatArg(true),
                              FormatArg(std::string_view("text {0}")),
                              FormatArg(std::int64_t{INT64_MIN}),
                              FormatArg(-0.0),
                              FormatArg(1e300)};
    (void)DotNetFormat::Format(parts.first, std::span<const FormatArg>(args));
    for (const FormatArg& arg : args)
        (void)DotNetFormat::ToString(arg, parts.second);

    if (const auto number = DotNetFormat::ParseInt(parts.second))
        fuzzing::Require(DotNetFormat::ParseInt(DotNetFormat::Format("{0}", {FormatArg(*number)})) == number,
                         "an int does not read back from its text");
    if (const auto number = DotNetFormat::ParseLong(parts.second))
        fuzzing::Require(DotNetFormat::ParseLong(DotNetFormat::Format("{0}", {FormatArg(*number)})) == number,
                         "a long does not read back from its text");
    if (const auto number = DotNetFormat::ParseDouble(parts.second); number && std::isfinite(*number)) {
        const auto back = DotNetFormat::ParseDouble(DotNetFormat::Format("{0:R}", {FormatArg(*number)}));
        fuzzing::Require(back && *back == *number, "a double does not read back from its round-trip text");
    }
    (void)DotNetFormat::RoundToInt(DotNetFormat::ParseDouble(parts.first).value_or(0));
    return 0;
}
