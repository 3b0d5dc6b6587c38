// What every fuzz target shares: a silent log, the check that ends the run when a property fails, the round
// trip, and the input as text.
#pragma once

#include "engine/base/Log.h"
#include "engine/serial/JsonRecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzzing {

// The decoders log every input they refuse; at thousands of inputs a second that would be all a run does.
inline void QuietLog() {
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
}

// A property that must hold for every input: a failure aborts, so libFuzzer keeps the input as a finding
// and the replay of the corpus fails its test.
inline void Require(bool holds, std::string_view what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz property failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

// The round trip of a decoder: a record it read is written, read back and written again, and the two
// writings must be the same. `read(written, &error)` gives an optional record, `write(record)` its bytes.
template <class Record, class Read, class Write>
void RequireStableWrite(const Record& record, std::string_view name, Read read, Write write) {
    const auto written = write(record);
    std::string error;
    const auto again = read(written, &error);
    Require(again.has_value(), std::string(name) + " as written does not read back: " + error);
    Require(write(*again) == written, std::string(name) + " changes when it is read and written again");
}

// The same for the JSON record mapper.
template <class Record> void RequireStableJson(const Record& record, std::string_view name) {
    RequireStableWrite(
        record, name,
        [](const std::string& text, std::string* error) {
            return engine::JsonRecord::FromJson<Record>(text, error);
        },
        [](const Record& value) { return engine::JsonRecord::ToJson(value); });
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input split at its first zero byte: a text and what follows it (empty when there is no zero byte).
struct TwoParts {
    std::string_view first;
    std::string_view second;
};
inline TwoParts SplitAtZero(std::string_view input) {
    const std::size_t zero = input.find('\0');
    if (zero == std::string_view::npos) return {input, {}};
    return {input.substr(0, zero), input.substr(zero + 1)};
}

} // namespace fuzzing
