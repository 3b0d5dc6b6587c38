// The authoring tools: moving and swapping tiles, setting aside duplicates and empty sprite holders, the
// mesh tile map's geometry, and laid-out map objects turned back into tiles.
#include "engine/scene/GameObject.h"
#include "engine/world2d/Grid.h"
#include "engine/world2d/SpriteRenderer.h"
#include "support/EngineFixture.h"
#include "tools/authoring/MapToolHelper.h"
#include "tools/authoring/SimpleTilemap.h"
#include "tools/authoring/SpriteReplaceUtil.h"
#include "tools/authoring/TileHelper.h"
#include "world/grid/GridBuildSystem.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::TileLayer;
using engine::Vector2Int;

// Builds small scenes in code, runs the authoring components on them and checks the resulting
// tiles, parents, mesh data and log messages. AuthoringToolsTest supplies tile layers under one
// shared grid; MapToolHelperTest extends it with a build grid and two holders whose objects stand
// at cell centres, so that the helper can turn a position back into a cell. Tiles are compared by
// identity, so two tiles with the same name still count as different. Destroyed objects go away
// only after a frame, which is why some tests step one before their last checks.
engine::TilePtr MakeTile(const std::string& name, const std::string& spriteName = "") {
    auto tile = std::make_shared<engine::Tile>();
    tile->name = name;
    if (!spriteName.empty()) {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = spriteName;
        tile->sprite = sprite;
    }
    return tile;
}

class AuthoringToolsTest : public testsupport::EngineFixture {
protected:
    TileLayer* Layer(const std::string& name) {
        // The first call makes the grid and later calls reuse it, so the layers of one test are
        // siblings with the same cell layout.
        if (grid == nullptr) {
            grid = GameObject::Create("Grid");
            grid->AddComponent<engine::Grid>();
        }
        return GameObject::Create(name, grid)->AddComponent<TileLayer>();
    }
    GameObject* grid = nullptr;
};

TEST_F(AuthoringToolsTest, OverrideMovesEveryTileOntoTheTargetLayer) {
    auto* source = Layer("source");
    auto* target = Layer("target");
    const auto grass = MakeTile("grass");
    const auto sand = MakeTile("sand");
    source->SetTile({0, 0}, grass);
    source->SetTile({3, -2}, sand);
    source->SetTile({9, 9}, grass);
    source->ClearTile({9, 9}); // the bounds still hold the cleared cell until compressed
    // This cell is filled in both layers, so the source must win, while (5, 5) exists only in the
    // target and must survive.
    target->SetTile({0, 0}, sand);
    target->SetTile({5, 5}, sand);
    auto* util = GameObject::Create("util")->AddComponent<tools::SpriteReplaceUtil>();
    util->sourceTileMap = source;
    util->targetTileMap = target;
    util->OverrideTileMap();
    EXPECT_EQ(source->tileCount(), 0u);
    EXPECT_EQ(target->GetTile({0, 0}), grass);
    EXPECT_EQ(target->GetTile({3, -2}), sand);
    EXPECT_EQ(target->GetTile({5, 5}), sand) << "cells the source lacks stay";
    // The source's bounds still cover this cell, so moving must skip cells without a tile.
    EXPECT_FALSE(target->HasTile({9, 9}));

    // With one layer unset the call must only log its complaint.
    util->targetTileMap = nullptr;
    util->OverrideTileMap();
    EXPECT_TRUE(log.Contains("must both be set"));
}

