// The mesh tile map's geometry.
#include "SimpleTilemap.h"

#include "engine/base/Log.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace SimpleTilemap {

void SimpleTilemap::Awake() {
    if (tilemap == nullptr) engine::Log::Error("Need to attach a tilemap reference to SimpleTilemap script.");
}

// Tiles are stored row by row with six vertices each: on a map 10 wide, tile (3, 2) starts at 6 *
// (2 * 10 + 3) = 138. The tile must not be negative, as the casts would turn it into a huge index.
std::size_t SimpleTilemap::FirstVertex(Tile tile) const {
    return 6 * (static_cast<std::size_t>(tile.y) * static_cast<std::size_t>(mapSizeX) +
                static_cast<std::size_t>(tile.x));
}

void SimpleTilemap::BuildMap() {
    // Set before the loop, because AssignSpriteToTile works out its texture coordinates from
    // these. Four columns give a width of 0.25.
    tileUVWidth = tileColumns > 0 ? 1.0f / static_cast<float>(tileColumns) : 0;
    tileUVHeight = tileRows > 0 ? 1.0f / static_cast<float>(tileRows) : 0;
    const std::size_t count = mapSizeX > 0 && mapSizeY > 0 ? static_cast<std::size_t>(mapSizeX) *
                                                                 static_cast<std::size_t>(mapSizeY) * 6
                                                           : 0;
    // Everything is filled anew, so sprites assigned before a rebuild are lost and each tile goes
    // back to the default one.
    MapInfo.vertices.assign(count, {});
    MapInfo.normals.assign(count, {0, 0, 1});
    MapInfo.uv.assign(count, {});
    MapInfo.triangles.assign(count, 0);
    const engine::Vector3 origin = transform().position();
    for (int32_t y = 0; y < mapSizeY; ++y) {
        for (int32_t x = 0; x < mapSizeX; ++x) {
            const Tile tile{x, y};
            const std::size_t v = FirstVertex(tile);
            // The tile position includes the object's own position; taking it off again leaves
            // vertices relative to the object.
            const engine::Vector3 p = GetWorldPositionOfTile(tile) - origin;
            MapInfo.vertices[v + 0] = {p.x, p.y, p.z};
            MapInfo.vertices[v + 1] = {p.x + tileWidth, p.y, p.z};
            MapInfo.vertices[v + 2] = {p.x, p.y - tileHeight, p.z};
            MapInfo.vertices[v + 3] = {p.x + tileWidth, p.y, p.z};
            MapInfo.vertices[v + 4] = {p.x + tileWidth, p.y - tileHeight, p.z};
            MapInfo.vertices[v + 5] = {p.x, p.y - tileHeight, p.z};
            // No vertex is shared between triangles, so the index list simply counts up.
            for (std::size_t i = 0; i < 6; ++i)
                MapInfo.triangles[v + i] = static_cast<int32_t>(v + i);
            // Passes false so that the mesh is not copied once per tile; the single UpdateMesh
            // after the loops does it.
            AssignSpriteToTile(tile, defaultTilemapIndex, false);
        }
    }
    UpdateMesh(true, true, true, true);
}

engine::Vector3 SimpleTilemap::GetWorldPositionOfTile(Tile tile) const {
    const auto x = static_cast<float>(tile.x);
    const auto y = static_cast<float>(tile.y);
    const float depth = renderSpacing * (y - x);
    engine::Vector3 local;
    if (mapRenderType == MapRenderType::Isometric) {
        // Steps along x go right and down, steps along y right and up. With a tile 2 wide and 2
        // high and an art fraction of 1, h is 1: tile (1, 0) lies at (1, -1) and tile (0, 1) at
        // (1, 1), before the object's position is added.
        const float h = tileHeight / (2 * tileArtHeightFraction);
        local = {tileWidth * (x + y) / 2, h * (y - x), depth};
    } else {
        local = {x * tileWidth, y * tileHeight, depth};
    }
    return local + transform().position();
}

