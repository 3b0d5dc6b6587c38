// The map authoring helper: objects laid out in a map scene under the build grid's template and cloud
// holders turn back into tiles of those holders' layers, named like the objects. Run by hand from authoring
// code; no game code calls it.
#pragma once

#include "core/pool/ObjectPool.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/world2d/Tile.h"
#include "engine/world2d/TileLayer.h"

#include <string>
#include <vector>

namespace game {
class GridBuildSystem;
}

namespace tools {

class MapToolHelper : public engine::Component {
public:
    // Object templates and tiles, each looked up by name.
    std::vector<game::ObjectTemplate> templates;
    std::vector<engine::TilePtr> tileBases;
    // The scene's build grid, found on first use and kept.
    engine::WeakRef<game::GridBuildSystem> gbs;

    // The tile layer of the build grid's template holder and of its cloud holder. A holder that carries no
    // layer yet is given one: in a game scene the holders are plain parents. None (logged) without a build
    // grid or holder.
    engine::TileLayer* TemplateHolderTileMap();
    engine::TileLayer* CloudTileMap();

    // The children of the template holder named "b_..." or "r..." and the children of the cloud holder
    // named "c_..." become the tile of their name at the cell under them, and are removed. The others stay.
    // A child whose name has no tile stays as well, with an error: removing it would lose the object.
    void ReplaceTemplateWithTile();
    // Compresses the bounds of both layers to the cells that carry tiles; nothing else changes.
    void ReplaceTileWithTemplate();

    // The names the helper takes from the template holder ("b_...", "r...") and from the cloud holder
    // ("c_...").
    static bool IsTemplateName(const std::string& name) {
        return name.starts_with("b_") || name.starts_with("r");
    }
    static bool IsCloudName(const std::string& name) { return name.starts_with("c_"); }

    // The first entry of the name; none when there is none.
    engine::TilePtr GetTileBase(const std::string& name) const;
    const game::ObjectTemplate* GetTemplate(const std::string& name) const;

private:
    game::GridBuildSystem* BuildGrid();
    engine::TileLayer* HolderLayer(engine::GameObject* holder, const char* what);
    // One holder's pass: each matching child by index; a replaced child leaves its index to the next one.
    void ReplaceChildren(engine::TileLayer* layer, bool (*takes)(const std::string& name));
};

} // namespace tools
