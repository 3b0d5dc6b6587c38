// The island scenes "MAP_1" to "MAP_10", built from the island's layout: the grid with its tile layers and
// its build and walkable grids, the objects laid out in the scene, the map manager (which restores the
// saved objects and announces the loaded island), the camera with the touch services, the interface (HUD and
// popup layer) and the opening curtain.
#include "content/scenes/MapScenes.h"

#include "content/scenes/IslandCamera.h"
#include "content/scenes/SceneParts.h"
#include "content/templates/CharacterTemplates.h"
#include "content/templates/MapTemplates.h"
#include "content/ui/InterfaceTemplates.h"
#include "content/ui/island/OrderInterface.h"
#include "content/ui/island/StoryInterface.h"
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "core/ids/Constants.h"
#include "core/pool/UISkeletonAnimationController.h"
#include "core/scenes/CloudOpenScene.h"
#include "core/scenes/SafeAreaExcludePanel.h"
#include "engine/animation/SkeletonGraphic.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/world2d/BoxCollider2D.h"
#include "engine/world2d/Grid.h"
#include "engine/world2d/RenderWorld.h"
#include "engine/world2d/SpriteLibrary.h"
#include "engine/world2d/SpriteRenderer.h"
#include "engine/world2d/TileLayer.h"
#include "objects/SavedObjectRestorer.h"
#include "objects/minerals/AdMineralList.h"
#include "objects/minerals/MineralAds.h"
#include "objects/moveable/ArrowMoveObject.h"
#include "ui/map/SourceNavigator.h"
#include "ui/panels/UpgradeBridgeUI.h"
#include "world/characters/Character.h"
#include "world/characters/CharacterController.h"
#include "world/clouds/Cloud.h"
#include "world/clouds/CloudManager.h"
#include "world/grid/GridBuildSystem.h"
#include "world/harvest/ArrowFind.h"
#include "world/map/MapLayout.h"
#include "world/map/MapManager.h"
#include "world/pathfinding/IsometricPathFinding.h"
#include "world/touch/TouchGridController.h"
#include "world/zones/Bridge.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game {

namespace {
using namespace sceneparts;

constexpr int kIslandCount = 10;

// The ground tiles, one kind per layer: the drawn picture "Tiles/<name>.png" where the art table has one
// (ground in its own colours; the placement marks keep their tint over a plain diamond), else a diamond in
// the tile's colour.
engine::TilePtr GroundTile(const char* name, engine::Color color, bool tinted = false) {
    engine::SpritePtr sprite = engine::SpriteLibrary::Current().Load(std::string("Tiles/") + name + ".png");
    if (sprite && sprite->texture.empty()) sprite = nullptr;
    if (sprite && !tinted) color = engine::Color::white();
    return std::make_shared<const engine::Tile>(engine::Tile{name, std::move(sprite), color});
}

engine::TileLayer* Layer(engine::GameObject* grid, const char* name, int order,
                         const std::vector<engine::Vector2Int>& cells, const engine::TilePtr& tile) {
    auto* layer = engine::GameObject::Create(name, grid)->AddComponent<engine::TileLayer>();
    layer->sortingLayerName = "Background";
    layer->sortingOrder = order;
    if (tile) layer->SetTiles(cells, tile);
    return layer;
}

// The ground of an island and the ring of sea around it (the beach), for ground cells given in (x, y) order:
// a byte per cell of their box widened by one cell on each side (the layout's bounds check keeps that box
// within an island's reach), else a search of the sorted list.
class GroundMap {
public:
    explicit GroundMap(const std::vector<std::pair<int, int>>& sorted)
        : sorted_(sorted) {
        if (sorted.empty()) return;
        x0_ = int64_t{sorted.front().first} - 1;
        const int64_t width = int64_t{sorted.back().first} + 1 - x0_ + 1;
        int yMin = sorted.front().second, yMax = yMin;
        for (const auto& [x, y] : sorted) {
            yMin = std::min(yMin, y);
            yMax = std::max(yMax, y);
        }
        y0_ = int64_t{yMin} - 1;
        height_ = int64_t{yMax} + 1 - y0_ + 1;
        // A sparse layout (cells far apart) keeps to the search rather than a box mostly of sea.
        if (width * height_ > 64 * static_cast<int64_t>(sorted.size()) + 4096) return;
        land_.assign(static_cast<std::size_t>(width * height_), 0);
        for (const auto& [x, y] : sorted)
            land_[Index(x, y)] = 1;
        width_ = width;
    }