// A tile outside the map is ignored without a message. When setting many tiles, pass false for the
// mesh and update it once at the end.
void SimpleTilemap::AssignSpriteToTile(Tile tile, int32_t tilemapIndex, bool shouldUpdateMesh) {
    if (tile.x < 0 || tile.y < 0 || tile.x >= mapSizeX || tile.y >= mapSizeY || tileColumns <= 0) return;
    const std::size_t v = FirstVertex(tile);
    if (v + 6 > MapInfo.uv.size()) return; // the map was not built at this size
    const int32_t column = tilemapIndex % tileColumns;
    // Sprite indices count from the top row, texture coordinates from the bottom. With 4 columns
    // and 4 rows, index 5 is column 1 and row 4 - 1 - 1 = 2, so u runs from 0.25 to 0.5 and v from
    // 0.5 to 0.75.
    const int32_t row = tileRows - 1 - tilemapIndex / tileColumns;
    const float u0 = static_cast<float>(column) * tileUVWidth;
    const float u1 = static_cast<float>(column + 1) * tileUVWidth;
    const float v0 = static_cast<float>(row) * tileUVHeight;
    const float v1 = static_cast<float>(row + 1) * tileUVHeight;
    // The corners in the order of the tile's vertices: top left, top right, bottom left; top right, bottom
    // right, bottom left.
    MapInfo.uv[v + 0] = {u0, v1};
    MapInfo.uv[v + 1] = {u1, v1};
    MapInfo.uv[v + 2] = {u0, v0};
    MapInfo.uv[v + 3] = {u1, v1};
    MapInfo.uv[v + 4] = {u1, v0};
    MapInfo.uv[v + 5] = {u0, v0};
    if (shouldUpdateMesh) UpdateMesh(false, false, false, true);
}

// Copies whole arrays from MapInfo to MapMesh; a change to MapInfo does not reach the mesh until
// its flag is passed here.
void SimpleTilemap::UpdateMesh(bool updateVerts, bool updateTris, bool updateNormals, bool updateUVs) {
    if (updateVerts) MapMesh.vertices = MapInfo.vertices;
    if (updateTris) MapMesh.triangles = MapInfo.triangles;
    if (updateNormals) MapMesh.normals = MapInfo.normals;
    if (updateUVs) MapMesh.uv = MapInfo.uv;
}

std::optional<Tile> SimpleTilemap::GetTileAtWorldPosition(engine::Vector3 position) const {
    const engine::Vector3 origin = transform().position();
    const float wx = position.x - origin.x;
    const float wy = position.y - origin.y;
    Tile tile;
    if (mapRenderType == MapRenderType::Isometric) {
        // The inner division is a whole one, as the layouts were made with it.
        const int32_t rowHeight =
            static_cast<int32_t>(tileHeight) / static_cast<int32_t>(2 * tileArtHeightFraction);
        if (rowHeight == 0) return std::nullopt;
        const float a = wx / tileWidth;
        const float b = (wy + tileHeight - tilePivotY) / (2 * static_cast<float>(rowHeight));
        // Undoes the isometric placement, where a is half of x + y and b half of y - x: a of 0.5
        // and b of -0.5 give tile (1, 0). Floor keeps points just outside the map negative, so the
        // range check below refuses them.
        tile = {static_cast<int32_t>(std::floor(a - b)), static_cast<int32_t>(std::floor(a + b))};
    } else {
        const auto width = static_cast<int32_t>(tileWidth);
        const auto height = static_cast<int32_t>(tileHeight);
        // Both are divisors below, and a size under one unit becomes 0 in the cast.
        if (width == 0 || height == 0) return std::nullopt;
        // A tile hangs down from its position, so row 0 lies below the origin. With a height of
        // 32, wy = -10 gives 22 / 32 = 0.
        tile = {static_cast<int32_t>(wx) / width, static_cast<int32_t>(wy + tileHeight) / height};
    }
    if (tile.x < 0 || tile.y < 0 || tile.x >= mapSizeX || tile.y >= mapSizeY) return std::nullopt;
    return tile;
}

} // namespace SimpleTilemap
