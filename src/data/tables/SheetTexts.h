// The texts the design tables are read from: a usable remote value (through the registered
// RemoteSheetSource) else the text that ships with the game.
#pragma once

#include "core/json/JsonHelper.h"
#include "engine/base/Log.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

class SheetTexts {
public:
    // The sheet `key` as rows of T: the remote value when it may be used and reads, else the shipped
    // "Config/<key>"; none when that is absent or does not read (logged, naming the sheet).
    template <class T> static std::optional<std::vector<T>> GetConfigData(const std::string& key) {
        if (auto remote = RemoteValue(key); remote && IsJsonArray(*remote)) {
            // A remote text that is no array (even "null") must not wipe the sheet: the shipped rows answer.
            if (auto rows = JsonHelper::ArrayFromJson<T>(*remote)) return rows;
        }
        auto text = ShippedText("Config/" + key);
        if (!text) return std::nullopt;
        std::string error;
        auto rows = JsonHelper::ArrayFromJson<T>(*text, &error);
        if (!rows) engine::Log::Error("sheet Config/" + key + " does not read: " + error);
        return rows;
    }

    // The side-quest line of an island: remote "side_quest_<id>", else the shipped one.
    static std::optional<std::string> GetSideQuestData(int mapId);
    // The remote quest rows; "[]" without them.
    static std::string GetRemoteQuestData();
    // The remote block of an island's overrides; empty without one.
    static std::string GetRemoteMapConfig(int mapId);

    // The registered source's value of `key`; none without a source or a usable value.
    static std::optional<std::string> RemoteValue(const std::string& key);
    // The text starts, after white space, with "[".
    static bool IsJsonArray(const std::string& text);
    // A shipped text resource.
    static std::optional<std::string> ShippedText(const std::string& name);
};

} // namespace game