    // The cells next to the ground (among its eight neighbours) that are not ground themselves, in (x, y)
    // order. With the box each of its cells is looked at once, else each neighbour of each ground cell.
    std::vector<engine::Vector2Int> Ring() const {
        std::vector<engine::Vector2Int> ring;
        if (width_ == 0) {
            for (const auto& [x, y] : sorted_) {
                for (int dx = -1; dx <= 1; ++dx) {
                    for (int dy = -1; dy <= 1; ++dy) {
                        if (!std::binary_search(sorted_.begin(), sorted_.end(), std::pair{x + dx, y + dy}))
                            ring.push_back({x + dx, y + dy});
                    }
                }
            }
            std::sort(ring.begin(), ring.end());
            ring.erase(std::unique(ring.begin(), ring.end()), ring.end());
            return ring;
        }
        auto at = [this](int64_t i, int64_t j) {
            return i >= 0 && i < width_ && j >= 0 && j < height_ &&
                   land_[static_cast<std::size_t>(i * height_ + j)] != 0;
        };
        for (int64_t i = 0; i < width_; ++i) {
            for (int64_t j = 0; j < height_; ++j) {
                if (at(i, j)) continue;
                bool shore = false;
                for (int64_t di = -1; di <= 1 && !shore; ++di) {
                    for (int64_t dj = -1; dj <= 1 && !shore; ++dj)
                        shore = at(i + di, j + dj);
                }
                if (shore) ring.push_back({static_cast<int32_t>(x0_ + i), static_cast<int32_t>(y0_ + j)});
            }
        }
        return ring;
    }

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>((int64_t{x} - x0_) * height_ + (int64_t{y} - y0_));
    }
    const std::vector<std::pair<int, int>>& sorted_;
    std::vector<uint8_t> land_;
    int64_t x0_ = 0;
    int64_t y0_ = 0;
    int64_t width_ = 0; // 0: no box, search the list
    int64_t height_ = 0;
};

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

// The grid with its tile layers, the build and walkable grids, and the parents of the laid-out objects and
// of the cloud tiles.
engine::GameObject* BuildGround(const MapLayout& layout) {
    // Map objects are drawn back to front by the front of their footprint, the key the tap router orders
    // them by.
    engine::Engine::Current().Service<engine::RenderWorld>().sortAxis =
        TouchGridController::RenderOrderAxis();
    auto* gridObject = engine::GameObject::Create("Grid");
    gridObject->transform().localPosition = {layout.grid.origin.x, layout.grid.origin.y, 0};
    auto* grid = gridObject->AddComponent<engine::Grid>();
    grid->cellSize = {layout.grid.cellWidth, layout.grid.cellHeight, 1};
    auto* build = gridObject->AddComponent<GridBuildSystem>();
    build->gridLayout = grid;
    build->buildableTileBase = GroundTile("buildable", engine::Color(0.55f, 0.74f, 0.36f, 1));
    build->roadTileBase = GroundTile("road", engine::Color(0.86f, 0.76f, 0.52f, 1));
    build->greenTileBase = GroundTile("placeable", engine::Color(0.3f, 0.9f, 0.3f, 0.6f), true);
    build->redTileBase = GroundTile("unplaceable", engine::Color(0.95f, 0.25f, 0.2f, 0.6f), true);
    // The ground's cells, worked out once for the beach and the layers.
    const std::vector<engine::Vector2Int> buildable = layout.buildable.Cells(), roads = layout.roads.Cells();
    // The beach: a ring of shore tiles around the island's ground, drawn only where the shore has art.
    if (engine::TilePtr shore = GroundTile("shore", engine::Color(0.95f, 0.85f, 0.6f, 1)); shore->sprite) {
        // The ground's cells in (x, y) order, and which cells of the box around them are ground.
        std::vector<std::pair<int, int>> ground;
        ground.reserve(buildable.size() + roads.size());
        for (const std::vector<engine::Vector2Int>* cells : {&buildable, &roads}) {
            for (const engine::Vector2Int cell : *cells)
                ground.emplace_back(cell.x, cell.y);
        }
        // An island's ground is one rectangle, whose cells come in this order already: sorting them again
        // would be most of the beach's cost.
        if (!std::is_sorted(ground.begin(), ground.end())) std::sort(ground.begin(), ground.end());
        ground.erase(std::unique(ground.begin(), ground.end()), ground.end());
        const GroundMap land(ground);
        auto* beach = Layer(gridObject, "Shore", -1, {}, nullptr);
        beach->SetTiles(land.Ring(), shore);
    }
    build->buildableTileMap = Layer(gridObject, "Buildable", 0, buildable, build->buildableTileBase);
    build->roadTileMap = Layer(gridObject, "Road", 1, roads, build->roadTileBase);
    build->secondaryMineralTileMap =
        Layer(gridObject, "SecondaryMineral", 2, layout.secondaryMinerals.Cells(),
              GroundTile("secondary_mineral", engine::Color(0.62f, 0.6f, 0.55f, 1)));
    build->tempTileMap = Layer(gridObject, "Temp", 3, {}, nullptr);
    build->templateTileMap = engine::GameObject::Create("Templates", gridObject);
    build->cloudTileMap = engine::GameObject::Create("Clouds", gridObject);
    gridObject->AddComponent<IsometricPathFinding>();
    gridObject->AddComponent<CloudManager>()->cloudTileMap = build->cloudTileMap;
    return gridObject;
}