TEST_F(AuthoringToolsTest, DuplicatesAndEmptySpriteHoldersAreSetAside) {
    auto* root = GameObject::Create("root");
    auto* util = root->AddComponent<tools::SpriteReplaceUtil>();
    // Keeps the objects in creation order, since moving them to another parent changes the root's
    // own list.
    std::vector<GameObject*> children;
    for (const char* name : {"tree", "rock", "tree", "bush", "tree"}) {
        children.push_back(GameObject::Create(name, root));
        // The size is read after the push, so x runs from 1 to 5: the trees stand at 1, 3 and 5.
        children.back()->transform().SetPosition({static_cast<float>(children.size()), 2, 0});
    }
    util->RemoveDuplicate();
    // Five children less the two earlier trees leave rock, bush and the last tree. The holder for
    // duplicates is therefore not a child of root, or the count would be 4.
    ASSERT_EQ(root->childCount(), 3u);
    EXPECT_EQ(children[4]->parent(), root) << "the last of each name stays";
    EXPECT_EQ(children[0]->parent()->name(), tools::SpriteReplaceUtil::DUPLICATES);
    EXPECT_EQ(children[2]->parent()->name(), tools::SpriteReplaceUtil::DUPLICATES);
    EXPECT_FLOAT_EQ(children[0]->transform().position().x, 1) << "world position kept";

    auto* holder = GameObject::Create("holder");
    auto* scene = holder->AddComponent<tools::SpriteReplaceUtil>();
    auto* drawn = GameObject::Create("drawn", holder)->AddComponent<engine::SpriteRenderer>();
    // A sprite without a name is enough; what counts is that the pointer is set.
    drawn->sprite = std::make_shared<engine::Sprite>();
    auto* empty = GameObject::Create("empty", holder)->AddComponent<engine::SpriteRenderer>();
    auto* hiddenParent = GameObject::Create("hidden", holder);
    auto* hiddenEmpty =
        GameObject::Create("hiddenEmpty", hiddenParent)->AddComponent<engine::SpriteRenderer>();
    // Hiding the parent makes the renderer below it inactive too, so a search limited to active
    // objects would miss it.
    hiddenParent->SetActive(false);
    scene->CheckNull();
    EXPECT_EQ(drawn->gameObject()->parent(), holder);
    EXPECT_EQ(empty->gameObject()->parent()->name(), tools::SpriteReplaceUtil::NULL_SPRITE);
    EXPECT_EQ(hiddenEmpty->gameObject()->parent()->name(), tools::SpriteReplaceUtil::NULL_SPRITE)
        << "inactive ones included";
}

TEST_F(AuthoringToolsTest, TileSwapMatchesBySpriteNameOrElseByTileName) {
    auto* layer = Layer("ground");
    const auto wanted = MakeTile("old", "grass_01");
    // Has the wanted sprite name under another tile name, so it must match by sprite.
    const auto sameSprite = MakeTile("other name", "grass_01");
    // Has no sprite, so only its tile name "old" can match.
    const auto sameName = MakeTile("old");
    const auto unrelated = MakeTile("water", "water_01");
    const auto replacement = MakeTile("new", "grass_02");
    layer->SetTile({0, 0}, wanted);
    layer->SetTile({1, 0}, sameSprite);
    layer->SetTile({2, 0}, sameName);
    layer->SetTile({3, 0}, unrelated);
    auto* helper = GameObject::Create("helper")->AddComponent<tools::TileHelper>();
    helper->tilemap = layer;
    helper->currentTile = wanted;
    helper->replateTile = replacement;
    helper->ReplaceTileWithTile();
    EXPECT_EQ(layer->GetTile({0, 0}), replacement);
    EXPECT_EQ(layer->GetTile({1, 0}), replacement);
    EXPECT_EQ(layer->GetTile({2, 0}), replacement);
    EXPECT_EQ(layer->GetTile({3, 0}), unrelated);
    EXPECT_TRUE(log.Contains("grass_01"));
}

