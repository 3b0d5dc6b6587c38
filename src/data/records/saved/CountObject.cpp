// The amount of a CountObject as text: writing, and the lenient reading that older saves need.
#include "data/records/saved/CountObject.h"

#include "core/utils/Utils.h"
#include "engine/base/DotNetFormat.h"
#include "engine/base/Log.h"
#include "engine/base/TextEncoding.h"

#include <functional>
#include <optional>

namespace game {

namespace {

// The error the format gives (with the text as un-scrambled and cut), and where the amount stands and
// what it said, which the format's message alone does not tell.
void LogUnreadable(std::string_view cut, std::string_view text, const std::string& where) {
    engine::Log::Error("Can not parse value of " + std::string(cut) + " after deserializing (the count \"" +
                       std::string(text) + "\"" + (where.empty() ? "" : " at " + where) + ")");
}

} // namespace

void CountText::Write(engine::JsonWriter& writer, const int& count) {
    writer.String(std::to_string(count));
}

void CountText::WriteZero(engine::JsonWriter& writer) {
    writer.String("0");
}

bool CountText::Read(const engine::JsonScalar& value, int& count, std::string& error,
                     const engine::JsonSaxReader& reader) {
    using Kind = engine::JsonScalar::Kind;
    std::string cut;
    switch (value.kind) {
    case Kind::Null:
        return true;
    case Kind::String:
        if (const std::optional<int> read = CountObject::TryParseCount(value.text, &cut)) {
            count = *read;
            return true;
        }
        break;
    // Hand-written sheets may give the amount as a plain number; take it when it is a whole int.
    case Kind::Number:
        if (const std::optional<int> whole = value.AsInteger<int>()) {
            count = *whole;
            return true;
        }
        cut = value.text;
        break;
    case Kind::Bool:
        cut = value.boolean ? "true" : "false";
        break;
    }
    const std::string text = value.kind == Kind::Bool ? cut : std::string(value.text);
    if (reader.Options().refuseStandIns) {
        error = "the count \"" + text + "\" is not a whole number";
        return false;
    }
    LogUnreadable(cut, text, reader.Where());
    count = 1;
    return true;
}

std::size_t CountObject::GetHashCode(const CountObject& value) {
    return std::hash<std::string>()(value.id + "_" + std::to_string(value.count));
}

std::optional<int> CountObject::TryParseCount(std::string_view text, std::string* cut) {
    if (auto plain = engine::DotNetFormat::ParseInt(text)) return *plain;
    // The scramble works on UTF-16 units, as the earlier saves were written.
    std::u16string units = Utils::XOROperator(engine::TextEncoding::Utf8ToUtf16(text));
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i] >= u'a' && units[i] <= u'z') {
            units.resize(i);
            break;
        }
    }
    std::string unscrambled = engine::TextEncoding::Utf16ToUtf8(units);
    if (auto earlier = engine::DotNetFormat::ParseInt(unscrambled)) return *earlier;
    if (cut) *cut = std::move(unscrambled);
    return std::nullopt;
}

int CountObject::ParseCount(std::string_view text) {
    std::string cut;
    if (const std::optional<int> count = TryParseCount(text, &cut)) return *count;
    LogUnreadable(cut, text, {});
    return 1;
}

} // namespace game
