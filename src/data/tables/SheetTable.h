// The rows of one design sheet in sheet order, with a look-up by key and the override-by-key rule.
#pragma once

#include "engine/base/Log.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {

// The rows whose number (an island id, a level) is at most `limit`; each other row is logged and left out.
// Lists kept per island or per level are as long as the highest number a row names, and sheets can come
// from remote configuration: one row numbered in the millions would make each such list gigabytes long.
template <class Row, class NumberOf>
std::optional<std::vector<Row>> RowsNumberedUpTo(std::optional<std::vector<Row>> rows, int limit,
                                                 NumberOf numberOf, std::string_view sheet) {
    if (!rows) return rows;
    std::erase_if(*rows, [&](const Row& row) {
        if (numberOf(row) <= limit) return false;
        engine::Log::Error(std::string(sheet) + ": the row numbered " + std::to_string(numberOf(row)) +
                           " is beyond the highest the game can name (" + std::to_string(limit) +
                           ") and is left out");
        return true;
    });
    return rows;
}

template <class Row, class Key = std::string> class SheetTable {
public:
    using KeyOf = std::function<Key(const Row&)>;

    SheetTable() = default;
    explicit SheetTable(KeyOf keyOf)
        : keyOf_(std::move(keyOf)) {}

    // Keeps every row in sheet order; a key that repeats keeps its first row in the look-up.
    void Load(std::optional<std::vector<Row>> rows) {
        rows_ = rows ? std::move(*rows) : std::vector<Row>{};
        lookup_.clear();
        lookup_.reserve(rows_.size());
        for (const Row& row : rows_)
            lookup_.emplace(keyOf_(row), row);
    }

    // None when the key has no row. The pointer stays valid while the table lives (overrides replace
    // the row it points to in place).
    const Row* Find(const Key& key) const {
        auto it = lookup_.find(key);
        return it == lookup_.end() ? nullptr : &it->second;
    }

    const std::vector<Row>& All() const { return rows_; }
    std::size_t Count() const { return rows_.size(); }

    // Each override row becomes the look-up's row for its key, adding keys the sheet lacked (the later
    // of two rows with one key wins); rows of the full list with such a key are replaced in place, and
    // new keys are not added to the list.
    void Override(const std::vector<Row>& overrides) {
        if (overrides.empty()) return;
        std::unordered_map<Key, const Row*> byKey;
        for (const Row& row : overrides)
            byKey[keyOf_(row)] = &row;
        for (const auto& [key, row] : byKey)
            lookup_.insert_or_assign(key, *row);
        for (Row& row : rows_) {
            auto it = byKey.find(keyOf_(row));
            if (it != byKey.end()) row = *it->second;
        }
    }

private:
    KeyOf keyOf_;
    std::vector<Row> rows_;
    std::unordered_map<Key, Row> lookup_;
};

} // namespace game
