// The texts the design tables are read from: a usable remote value (through the registered
// RemoteSheetSource) else the text that ships with the game.
#pragma once

#include "core/json/JsonHelper.h"
#include "engine/base/Log.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class SheetTexts {
public:
    // Sheets are read exactly: a value a row does not say plainly (a count "abc", which a save would read
    // as 1) refuses the sheet rather than standing in for what its author meant.
    static constexpr engine::JsonReadOptions SHEET_READ{.numbersAsText = false, .refuseStandIns = true};

    // The sheet `key` as rows of T: the remote value when it may be used and reads, else the shipped
    // "Config/<key>"; none when that is absent or does not read (logged, naming the sheet, row and field).
    template <class T> static std::optional<std::vector<T>> GetConfigData(const std::string& key) {
        if (auto remote = RemoteValue(key); remote && IsJsonArray(*remote)) {
            // A remote text that is no array (even "null") must not wipe the sheet: the shipped rows answer.
            std::string error;
            if (auto rows = ReadRows<T>(*remote, "remote " + key, &error)) return rows;
            engine::Log::Error(error + "; the shipped rows are read instead");
        }
        auto text = ShippedText("Config/" + key);
        if (!text) return std::nullopt;
        std::string error;
        auto rows = ReadRows<T>(*text, "Config/" + key, &error);
        if (!rows) engine::Log::Error(error);
        return rows;
    }

    // The rows of a sheet's text; none when it does not read, with one message naming `sheet`, and the
    // row (counted from 1) and field where the text went wrong.
    template <class T>
    static std::optional<std::vector<T>> ReadRows(std::string_view text, const std::string& sheet,
                                                  std::string* error) {
        std::string reason;
        auto rows = JsonHelper::ArrayFromJson<T>(text, &reason, SHEET_READ);
        if (!rows && error) *error = DescribeError(sheet, reason);
        return rows;
    }
    // "sheet <sheet> does not read: row 4, field rewards[0].count: ..." from a reader's error, whose place
    // names the wrapper's "Items[3]".
    static std::string DescribeError(const std::string& sheet, const std::string& reason);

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
