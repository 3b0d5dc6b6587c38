// The island scenes "MAP_1" to "MAP_10": the island's ground from its layout (grid, tile layers and the
// parents of its objects and clouds), a camera over its start, the interface (HUD and popup layer) and the
// opening curtain. Until the map loader fills the island, the shell announces the loaded island as a
// loader with nothing to create does: `OnDoneLoadMap` 0.5 s of real time after its start.
#include "content/scenes/MapScenes.h"

#include "content/scenes/SceneParts.h"
#include "content/ui/InterfaceTemplates.h"
#include "core/clock/Constants.h"
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "core/pool/UISkeletonAnimationController.h"
#include "core/scenes/CloudOpenScene.h"
#include "core/scenes/SafeAreaExcludePanel.h"
#include "engine/animation/SkeletonGraphic.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/Grid.h"
#include "engine/world2d/TileLayer.h"
#include "world/map/MapLayout.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace game {

namespace {
using namespace sceneparts;

constexpr int kIslandCount = 10;
constexpr double kEmptyIslandWait = 0.5;

class IslandShell final : public engine::Component {
public:
    void Start() override { StartCoroutine(Announce()); }

private:
    engine::Routine Announce() {
        co_await engine::WaitSecondsRealtime{kEmptyIslandWait};
        if (auto* bus = ManagerContainer::FindManager<MessageManager>())
            bus->SendMessage(Message(ZelMessageType::OnDoneLoadMap));
    }
};

// The ground tiles, one kind per layer.
const engine::TilePtr& GroundTile(const char* name, engine::Color color) {
    static std::unordered_map<std::string, engine::TilePtr> tiles;
    engine::TilePtr& tile = tiles[name];
    if (!tile) tile = std::make_shared<const engine::Tile>(engine::Tile{name, nullptr, color});
    return tile;
}

engine::TileLayer* Layer(engine::GameObject* grid, const char* name, int order, const CellArea& area,
                         const engine::TilePtr& tile) {
    auto* layer = engine::GameObject::Create(name, grid)->AddComponent<engine::TileLayer>();
    layer->sortingLayerName = "Background";
    layer->sortingOrder = order;
    if (tile)
        for (const engine::Vector2Int cell : area.Cells())
            layer->SetTile(cell, tile);
    return layer;
}

// The island a broken layout falls back on: one open square around the origin.
MapLayout SafeLayout(int mapId) {
    MapLayout layout;
    layout.mapId = mapId;
    layout.buildable.rects = {{0, 0, 10, 10}};
    layout.anchors = {{5, 5}};
    layout.camera.start = {5, 5};
    return layout;
}

MapLayout IslandLayout(int mapId) {
    std::string error;
    auto layout = MapLayout::Load(mapId, error);
    if (!layout) {
        engine::Log::Error("island " + std::to_string(mapId) + " has no usable layout (" + error +
                           "): a bare island stands in");
        return SafeLayout(mapId);
    }
    return std::move(*layout);
}

// The grid with its tile layers and the parents of the laid-out objects and of the cloud tiles.
void BuildGround(const MapLayout& layout) {
    auto* gridObject = engine::GameObject::Create("Grid");
    gridObject->transform().localPosition = {layout.grid.origin.x, layout.grid.origin.y, 0};
    gridObject->AddComponent<engine::Grid>()->cellSize = {layout.grid.cellWidth, layout.grid.cellHeight, 1};
    Layer(gridObject, "Buildable", 0, layout.buildable,
          GroundTile("buildable", engine::Color(0.55f, 0.74f, 0.36f, 1)));
    Layer(gridObject, "Road", 1, layout.roads, GroundTile("road", engine::Color(0.86f, 0.76f, 0.52f, 1)));
    Layer(gridObject, "SecondaryMineral", 2, layout.secondaryMinerals,
          GroundTile("secondary_mineral", engine::Color(0.62f, 0.6f, 0.55f, 1)));
    Layer(gridObject, "Temp", 3, {}, nullptr);
    engine::GameObject::Create("Templates", gridObject);
    engine::GameObject::Create("Clouds", gridObject);
}

void BuildIsland(int mapId) {
    const MapLayout layout = IslandLayout(mapId);
    BuildGround(layout);

    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    const engine::Vector3 start =
        engine::Grid::CellToWorld(layout.camera.start, {layout.grid.origin.x, layout.grid.origin.y, 0},
                                  {layout.grid.cellWidth, layout.grid.cellHeight, 1});
    cameraObject->transform().localPosition = {start.x, start.y + layout.grid.cellHeight / 2, -10};
    // The sea around the island.
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->backgroundColor = engine::Color(0.16f, 0.52f, 0.74f, 1.0f);
    camera->orthographicSize = layout.camera.size;

    engine::GameObject::Create("Map_" + std::to_string(mapId))->AddComponent<IslandShell>();
    BuildIslandInterface();

    auto* canvas = OverlayCanvas("CurtainCanvas", nullptr, CURTAIN_ORDER);
    canvas->AddComponent<SafeAreaExcludePanel>();
    auto* curtain = FullScreen("CloudOpenScene", canvas);
    auto* clouds = curtain->AddComponent<engine::SkeletonGraphic>();
    clouds->skeletonName = "cloud_open";
    clouds->startingAnimation = "idle";
    clouds->startingLoop = true;
    clouds->unscaledTime = true;
    curtain->AddComponent<UISkeletonAnimationController>();
    curtain->AddComponent<CloudOpenScene>();
}
} // namespace

void RegisterMapScenes() {
    for (int id = 1; id <= kIslandCount; ++id)
        engine::Engine::Current().RegisterScene(Constants::SceneName::GetMapName(id),
                                                [id] { BuildIsland(id); });
}

} // namespace game