TEST_F(AuthoringToolsTest, MeshTileMapPlacesTilesAndFindsThemBack) {
    auto* go = GameObject::Create("map");
    // An offset from the origin tells the two coordinate systems apart: mesh vertices are relative
    // to the map, while look-ups take and return world positions.
    go->transform().SetPosition({100, 50, 0});
    auto* map = go->AddComponent<SimpleTilemap::SimpleTilemap>();
    // Logged as soon as the component is added, before any field could be set.
    EXPECT_TRUE(log.Contains("Need to attach a tilemap reference to SimpleTilemap script."));
    map->mapSizeX = 4;
    map->mapSizeY = 3;
    map->defaultTilemapIndex = 1;
    map->BuildMap();
    // Each tile has six vertices of its own, two triangles with no shared corners: 4 x 3 x 6 = 72.
    ASSERT_EQ(map->MapMesh.vertices.size(), 4u * 3u * 6u);
    // Tile (1, 2): vertices from 6 x (2 x 4 + 1) = 54, at (64, 128) from the map, depth 2 x (2 - 1).
    EXPECT_EQ(map->MapMesh.vertices[54], (engine::Vector3{64, 128, 2}));
    // The fifth vertex of the same tile, 54 + 4, is its lower right corner: 64 to the right of
    // vertex 54 and 64 below it.
    EXPECT_EQ(map->MapMesh.vertices[58], (engine::Vector3{128, 64, 2}));
    // As no vertex is shared, each index checked here simply equals its position.
    EXPECT_EQ(map->MapMesh.triangles[58], 58);
    EXPECT_EQ(map->MapMesh.normals[3], (engine::Vector3{0, 0, 1}));
    // Atlas cell 1 of a 3 x 3 atlas: column 1, row 2 from the bottom.
    EXPECT_NEAR(map->MapMesh.uv[0].x, 1.0f / 3, 1e-6);
    // Vertex 0 is the upper left corner, so it takes the top edge of the cell; vertex 4 is the
    // lower right and takes the bottom edge, 2/3.
    EXPECT_NEAR(map->MapMesh.uv[0].y, 1.0f, 1e-6);
    EXPECT_NEAR(map->MapMesh.uv[4].y, 2.0f / 3, 1e-6);

    // 8 = 2 x 3 + 2 is the last cell of the atlas, so the lower right vertex of tile (0, 0) lands
    // on the atlas corner (1, 0).
    map->AssignSpriteToTile({0, 0}, 8, true);
    EXPECT_NEAR(map->MapMesh.uv[4].x, 1.0f, 1e-6) << "cell 8: last column";
    EXPECT_NEAR(map->MapMesh.uv[4].y, 0.0f, 1e-6) << "cell 8: bottom row";

    struct Case {
        SimpleTilemap::MapRenderType type;
        engine::Vector3 at; // from the map's position
        std::optional<SimpleTilemap::Tile> tile;
    };
    using SimpleTilemap::MapRenderType;
    // In the standard layout tile (x, y) reaches from 64 x (y - 1) up to 64 x y, as vertices 54
    // and 58 show: (70, 10) falls in column 1, row 1, and (255, 70) in column 3, row 2. x = 256
    // would be column 4 and y = 200 row 4, both outside a 4 x 3 map. The two isometric hits share
    // x = 64 and differ only in height, yet lie in different tiles.
    const std::vector<Case> cases = {
        {MapRenderType::Standard, {70, 10, 0}, SimpleTilemap::Tile{1, 1}},
        {MapRenderType::Standard, {255, 70, 0}, SimpleTilemap::Tile{3, 2}},
        {MapRenderType::Standard, {256, 0, 0}, std::nullopt},
        {MapRenderType::Standard, {0, 200, 0}, std::nullopt},
        {MapRenderType::Isometric, {64, -32, 0}, SimpleTilemap::Tile{0, 1}},
        {MapRenderType::Isometric, {64, -56, 0}, SimpleTilemap::Tile{1, 0}},
        {MapRenderType::Isometric, {-64, 0, 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        map->mapRenderType = c.type;
        const auto found = map->GetTileAtWorldPosition(c.at + engine::Vector3{100, 50, 0});
        // Ends the test on a mismatch, so below this both optionals are set or both are empty, and
        // neither is dereferenced while empty.
        ASSERT_EQ(found.has_value(), c.tile.has_value()) << c.at.x << ", " << c.at.y;
        if (found) {
            EXPECT_EQ(*found, *c.tile) << c.at.x << ", " << c.at.y;
        }
    }
    map->mapRenderType = MapRenderType::Isometric;
    EXPECT_EQ(map->GetWorldPositionOfTile({2, 1}), (engine::Vector3{100 + 96, 50 - 16, -2}));
}

// A map scene's build grid with its two holders, objects laid out under them at their cells' centres.
class MapToolHelperTest : public AuthoringToolsTest {
protected:
    MapToolHelperTest() {
        gridObject = GameObject::Create("Grid");
        // Moves the grid off the origin, so a tool that ignored the grid's position would put
        // tiles in the wrong cells.
        gridObject->transform().localPosition = {3, -2, 0};
        cells = gridObject->AddComponent<engine::Grid>();
        build = gridObject->AddComponent<game::GridBuildSystem>();
        build->gridLayout = cells;
        build->templateTileMap = GameObject::Create("Templates", gridObject);
        build->cloudTileMap = GameObject::Create("Clouds", gridObject);
        // gbs is left unset on purpose of the look-up: the helper has to find the build grid in
        // the scene by itself.
        helper = GameObject::Create("MapToolHelper")->AddComponent<tools::MapToolHelper>();
        for (const char* name : {"b_02", "r_002", "c_01"})
            helper->tileBases.push_back(MakeTile(name));
    }
    GameObject* LayOut(const std::string& name, Vector2Int cell, GameObject* holder) {
        auto* object = GameObject::Create(name, holder);
        // Set in world space after parenting, so the holder's own offset does not shift the object
        // from its cell's centre.
        object->transform().SetPosition(cells->GetCellCenterWorld(cell));
        return object;
    }
    // Returns copies of the names, which stay valid after the objects themselves are destroyed.
    std::vector<std::string> ChildNames(const GameObject* holder) const {
        std::vector<std::string> names;
        for (const auto& child : holder->children())
            names.push_back(child->name());
        return names;
    }

    GameObject* gridObject = nullptr;
    engine::Grid* cells = nullptr;
    game::GridBuildSystem* build = nullptr;
    tools::MapToolHelper* helper = nullptr;
};

TEST_F(MapToolHelperTest, TemplateAndCloudObjectsBecomeTilesByNameAndTheRestStays) {
    GameObject* templates = build->templateTileMap.Get();
    GameObject* clouds = build->cloudTileMap.Get();
    // Two that match, one after the other, then one that does not.
    GameObject* house = LayOut("b_02", {4, 7}, templates);
    // Taking the first object out of the holder during a plain loop over its children would skip
    // this one.
    LayOut("r_002", {-3, 2}, templates);
    LayOut("Duplicates", {0, 0}, templates);
    LayOut("c_01", {5, 5}, clouds);
    LayOut("Cloud", {6, 5}, clouds);
    // Lets the test see the destruction without touching the raw pointer, which must not be used
    // after the frame.
    const engine::WeakRef<GameObject> houseRef(house);

    helper->ReplaceTemplateWithTile();
    EXPECT_EQ(helper->gbs.Get(), build) << "found in the scene on first use";
    engine::TileLayer* layer = helper->TemplateHolderTileMap();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->gameObject(), templates);
    EXPECT_EQ(layer->GetTile({4, 7}), helper->GetTileBase("b_02"));
    EXPECT_EQ(layer->GetTile({-3, 2}), helper->GetTileBase("r_002"));
    EXPECT_EQ(layer->tileCount(), 2u);
    // Checked before the frame is stepped: replaced objects must leave the holder during the call
    // itself, though they are destroyed later.
    EXPECT_EQ(ChildNames(templates), std::vector<std::string>{"Duplicates"});
    EXPECT_EQ(helper->CloudTileMap()->GetTile({5, 5}), helper->GetTileBase("c_01"));
    EXPECT_EQ(ChildNames(clouds), std::vector<std::string>{"Cloud"});
    Frames(1);
    EXPECT_FALSE(houseRef) << "the replaced object is destroyed";
}

TEST_F(MapToolHelperTest, AnObjectWithoutItsTileStaysAndIsNamed) {
    GameObject* templates = build->templateTileMap.Get();
    // Laid out first, so the test also shows that a missing tile does not stop the objects after
    // it.
    LayOut("r_999", {1, 1}, templates);
    LayOut("b_02", {2, 1}, templates);
    helper->ReplaceTemplateWithTile();
    EXPECT_EQ(ChildNames(templates), std::vector<std::string>{"r_999"});
    EXPECT_FALSE(helper->TemplateHolderTileMap()->HasTile({1, 1}));
    EXPECT_TRUE(helper->TemplateHolderTileMap()->HasTile({2, 1}));
    EXPECT_TRUE(log.Contains("no tile named \"r_999\"; the object at (1, 1) stays"));
}

TEST_F(MapToolHelperTest, CompressingShrinksBothLayersToTheirTilesAndChangesNothingElse) {
    engine::TileLayer* layer = helper->TemplateHolderTileMap();
    engine::TileLayer* clouds = helper->CloudTileMap();
    layer->SetTile({0, 0}, helper->GetTileBase("b_02"));
    layer->SetTile({10, 10}, helper->GetTileBase("b_02"));
    layer->ClearTile({10, 10});
    clouds->SetTile({-4, 3}, helper->GetTileBase("c_01"));
    // Lies to the left of the tile that stays, so compressing has to move the origin from -9 to
    // -4; in the other layer only the size shrinks.
    clouds->SetTile({-9, 3}, helper->GetTileBase("c_01"));
    clouds->ClearTile({-9, 3});
    // Its name matches a tile, yet this call must not convert it: the tile count and the child
    // count both stay at 1.
    LayOut("b_02", {5, 5}, build->templateTileMap.Get());
    helper->ReplaceTileWithTemplate();
    // The bounds are an origin and a size, so a single tile gives a size of (1, 1) wherever it
    // lies.
    EXPECT_EQ(layer->cellBounds(), (engine::CellBounds{{0, 0}, {1, 1}}));
    EXPECT_EQ(clouds->cellBounds(), (engine::CellBounds{{-4, 3}, {1, 1}}));
    EXPECT_EQ(layer->tileCount(), 1u);
    EXPECT_EQ(build->templateTileMap->childCount(), 1u) << "laid-out objects are left alone";
}

TEST_F(MapToolHelperTest, LookUpsTakeTheFirstOfANameAndAMissingGridIsReported) {
    const auto second = MakeTile("b_02", "other");
    helper->tileBases.push_back(second);
    helper->templates = {{"b_02"}, {"r_101"}, {"b_02"}};
    EXPECT_NE(helper->GetTileBase("b_02"), second);
    EXPECT_EQ(helper->GetTileBase("b_99"), nullptr);
    // Compares addresses, so the third entry, equal in name, would not pass for the first.
    EXPECT_EQ(helper->GetTemplate("b_02"), &helper->templates[0]);
    // "r_1" is only the beginning of "r_101"; a name must match as a whole.
    EXPECT_EQ(helper->GetTemplate("r_1"), nullptr);

    // A new helper that has not looked up a grid yet, so its search happens after the only grid is
    // gone.
    auto* alone = GameObject::Create("Other")->AddComponent<tools::MapToolHelper>();
    engine::Object::Destroy(gridObject);
    Frames(1);
    EXPECT_EQ(alone->TemplateHolderTileMap(), nullptr);
    alone->ReplaceTemplateWithTile();
    EXPECT_TRUE(log.Contains("MapToolHelper: the scene has no build grid"));
}

} // namespace
