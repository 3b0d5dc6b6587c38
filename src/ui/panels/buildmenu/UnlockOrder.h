// The build menu's order of rows: by unlock level ascending, sheet order kept inside a level (a bucket per
// level from 0 to the highest, at least 1). A negative level, which no sheet should hold, counts as 0.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace game {

template <class Row, class LevelOf>
std::vector<Row> SortByUnlockLevel(const std::vector<Row>& rows, LevelOf levelOf) {
    int highest = 1;
    for (const Row& row : rows)
        highest = std::max(highest, static_cast<int>(levelOf(row)));
    std::vector<std::vector<const Row*>> buckets(static_cast<std::size_t>(highest) + 1);
    for (const Row& row : rows)
        buckets[static_cast<std::size_t>(std::max(0, static_cast<int>(levelOf(row))))].push_back(&row);
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    for (const auto& bucket : buckets)
        for (const Row* row : bucket)
            sorted.push_back(*row);
    return sorted;
}

} // namespace game
