// The map authoring helper's replacement of laid-out objects by tiles.
#include "MapToolHelper.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "world/grid/GridBuildSystem.h"

#include <algorithm>

namespace tools {

namespace {

std::string CellText(engine::Vector2Int cell) {
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

} // namespace

game::GridBuildSystem* MapToolHelper::BuildGrid() {
    // Looks for a build grid only while the reference yields none, so one set beforehand, as
    // IslandTiles::ToTiles does, is used as it is.
    if (gbs.Get() == nullptr) gbs = game::GridBuildSystem::Instance();
    if (gbs.Get() == nullptr) engine::Log::Error("MapToolHelper: the scene has no build grid");
    return gbs.Get();
}

engine::TileLayer* MapToolHelper::HolderLayer(engine::GameObject* holder, const char* what) {
    if (holder == nullptr) {
        engine::Log::Error(std::string("MapToolHelper: the build grid has no ") + what + " holder");
        return nullptr;
    }
    // An existing layer is reused, so later calls reach the tiles that an earlier
    // ReplaceTemplateWithTile set.
    if (auto* layer = holder->GetComponent<engine::TileLayer>()) return layer;
    return holder->AddComponent<engine::TileLayer>();
}

engine::TileLayer* MapToolHelper::TemplateHolderTileMap() {
    game::GridBuildSystem* grid = BuildGrid();
    return grid == nullptr ? nullptr : HolderLayer(grid->templateTileMap.Get(), "template");
}

engine::TileLayer* MapToolHelper::CloudTileMap() {
    game::GridBuildSystem* grid = BuildGrid();
    return grid == nullptr ? nullptr : HolderLayer(grid->cloudTileMap.Get(), "cloud");
}

void MapToolHelper::ReplaceTemplateWithTile() {
    // The two passes are independent: a missing cloud holder does not stop the templates from
    // being replaced.
    if (engine::TileLayer* layer = TemplateHolderTileMap()) ReplaceChildren(layer, IsTemplateName);
    if (engine::TileLayer* layer = CloudTileMap()) ReplaceChildren(layer, IsCloudName);
}

// Each round either moves the index on or removes a child, so the loop ends. With b_01, a_02 and
// b_03, b_01 goes at index 0, a_02 moves there and is skipped, and b_03 goes at index 1. Whether
// the cell already carries a tile is not checked, so callers who need every object must keep two
// takers off one cell, as IslandTiles::ToTiles does.
void MapToolHelper::ReplaceChildren(engine::TileLayer* layer, bool (*takes)(const std::string& name)) {
    engine::GameObject* holder = layer->gameObject();
    std::size_t index = 0;
    while (index < holder->childCount()) {
        engine::GameObject* child = holder->GetChild(index);
        if (!takes(child->name())) {
            ++index;
            continue;
        }
        // The cell is taken while the child is still under the holder, before the steps that
        // detach and destroy it.
        const engine::Vector2Int cell = layer->WorldToCell(child->transform().position());
        engine::TilePtr tile = GetTileBase(child->name());
        if (tile == nullptr) {
            engine::Log::Error("MapToolHelper: no tile named \"" + child->name() + "\"; the object at " +
                               CellText(cell) + " stays");
            ++index;
            continue;
        }
        layer->SetTile(cell, std::move(tile));
        // Out of the holder now, so the next child takes this index; the object itself goes at the end of
        // the frame.
        child->SetParent(nullptr);
        engine::Object::Destroy(child);
    }
}

void MapToolHelper::ReplaceTileWithTemplate() {
    if (engine::TileLayer* layer = TemplateHolderTileMap()) layer->CompressBounds();
    if (engine::TileLayer* layer = CloudTileMap()) layer->CompressBounds();
}

engine::TilePtr MapToolHelper::GetTileBase(const std::string& name) const {
    // Null entries in the list are skipped.
    auto it = std::find_if(tileBases.begin(), tileBases.end(), [&](const engine::TilePtr& tile) {
        return tile != nullptr && tile->name == name;
    });
    return it == tileBases.end() ? nullptr : *it;
}

// The pointer leads into `templates` and holds only until that list is changed.
const game::ObjectTemplate* MapToolHelper::GetTemplate(const std::string& name) const {
    auto it = std::find_if(templates.begin(), templates.end(),
                           [&](const game::ObjectTemplate& entry) { return entry.name == name; });
    return it == templates.end() ? nullptr : &*it;
}

} // namespace tools
