// The tile swap of a layer.
#include "TileHelper.h"

#include "engine/base/Log.h"

namespace tools {

void TileHelper::ReplaceTileWithTile() {
    auto* layer = tilemap.Get();
    if (layer == nullptr || currentTile == nullptr || replateTile == nullptr) {
        engine::Log::Error("TileHelper: the layer, the tile to look for and its replacement must all be set");
        return;
    }
    const engine::Sprite* wanted = currentTile->sprite.get();
    for (const engine::Vector2Int cell : layer->cellBounds().AllPositionsWithin()) {
        const engine::TilePtr tile = layer->GetTile(cell);
        if (tile == nullptr) continue;
        const engine::Sprite* sprite = tile->sprite.get();
        // Matched by the sprite's name, or else by the tile's own name.
        const bool match = (sprite != nullptr && wanted != nullptr && sprite->name == wanted->name) ||
                           tile->name == currentTile->name;
        if (!match) continue;
        layer->SetTile(cell, replateTile);
        if (sprite != nullptr) engine::Log::Info(sprite->name);
    }
}

} // namespace tools
