// Authoring fixes for a scene's tile layers and sprite holders: move one layer's tiles onto another, set
// aside duplicate children and sprite holders that lost their sprite. Run from authoring code, never by the
// game.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/world2d/TileLayer.h"

namespace tools {

class SpriteReplaceUtil : public engine::Component {
public:
    static constexpr const char* DUPLICATES = "Duplicates";
    static constexpr const char* NULL_SPRITE = "Null Sprite";

    engine::WeakRef<engine::TileLayer> sourceTileMap;
    engine::WeakRef<engine::TileLayer> targetTileMap;

    // Every tile of the source layer goes to the same cell of the target layer; the source ends empty.
    void OverrideTileMap();
    // Of the children that share a name only the last stays; the others move under a new object
    // "Duplicates", keeping their world positions.
    void RemoveDuplicate();
    // Every sprite renderer below this object (inactive ones included) without a sprite moves under a new
    // object "Null Sprite", keeping its world position.
    void CheckNull();
};

} // namespace tools
