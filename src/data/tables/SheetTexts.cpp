// The remote-or-shipped texts of the design tables.
#include "data/tables/SheetTexts.h"

#include "data/tables/RemoteSheetSource.h"
#include "engine/io/Resources.h"

namespace game {

std::optional<std::string> SheetTexts::RemoteValue(const std::string& key) {
    // The slot is asked on each call and the pointer is not kept, since a source may register or
    // withdraw between calls.
    const RemoteSheetSource* source = RemoteSheetSource::Slot().Get();
    if (source == nullptr) return std::nullopt;
    return source->RemoteText(key);
}

// Looks only at the first character that is not white space, so a broken array such as "[1,"
// passes here and is refused later by ReadRows. Empty or blank text gives false.
bool SheetTexts::IsJsonArray(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    return first != std::string::npos && text[first] == '[';
}

std::optional<std::string> SheetTexts::ShippedText(const std::string& name) {
    return engine::Resources::LoadText(name);
}

// Takes the reader's place apart from left to right. For "Items[3].rewards[0].count: bad", the
// wrapper goes first, "[3]" becomes row 4, the text from the dot to the colon becomes the field,
// and the result ends in "row 4, field rewards[0].count: bad". A reason that does not begin with
// the wrapper is passed on unchanged.
std::string SheetTexts::DescribeError(const std::string& sheet, const std::string& reason) {
    std::string where = reason;
    constexpr std::string_view wrapper = "Items";
    if (where.starts_with(wrapper)) {
        where.erase(0, wrapper.size());
        // Zero means that no row was named; real rows count from 1.
        std::size_t row = 0;
        if (where.starts_with('[')) {
            const std::size_t close = where.find(']');
            const std::string number = where.substr(1, close == std::string::npos ? 0 : close - 1);
            // At most nine digits reach stoul, which therefore cannot throw or overflow; any other
            // index stays in the message as it was written.
            if (close != std::string::npos && !number.empty() &&
                number.find_first_not_of("0123456789") == std::string::npos && number.size() < 10) {
                row = std::stoul(number) + 1;
                where.erase(0, close + 1);
            }
        }
        // What follows names the field inside the row (".rewards[0].count: ..."), or nothing (": ...").
        std::string field;
        if (where.starts_with('.')) {
            const std::size_t colon = where.find(": ");
            field = where.substr(1, colon == std::string::npos ? std::string::npos : colon - 1);
            where.erase(0, colon == std::string::npos ? where.size() : colon);
        }
        // Drops the separator left over from the place, as a new one is added below.
        if (where.starts_with(": ")) where.erase(0, 2);
        std::string place;
        if (row > 0) place = "row " + std::to_string(row);
        if (!field.empty()) place += (place.empty() ? "field " : ", field ") + field;
        if (!place.empty()) where = place + ": " + where;
    }
    return "sheet " + sheet + " does not read: " + where;
}

// Island 3 is asked for as "side_quest_3" remotely and as "SideQuest/side_quest_3" among the
// shipped texts.
std::optional<std::string> SheetTexts::GetSideQuestData(int mapId) {
    const std::string id = std::to_string(mapId);
    if (auto remote = RemoteValue("side_quest_" + id)) return remote;
    return ShippedText("SideQuest/side_quest_" + id);
}

// The fallback is an empty JSON array, so a caller can parse the result in either case.
std::string SheetTexts::GetRemoteQuestData() {
    return RemoteValue("remote_quest_data").value_or("[]");
}

std::string SheetTexts::GetRemoteMapConfig(int mapId) {
    return RemoteValue("map_config_" + std::to_string(mapId)).value_or("");
}

} // namespace game
