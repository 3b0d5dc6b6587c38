// A salvage tool's reward table: the resource row its tool row names, whose cumulative rates (ascending,
// the last 100) pick one of its reward sets. Tables that cannot serve every draw are reported when the
// design tables load, and a draw on one still gives a set that exists.
#pragma once

#include "data/records/saved/CountObject.h"
#include "data/records/sheets/ResourceData.h"

#include <string>
#include <vector>

namespace game {

class SalvageRewardTable {
public:
    static constexpr int DRAW_RANGE = 100;

    // What keeps the table from serving every draw 0 .. 99; empty when it serves them all.
    static std::string Problem(const ResourceData& table);
    // The set of the first rate above `draw`. A draw that no rate covers takes the last set there is (an
    // error line names the table); no sets at all give an empty set.
    static std::vector<CountObject> SetFor(const ResourceData& table, int draw);
    // Logs an error for every reward table named by a tool row that cannot serve every draw.
    static void CheckTables();
};

} // namespace game
