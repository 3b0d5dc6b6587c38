// The build grid of a map scene: which cells take a placed object, which scene objects stand
// on each cell, the green and red move preview, and the cell, world and screen conversions. Scene service:
// one live instance, reached through Instance().
#pragma once

#include "core/container/SceneService.h"
#include "engine/base/Event.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/world2d/Tile.h"
#include "world/grid/GridBound.h"
#include "world/grid/SceneObjectSet.h"
#include "world/grid/TileType.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class Camera;
class GameObject;
class Grid;
class TileLayer;
} // namespace engine

namespace game {

class GridBuildSystem : public SceneService<GridBuildSystem> {
public:
    // Set on the scene object by its builder, before the scene wakes: the tile table is built from the
    // tiles when the instance registers.

    // The scene's isometric grid: every cell/world conversion.
    engine::WeakRef<engine::Grid> gridLayout;
    // The build layer: a cell is buildable when it carries buildableTileBase; its compressed bounds are
    // the extent.
    engine::WeakRef<engine::TileLayer> buildableTileMap;
    // The move-preview layer (green and red tiles).
    engine::WeakRef<engine::TileLayer> tempTileMap;
    // Parent of the map objects laid out in the scene, minerals among them.
    engine::WeakRef<engine::GameObject> templateTileMap;
    // Parent of the cloud tiles.
    engine::WeakRef<engine::GameObject> cloudTileMap;
    // The road layer; map objects compare its tile with roadTileBase.
    engine::WeakRef<engine::TileLayer> roadTileMap;
    // An optional second mineral layer.
    engine::WeakRef<engine::TileLayer> secondaryMineralTileMap;
    // The buildable, road, green (placeable) and red (unplaceable) tiles.
    engine::TilePtr buildableTileBase;
    engine::TilePtr roadTileBase;
    engine::TilePtr greenTileBase;
    engine::TilePtr redTileBase;

    // Told after each preview drawing whether every cell came out green (the move bar, a dragged bomb).
    engine::Event<bool> onDrawMoveTiles;

    // The tile table, shared by the class and rebuilt when an instance registers.
    static engine::TilePtr TileBase(TileType type);

    // Once per map load, before the walkable grid is built and any grid object is placed: the extent is
    // the build layer's bounds compressed to the cells that carry tiles, fixed from then on, and every
    // cell of it gets a new empty occupancy set.
    void InitMap();
    // The extent fixed by InitMap; its position is (offsetMapX, offsetMapY).
    const GridBound& extent() const { return extent_; }
    int32_t offsetMapX() const { return extent_.position.x; }
    int32_t offsetMapY() const { return extent_.position.y; }

    // In the extent, carrying the Buildable tile on the build layer, with nobody on it.
    bool IsTilePlaceable(engine::Vector2Int cell) const;
    // Every cell of the area placeable (stops at the first that is not).
    bool CanTakeArea(const GridBound& area) const;
    // The cell's occupancy set and true; none and false outside the extent.
    bool TryGetObjectsAtTile(engine::Vector2Int cell, const SceneObjectSet*& objects) const;
    // The cell's live occupancy set, or the shared empty set outside the extent.
    const SceneObjectSet& GetAllObjectAtTile(engine::Vector2Int cell) const;
    // Add or remove the object on every cell of the bounds; cells outside the extent are skipped.
    void SubscribeOccupiedTiles(const GridBound& bounds, engine::GameObject* object);
    void UnsubscribeOccupiedTiles(const GridBound& bounds, const engine::GameObject* object);

    // The move preview: clears the preview layer, then draws each cell of the area green when it is
    // placeable and red when it is not (or when forceAllRed), and tells onDrawMoveTiles.
    void DrawMoveTiles(const GridBound& area, bool forceAllRed);
    // Removes every tile of the preview layer.
    void ClearArea();

    // The bottom vertex of the cell's diamond, at the grid's depth.
    engine::Vector3 CellToWorld(engine::Vector2Int cell) const;
    // The cell of the point; the point's depth does not matter (cells lie at the grid's own depth).
    engine::Vector2Int WorldToCell(engine::Vector3 position) const;
    // The main camera's screen-to-world conversion, then WorldToCell.
    engine::Vector2Int ScreenToCell(engine::Vector3 screenPosition);
    // The scene's main camera, looked up on first use and kept while it lives.
    engine::Camera* MainCamera();

    // The interior of a footprint: the cells that lie on neither the lowest nor the highest x nor y of
    // the list, in their order. A 2 x 2 footprint has none; an empty list answers an empty list.
    static std::vector<engine::Vector2Int> GetCenterCells(const std::vector<engine::Vector2Int>& cells);

    void OnDestroy() override;

protected:
    void OnRegistration() override;

private:
    // The cell's set, or none outside the extent.
    SceneObjectSet* SetAt(engine::Vector2Int cell);
    const SceneObjectSet* SetAt(engine::Vector2Int cell) const;

    static inline std::array<engine::TilePtr, 4> tileBases_;

    GridBound extent_;
    std::vector<SceneObjectSet> occupiedTiles_; // [x - offsetMapX] outer, [y - offsetMapY] inner
    SceneObjectSet emptySet_;
    engine::WeakRef<engine::Camera> mainCamera_;
};

} // namespace game
