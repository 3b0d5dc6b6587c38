// An authoring fix for one tile layer: every cell showing a given tile gets another one.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/world2d/TileLayer.h"

namespace tools {

class TileHelper : public engine::Component {
public:
    engine::WeakRef<engine::TileLayer> tilemap;
    // The tile to look for, matched by its sprite's name or else by its own name.
    engine::TilePtr currentTile;
    // The tile put in its place.
    engine::TilePtr replateTile;

    void ReplaceTileWithTile();
};

} // namespace tools
