// An island layout file ("Maps/MAP_<id>") turned into its two tile layers and back. The way there runs
// the map authoring helper over a scene built from the file: the laid-out objects become the children of
// the template holder and the cloud cells those of the cloud holder, and what the helper leaves on the two
// layers is the tile form. The way back writes the layers into the file's object and cloud lists, keeping
// every entry that still stands as it was (its place in the list, its field values), so a round trip
// changes nothing.
//
// The tile form:
//   {"mapId": 1,
//    "templates": {"bounds": {x, y, w, h}, "tiles": [{"tile": "b_02", "cells": [{x, y}, ...]}, ...]},
//    "clouds": {"bounds": ..., "tiles": [{"tile": "c_fog", "cells": [...]}]},
//    "objects": [the entries that stay objects, as in the island file]}
// An entry stays an object when the helper does not take its name ("a_...", "d_..."), when it gives its
// template field values (a tile carries none), or when an earlier entry already stands on its cell.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace tools {

using OrderedJson = nlohmann::ordered_json;

class IslandTiles {
public:
    // The tile name of every cloud cell.
    static constexpr const char* CLOUD_TILE = "c_fog";
    // A layout asking for more cloud cells than this is a broken file, not an island.
    static constexpr long long MAX_CLOUD_CELLS = 1'000'000;

    // The tile form of an island file; none (with `error` set) when the file's members do not read.
    // `notes` gets one line for each entry that had to stay an object for a reason other than its name.
    // Builds its scene objects in the current engine and marks them for destruction before it returns.
    static std::optional<OrderedJson> ToTiles(const OrderedJson& island, std::string& error,
                                              std::vector<std::string>* notes = nullptr);
    // The island file with its "objects" and "clouds" rebuilt from the tile form; none (with `error` set)
    // when either does not read or they describe different islands. Every other member stays as it is.
    static std::optional<OrderedJson> ToObjects(const OrderedJson& tiles, const OrderedJson& island,
                                                std::string& error);

    // The texts as the files are kept: the island file in the layout of the island writer in tools/maps
    // (one member per line, one entry per line in lists of objects), the tile form with its layers opened
    // one level further. Both end with a line break.
    static std::string WriteIsland(const OrderedJson& island);
    static std::string WriteTiles(const OrderedJson& tiles);
};

} // namespace tools
