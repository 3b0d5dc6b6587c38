// HTTP header fields: kept in order, names compared without regard to case.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class HttpHeaders {
public:
    using Field = std::pair<std::string, std::string>;

    // Replaces every field of that name with one field.
    void Set(std::string_view name, std::string_view value);
    // Adds a field, keeping others of the same name (for repeated reply fields).
    void Add(std::string_view name, std::string_view value);
    void Remove(std::string_view name);

    bool Has(std::string_view name) const;
    // The first field of that name.
    std::optional<std::string> Get(std::string_view name) const;
    // The first field of that name, or "".
    std::string GetOr(std::string_view name, std::string_view fallback = {}) const;

    const std::vector<Field>& fields() const { return fields_; }
    bool empty() const { return fields_.empty(); }
    std::size_t size() const { return fields_.size(); }
    void Clear() { fields_.clear(); }

    // "Name: value" lines joined by ", " with credentials masked, for the log.
    std::string ToLogString() const;

    // A field name or value that could split the header (a line break, a NUL, or in a name a
    // colon or space) is refused: the clients reject such a request instead of sending it.
    static bool IsValidName(std::string_view name);
    static bool IsValidValue(std::string_view value);

    static bool NamesEqual(std::string_view a, std::string_view b);

private:
    std::vector<Field> fields_;
};

} // namespace engine