// The fog: one cloud tile per cell of the layout's cloud areas.
void BuildClouds(const MapLayout& layout, engine::GameObject* grid) {
    engine::GameObject* parent = grid->GetComponent<GridBuildSystem>()->cloudTileMap.Get();
    const auto* cells = grid->GetComponent<engine::Grid>();
    const engine::SpritePtr fog = engine::SpriteLibrary::Current().Load("Clouds/fog.png");
    CellArea area;
    area.rects = layout.clouds;
    for (const engine::Vector2Int cell : area.Cells()) {
        auto* tile = engine::GameObject::Create("Cloud", parent);
        tile->transform().SetPosition(cells->GetCellCenterWorld(cell));
        auto* cloud = tile->AddComponent<Cloud>();
        cloud->id = "cloud_" + std::to_string(cell.x) + "_" + std::to_string(cell.y);
        auto* picture = tile->AddComponent<engine::SpriteRenderer>();
        picture->sprite = fog;
        picture->color = engine::Color(1, 1, 1, 0.9f);
        picture->sortingLayerName = "Foreground";
    }
}

// The find arrow: a holder that stays active and the arrow picture it shows and hides.
void BuildArrowFind(engine::GameObject* grid) {
    auto* holder = engine::GameObject::Create("ArrowFind", grid);
    auto* finder = holder->AddComponent<ArrowFind>();
    auto* arrow = engine::GameObject::Create("Arrow", holder);
    auto* picture = arrow->AddComponent<engine::SpriteRenderer>();
    picture->sprite = engine::SpriteLibrary::Current().Load("Gameplay/arrow_find.png");
    picture->sortingLayerName = "Foreground";
    finder->arrow = arrow;
}

// The bridges with their two looks, the points the main character must reach them from, and the cells of
// the way each opens.
void BuildBridges(const MapLayout& layout, engine::GameObject* grid) {
    const auto* cells = grid->GetComponent<engine::Grid>();
    auto* parent = engine::GameObject::Create("Bridges", grid);
    for (const MapBridgeLayout& entry : layout.bridges) {
        auto* root = engine::GameObject::Create(entry.id, parent);
        root->transform().SetPosition(cells->CellToWorld(entry.cell));
        auto* bridge = root->AddComponent<Bridge>();
        bridge->id = entry.id;
        bridge->openPanel = [](const std::string& bridgeId) {
            if (UpgradeBridgeUI* panel = UpgradeBridgeUI::Instance()) panel->Init(bridgeId, true);
        };
        // Where a finger finds it: over its picture.
        auto* shape = root->AddComponent<engine::BoxCollider2D>();
        shape->SetSize({2, 2});
        shape->SetOffset({0, 0.5f});
        for (const char* look : {"Unlocked", "Locked"}) {
            auto* picture = engine::GameObject::Create(look, root);
            picture->transform().localPosition = {0, 0.5f, 0};
            picture->transform().localScale = {2, 2, 1};
            auto* renderer = picture->AddComponent<engine::SpriteRenderer>();
            renderer->sprite = engine::SpriteLibrary::Current().Load(
                std::string("Bridges/") + entry.id + "_" + (look[0] == 'U' ? "open" : "closed") + ".png");
            renderer->sortingLayerName = "Midground";
            (look[0] == 'U' ? bridge->unlockedSprite : bridge->lockedSprite) = picture;
        }
        auto* anchors = engine::GameObject::Create("PathFinderAnchors", root);
        for (const engine::Vector2Int cell : entry.anchorCells)
            engine::GameObject::Create("Anchor", anchors)
                ->transform()
                .SetPosition(cells->GetCellCenterWorld(cell));
        bridge->pathFinderAnchorHolder = anchors;
        auto* way = engine::GameObject::Create("PathWay", root);
        for (const engine::Vector2Int cell : entry.pathCells)
            engine::GameObject::Create("Cell", way)->transform().SetPosition(cells->GetCellCenterWorld(cell));
        bridge->pathWay = way;
    }
}

