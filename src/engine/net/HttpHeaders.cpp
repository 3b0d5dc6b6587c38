// HTTP header fields.
#include "engine/net/HttpHeaders.h"

#include "engine/base/SecretMask.h"

#include <algorithm>
#include <cctype>

namespace engine {

// Keeps the fields in a vector in the order they were added and finds them by a linear scan that
// ignores case, so "content-type" finds "Content-Type". Set is Remove followed by Add, which moves
// a replaced field to the end. Has and GetOr both go through Get, which stops at the first match.
bool HttpHeaders::NamesEqual(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

void HttpHeaders::Set(std::string_view name, std::string_view value) {
    Remove(name);
    Add(name, value);
}

void HttpHeaders::Add(std::string_view name, std::string_view value) {
    fields_.emplace_back(name, value);
}

void HttpHeaders::Remove(std::string_view name) {
    std::erase_if(fields_, [name](const Field& f) { return NamesEqual(f.first, name); });
}

bool HttpHeaders::Has(std::string_view name) const {
    return Get(name).has_value();
}

std::optional<std::string> HttpHeaders::Get(std::string_view name) const {
    for (const auto& f : fields_) {
        if (NamesEqual(f.first, name)) return f.second;
    }
    return std::nullopt;
}

std::string HttpHeaders::GetOr(std::string_view name, std::string_view fallback) const {
    auto value = Get(name);
    return value ? *value : std::string(fallback);
}

std::string HttpHeaders::ToLogString() const {
    std::string out;
    for (const auto& [name, value] : fields_) {
        if (!out.empty()) out += ", ";
        out += name;
        out += ": ";
        out += SecretMask::HeaderValueForLog(name, value);
    }
    return out;
}

bool HttpHeaders::IsValidName(std::string_view name) {
    if (name.empty()) return false;
    // Accepts the bytes 33 to 126 except the colon, so tabs, control characters and bytes outside
    // ASCII are refused as well as spaces.
    return std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return c > 32 && c < 127 && c != ':'; });
}

bool HttpHeaders::IsValidValue(std::string_view value) {
    // An empty value passes; Prepare in the transfer has a special form for sending it.
    return std::none_of(value.begin(), value.end(),
                        [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

} // namespace engine
