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

void LogUnreadable(std::string_view text) {
    engine::Log::Error("Can not parse value of " + std::string(text) + " after deserializing");
}

} // namespace

void CountText::Write(engine::JsonWriter& writer, const int& count) {
    writer.String(std::to_string(count));
}

void CountText::WriteZero(engine::JsonWriter& writer) {
    writer.String("0");
}

bool CountText::Read(const engine::JsonScalar& value, int& count, std::string&) {
    using Kind = engine::JsonScalar::Kind;
    switch (value.kind) {
    case Kind::Null:
        return true;
    case Kind::String:
        count = CountObject::ParseCount(value.text);
        return true;
    // Hand-written sheets may give the amount as a plain number; take it when it is a whole int.
    case Kind::Number:
        if (const std::optional<int> whole = value.AsInteger<int>()) {
            count = *whole;
            return true;
        }
        LogUnreadable(value.text);
        break;
    case Kind::Bool:
        LogUnreadable(value.boolean ? "true" : "false");
        break;
    }
    count = 1;
    return true;
}

std::size_t CountObject::GetHashCode(const CountObject& value) {
    return std::hash<std::string>()(value.id + "_" + std::to_string(value.count));
}

int CountObject::ParseCount(std::string_view text) {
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
    LogUnreadable(unscrambled);
    return 1;
}

} // namespace game