// The workers, at their cells, listed in the layout's order, and the effect and sound of a ground tap.
void BuildCharacters(const MapLayout& layout, engine::GameObject* grid) {
    const auto* cells = grid->GetComponent<engine::Grid>();
    auto* parent = engine::GameObject::Create("Characters", grid);
    auto* controller = parent->AddComponent<CharacterController>();
    controller->fxTap = {FX_TAP_TEMPLATE};
    for (const MapCharacterLayout& entry : layout.characters)
        controller->characters.emplace_back(
            BuildCharacter(entry, parent, cells->GetCellCenterWorld(entry.cell)));
}

// The objects laid out in the scene, from the catalogue, at their cells.
void BuildLaidOutObjects(const MapLayout& layout, engine::GameObject* grid) {
    engine::GameObject* templates = grid->GetComponent<GridBuildSystem>()->templateTileMap.Get();
    const auto* cells = grid->GetComponent<engine::Grid>();
    for (const MapObjectLayout& entry : layout.objects) {
        if (!FindMapTemplate(entry.templateId)) {
            engine::Log::Error("island " + std::to_string(layout.mapId) +
                               ": no template for the laid-out object \"" + entry.templateId + "\"");
            continue;
        }
        engine::GameObject* object = engine::Engine::Current().Instantiate(entry.templateId, templates);
        if (object == nullptr) continue;
        object->transform().SetPosition(cells->CellToWorld(entry.cell));
        if (auto* placed = object->GetComponent<GridObject>()) placed->area.position = entry.cell;
        if (auto* ads = object->GetComponent<MineralAds>())
            ads->adsName = entry.FieldValue("adsName").value_or("");
    }
}

// The map manager with what the layout sets on it, and the parents the saved objects are created under.
void BuildMapManager(const MapLayout& layout, engine::GameObject* grid) {
    auto* managerObject = engine::GameObject::Create("MapManager");
    auto* manager = managerObject->AddComponent<MapManager>();
    auto* anchors = engine::GameObject::Create("PathFinderAnchors", managerObject);
    const auto* cells = grid->GetComponent<engine::Grid>();
    for (std::size_t zone = 0; zone < layout.anchors.size(); ++zone) {
        auto* anchor = engine::GameObject::Create("Anchor_" + std::to_string(zone), anchors);
        anchor->transform().SetPosition(cells->GetCellCenterWorld(layout.anchors[zone]));
        manager->pathFinderAnchors.emplace_back(anchor);
    }
    manager->zoneAdjancents = layout.zoneAdjancents;
    manager->unbuildableZones = layout.unbuildableZones;
    if (!layout.music.empty())
        manager->musicClip = engine::AudioClipLibrary::Current().Load("Audio/" + layout.music + ".wav");
    manager->buildingParent = engine::GameObject::Create("Buildings", grid);
    manager->animalParent = engine::GameObject::Create("Animals", grid);
    manager->farmParent = engine::GameObject::Create("Farms", grid);
    manager->lootParent = engine::GameObject::Create("Loots", grid);
    manager->decorationParent = engine::GameObject::Create("Decorations", grid);
    // The kinds' parts of the map manager: they stand above the world.
    manager->savedObjects = std::make_unique<SavedObjectRestorer>();
    manager->adMinerals = std::make_unique<AdMineralList>();
    manager->sourceNavigator = std::make_unique<SourceNavigator>();
}

// The arrow that rises over an object being picked up.
void BuildMoveArrow(engine::GameObject* grid) {
    auto* root = engine::GameObject::Create("ArrowMoveObject", grid);
    auto* service = root->AddComponent<ArrowMoveObject>();
    auto* arrow = engine::GameObject::Create("Arrow", root);
    auto* picture = arrow->AddComponent<engine::SpriteRenderer>();
    picture->sprite = engine::SpriteLibrary::Current().Load("Gameplay/arrow_find.png");
    picture->sortingLayerName = "Foreground";
    service->arrow = arrow;
}

} // namespace

void BuildIslandWorld(const MapLayout& layout) {
    engine::GameObject* grid = BuildGround(layout);
    BuildLaidOutObjects(layout, grid);
    BuildClouds(layout, grid);
    BuildArrowFind(grid);
    BuildBridges(layout, grid);
    BuildCharacters(layout, grid);
    BuildMapManager(layout, grid);
    BuildMoveArrow(grid);
    BuildOrderSources(layout.mapId, grid);
    BuildIslandStory(layout.mapId, engine::GameObject::Create("Progression"));

    BuildIslandCamera(layout, grid);
}

namespace {

void BuildIsland(int mapId) {
    BuildIslandWorld(IslandLayout(mapId));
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
