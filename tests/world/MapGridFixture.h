// A map scene reduced to its grids: an isometric grid with a build layer, a preview layer, the build grid
// and the path finder, built by a scene builder as the map loader will, then both InitMap calls.
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/world2d/Grid.h"
#include "engine/world2d/TileLayer.h"
#include "support/EngineFixture.h"
#include "world/grid/GridBuildSystem.h"
#include "world/pathfinding/IsometricPathFinding.h"

#include <memory>
#include <string>
#include <vector>

namespace worldtest {

class MapGridFixture : public testsupport::EngineFixture {
protected:
    const engine::TilePtr buildable = std::make_shared<engine::Tile>(engine::Tile{"buildable", nullptr, {}});
    const engine::TilePtr road = std::make_shared<engine::Tile>(engine::Tile{"road", nullptr, {}});
    const engine::TilePtr green = std::make_shared<engine::Tile>(engine::Tile{"green", nullptr, {}});
    const engine::TilePtr red = std::make_shared<engine::Tile>(engine::Tile{"red", nullptr, {}});

    engine::Grid* grid = nullptr;
    engine::TileLayer* buildLayer = nullptr;
    engine::TileLayer* previewLayer = nullptr;
    game::GridBuildSystem* build = nullptr;
    game::IsometricPathFinding* paths = nullptr;

    // Builds the scene with the buildable tile on every cell of `buildableCells`, then sizes both grids.
    void LoadMap(const std::vector<engine::Vector2Int>& buildableCells, engine::Vector3 origin = {}) {
        engine.RegisterScene("MAP_test", [&, buildableCells, origin] {
            auto* gridObject = engine::GameObject::Create("Grid");
            gridObject->transform().localPosition = origin;
            grid = gridObject->AddComponent<engine::Grid>();
            buildLayer =
                engine::GameObject::Create("Buildable", gridObject)->AddComponent<engine::TileLayer>();
            previewLayer = engine::GameObject::Create("Temp", gridObject)->AddComponent<engine::TileLayer>();
            for (const engine::Vector2Int cell : buildableCells)
                buildLayer->SetTile(cell, buildable);
            auto* services = engine::GameObject::Create("GridBuildSystem");
            build = services->AddComponent<game::GridBuildSystem>();
            build->gridLayout = grid;
            build->buildableTileMap = buildLayer;
            build->tempTileMap = previewLayer;
            build->buildableTileBase = buildable;
            build->roadTileBase = road;
            build->greenTileBase = green;
            build->redTileBase = red;
            paths = engine::GameObject::Create("PathFinding")->AddComponent<game::IsometricPathFinding>();
        });
        engine.LoadScene("MAP_test");
        build->InitMap();
        paths->InitMap();
    }

    // Every cell of the rectangle [x0, x0 + w) x [y0, y0 + h).
    static std::vector<engine::Vector2Int> Rect(int32_t x0, int32_t y0, int32_t w, int32_t h) {
        return game::GridBound({x0, y0}, {w, h}).AllPositionsWithin();
    }

    // An object standing on the cells: on the build grid and as a path obstacle.
    engine::GameObject* Place(const std::string& name, const std::vector<engine::Vector2Int>& cells) {
        auto* object = engine::GameObject::Create(name);
        for (const engine::Vector2Int cell : cells)
            build->SubscribeOccupiedTiles(game::GridBound(cell, {1, 1}), object);
        paths->SubscribeObstacle(cells, object);
        return object;
    }
};

} // namespace worldtest
