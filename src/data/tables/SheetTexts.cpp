// The remote-or-shipped texts of the design tables.
#include "data/tables/SheetTexts.h"

#include "data/tables/RemoteSheetSource.h"
#include "engine/io/Resources.h"

namespace game {

std::optional<std::string> SheetTexts::RemoteValue(const std::string& key) {
    const RemoteSheetSource* source = RemoteSheetSource::Slot().Get();
    if (source == nullptr) return std::nullopt;
    return source->RemoteText(key);
}

bool SheetTexts::IsJsonArray(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    return first != std::string::npos && text[first] == '[';
}

std::optional<std::string> SheetTexts::ShippedText(const std::string& name) {
    return engine::Resources::LoadText(name);
}

std::optional<std::string> SheetTexts::GetSideQuestData(int mapId) {
    const std::string id = std::to_string(mapId);
    if (auto remote = RemoteValue("side_quest_" + id)) return remote;
    return ShippedText("SideQuest/side_quest_" + id);
}

std::string SheetTexts::GetRemoteQuestData() {
    return RemoteValue("remote_quest_data").value_or("[]");
}

std::string SheetTexts::GetRemoteMapConfig(int mapId) {
    return RemoteValue("map_config_" + std::to_string(mapId)).value_or("");
}

} // namespace game
