// A tile map kept as one mesh (six vertices per tile, two triangles) over an atlas of equal cells, square or
// isometric, for layout experiments. The mesh arrays are the tool's output; nothing in the game draws them.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/world2d/Sprite.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace SimpleTilemap {

enum class MapRenderType { Standard = 0, Isometric = 1 };

struct Tile {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Tile&) const = default;
};

// The mesh's arrays, each of mapSizeX x mapSizeY x 6 entries; a tile's vertices start at 6 x (y x mapSizeX +
// x).
struct MapData {
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Vector2> uv;
    std::vector<int32_t> triangles;
};

// The arrays last pushed, as a renderer or collider would take them.
struct Mesh {
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Vector2> uv;
    std::vector<int32_t> triangles;
};

class SimpleTilemap : public engine::Component {
public:
    MapRenderType mapRenderType = MapRenderType::Standard;
    int32_t mapSizeX = 10;
    int32_t mapSizeY = 10;
    float tileWidth = 64;
    float tileHeight = 64;
    float tileArtHeightFraction = 2;
    float tilePivotY = 16;
    float renderSpacing = 2;
    // The atlas whose cells the tiles show.
    engine::SpritePtr tilemap;
    int32_t defaultTilemapIndex = 0;
    int32_t tileColumns = 3;
    int32_t tileRows = 3;
    float tileUVWidth = 0;
    float tileUVHeight = 0;

    Mesh MapMesh;
    MapData MapInfo;

    void Awake() override;

    // Builds every tile at its place, showing atlas cell defaultTilemapIndex.
    void BuildMap();
    engine::Vector3 GetWorldPositionOfTile(Tile tile) const;
    // Shows atlas cell `tilemapIndex` (counted row by row from the top left) on the tile.
    void AssignSpriteToTile(Tile tile, int32_t tilemapIndex, bool shouldUpdateMesh);
    void UpdateMesh(bool updateVerts, bool updateTris, bool updateNormals, bool updateUVs);
    // None outside the map.
    std::optional<Tile> GetTileAtWorldPosition(engine::Vector3 position) const;

private:
    std::size_t FirstVertex(Tile tile) const;
};

} // namespace SimpleTilemap
