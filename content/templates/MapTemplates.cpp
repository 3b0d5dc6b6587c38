// The map objects' templates: the component of their kind, the footprint and a picture by address.
#include "content/templates/MapTemplates.h"

#include "content/scenes/SceneParts.h"
#include "content/templates/BuildingKindTemplates.h"
#include "content/templates/FarmTemplates.h"
#include "content/templates/MineralVariantTemplates.h"

#include "core/pool/AnimatorSkeletonController.h"
#include "data/tables/ConfigWrapperBuilding.h"
#include "engine/animation/Animator.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/world2d/BoxCollider2D.h"
#include "engine/world2d/PolygonCollider2D.h"
#include "engine/world2d/SortingGroup.h"
#include "engine/world2d/SpriteLibrary.h"
#include "engine/world2d/SpriteRenderer.h"
#include "objects/HarvestableObject.h"
#include "objects/animals/Animal.h"
#include "objects/buildings/BuildingObject.h"
#include "objects/decorations/Decoration.h"
#include "objects/farms/Farm.h"
#include "objects/loot/Loot.h"
#include "objects/minerals/MineralAds.h"
#include "world/harvest/HarvestMineralUI.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace game {

namespace {

// The machine of every building skin: "Idle" and "Working".
constexpr const char* BUILDING_ANIMATOR = "building";

const std::map<std::string, MapTemplate>& Catalogue() {
    using enum MapObjectKind;
    static const std::map<std::string, MapTemplate> catalogue = {
        {"b_01", {Farm, {2, 2}}},       {"b_02", {Building, {3, 3}}},   {"b_03", {Building, {2, 2}}},
        {"b_05", {Building, {2, 2}}},   {"b_07", {Building, {2, 2}}},   {"b_09", {Building, {2, 2}}},
        {"b_10", {Building, {2, 2}}},   {"b_121", {Building, {2, 2}}},  {"b_20", {Building, {2, 2}}},
        {"b_40", {Building, {2, 2}}},   {"r_101", {Mineral, {1, 1}}},   {"r_102", {Mineral, {1, 1}}},
        {"r_103", {Mineral, {1, 1}}},   {"r_111", {Mineral, {1, 1}}},   {"r_112", {Mineral, {1, 1}}},
        {"r_113", {Mineral, {1, 1}}},   {"r_121", {Mineral, {1, 1}}},   {"r_131", {Mineral, {1, 1}}},
        {"r_141", {Mineral, {1, 1}}},   {"r_151", {Mineral, {1, 1}}},   {"r_161", {Mineral, {1, 1}}},
        {"r_171", {Mineral, {1, 1}}},   {"r_006", {AdMineral, {1, 1}}}, {"r_010", {Loot, {1, 1}}},
        {"r_011", {Loot, {1, 1}}},      {"a_01", {Animal, {1, 1}}},     {"a_02", {Animal, {1, 1}}},
        {"d_01", {Decoration, {1, 1}}}, {"d_02", {Decoration, {1, 1}}}, {"d_03", {Decoration, {1, 1}}},
        {"b_17", {Building, {2, 2}}},   {"b_22", {Building, {2, 2}}},   {"b_23", {Building, {2, 2}}},
        {"b_24", {Building, {2, 2}}},   {"b_25", {Building, {2, 2}}},   {"b_26", {Building, {2, 2}}},
        {"b_27", {Building, {2, 2}}},   {"b_28", {Building, {2, 2}}},   {"b_29", {Building, {2, 2}}},
        {"b_30", {Building, {2, 2}}},   {"b_31", {Building, {2, 2}}},   {"b_504", {Building, {2, 2}}},
        {"a_04", {Animal, {1, 1}}},
    };
    return catalogue;
}

// Who normally harvests a resource: Lara gathers the plants (berries, fibre grass, mushrooms), Karl, the
// general worker, fells, breaks and digs the rest.
CharacterName MainCharacterOf(const std::string& id) {
    static const std::set<std::string> gathered = {"r_121", "r_131", "r_161"};
    return gathered.contains(id) ? CharacterName::Lara : CharacterName::Karl;
}

const char* PictureFolder(MapObjectKind kind) {
    switch (kind) {
    case MapObjectKind::Building:
    case MapObjectKind::Farm:
        return "Buildings/";
    case MapObjectKind::Mineral:
    case MapObjectKind::AdMineral:
        return "Minerals/";
    case MapObjectKind::Loot:
        return "Loot/";
    case MapObjectKind::Animal:
        return "Animals/";
    case MapObjectKind::Decoration:
        return "Decorations/";
    }
    return "";
}

MapGridObject* AddKind(engine::GameObject* object, MapObjectKind kind, const std::string& id) {
    switch (kind) {
    case MapObjectKind::Building:
        return AddBuildingKind(object, BuildingKindOf(id));
    case MapObjectKind::Farm:
        return object->AddComponent<Farm>();
    case MapObjectKind::Mineral:
        return object->AddComponent<Mineral>();
    case MapObjectKind::AdMineral:
        return object->AddComponent<MineralAds>();
    case MapObjectKind::Loot:
        return object->AddComponent<Loot>();
    case MapObjectKind::Animal:
        return object->AddComponent<Animal>();
    case MapObjectKind::Decoration:
        return object->AddComponent<Decoration>();
    }
    return nullptr;
}

} // namespace

HarvestMineralUI* BuildHarvestBubble(engine::GameObject* root, float height, engine::Collider2D* source) {
    auto* holder = engine::GameObject::Create("HarvestUI", root);
    holder->transform().localPosition = {0, height, 0};
    auto* bubble = holder->AddComponent<HarvestMineralUI>();
    auto* body = holder->AddComponent<engine::SpriteRenderer>();
    // Every mineral of an island carries a bubble: the addresses are made once, not twice per mineral.
    static const std::string blue = "Gameplay/bubble_blue.png", red = "Gameplay/bubble_red.png";
    engine::SpriteLibrary& pictures = engine::SpriteLibrary::Current();
    bubble->spriteBubbleBlue = pictures.Load(blue);
    bubble->spriteBubbleRed = pictures.Load(red);
    body->sprite = bubble->spriteBubbleBlue;
    body->sortingLayerName = "Midground";
    body->sortingOrder = 100;
    bubble->spriteRenderer = body;
    // The lock panels are made when the bubble first opens.
    bubble->makePanels = [](HarvestMineralUI& made) {
        made.panelUnlock = engine::GameObject::Create("Unlock", made.gameObject());
        made.panelLock = engine::GameObject::Create("Lock", made.gameObject());
    };
    bubble->sourceCollider = source;
    holder->AddComponent<engine::BoxCollider2D>();
    holder->SetActive(false);
    return bubble;
}

namespace {

// The picture stands over the footprint's diamond, as wide as it.
engine::SpriteRenderer* AddPicture(engine::GameObject* holder, const std::string& address, float width) {
    auto* picture = engine::GameObject::Create("Sprite", holder);
    picture->transform().localPosition = {0, width / 2.0f, 0};
    picture->transform().localScale = {width, width, 1};
    auto* renderer = picture->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = engine::SpriteLibrary::Current().Load(address);
    renderer->sortingLayerName = "Midground";
    return renderer;
}

// The outline of a building's drawn body over its root: the footprint's diamond (a cell 1 wide and 0.5
// high, as the pictures assume) with the body rising from its left and right corners to the top of the
// picture, `width` high.
std::vector<engine::Vector2> BodyOutline(engine::Vector2Int size, float width) {
    const float sx = static_cast<float>(size.x), sy = static_cast<float>(size.y);
    return {
        {0, 0}, {sx * 0.5f, sx * 0.25f}, {sx * 0.5f, width}, {-sy * 0.5f, width}, {-sy * 0.5f, sy * 0.25f}};
}

engine::GameObject* Build(const std::string& id, const MapTemplate& entry, engine::GameObject* parent) {
    // Animals, plots and decorations carry their own panels.
    if (engine::GameObject* own = BuildFarmObjectTemplate(id, entry.kind, entry.size, parent)) {
        DrawAsOnePiece(own);
        return own;
    }
    auto* root = engine::GameObject::Create(id, parent);
    MapGridObject* object = AddKind(root, entry.kind, id);
    object->id = id;
    // The kind's casts below are answered once per component type (an island has thousands of minerals).
    if (auto* mineral = engine::ComponentCast<Mineral>(object)) mineral->mainCharacter = MainCharacterOf(id);
    object->area.size = entry.size;
    const float width = static_cast<float>(entry.size.x + entry.size.y) / 2.0f;
    auto* building = engine::ComponentCast<BuildingObject>(object);
    if (building != nullptr) {
        // A building's skins hang under the node that lifts it while it is moved: one per level, the
        // construction site (level 0) first.
        auto* avatar = engine::GameObject::Create("Avatar", root);
        building->avatarHolder = avatar;
        const int levels = std::max(ConfigWrapperBuilding::GetBuildingMaxLevel(id), 0);
        for (int level = 0; level <= levels; ++level) {
            auto* skin = engine::GameObject::Create("Skin_" + std::to_string(level), avatar);
            skin->AddComponent<engine::Animator>()->controllerName = BUILDING_ANIMATOR;
            building->skeletons.emplace_back(skin->AddComponent<AnimatorSkeletonController>());
            const std::string suffix = level == 0 ? "" : "x" + std::to_string(level);
            AddPicture(skin, PictureFolder(entry.kind) + id + suffix + ".png", width);
            skin->SetActive(level == 0);
        }
        // A building's touch shape is on its root, where its press handlers listen, and stays on the
        // ground while the picture is lifted. It follows the drawn body, so that the open ground and the
        // objects beside its footprint's corners are not taken by it.
        root->AddComponent<engine::PolygonCollider2D>()->SetPoints(BodyOutline(entry.size, width));
        DressBuildingKind(*building, BuildingKindOf(id), width);
    } else {
        BuildMapObjectLook(root, object, entry.size, PictureFolder(entry.kind) + id + ".png");
        if (auto* ads = engine::ComponentCast<MineralAds>(object)) {
            // The reward an advert pays, on the mineral's upper part: the harvest bubble opens above it.
            ads->textReward = sceneparts::WorldText("TextReward", root, {0, 0.8f * width}, 30, {200, 44},
                                                    engine::Color(1, 0.97f, 0.85f, 1));
        }
    }
    DrawAsOnePiece(root);
    return root;
}

} // namespace

void DrawAsOnePiece(engine::GameObject* root) {
    if (root->GetComponent<engine::SortingGroup>() != nullptr) return;
    root->AddComponent<engine::SortingGroup>()->sortingLayerName = "Midground";
}

engine::SpriteRenderer* BuildMapObjectLook(engine::GameObject* root, MapGridObject* object,
                                           engine::Vector2Int size, const std::string& address,
                                           bool withBubble) {
    const float width = static_cast<float>(size.x + size.y) / 2.0f;
    engine::SpriteRenderer* renderer = AddPicture(root, address, width);
    // The touch shape the tap router finds the object by: the picture's square at rest. It is on the root,
    // so that the pulse of a tapped picture does not spread it over the neighbours: a tap just after a
    // confirmed harvest would otherwise land on the swollen picture, which takes no taps while it is worked.
    auto* shape = root->AddComponent<engine::BoxCollider2D>();
    shape->SetSize({width, width});
    shape->SetOffset({0, width / 2.0f});
    if (auto* harvested = engine::ComponentCast<HarvestableObject>(object)) {
        harvested->avatar = renderer;
        if (withBubble) harvested->bubbleHeight = width * 1.1f;
    }
    return renderer;
}

std::optional<MapTemplate> FindMapTemplate(const std::string& id) {
    const auto& catalogue = Catalogue();
    auto it = catalogue.find(id);
    if (it == catalogue.end()) return FindMineralVariantTemplate(id);
    return it->second;
}

std::string MapTemplatePicture(const std::string& id) {
    const auto entry = FindMapTemplate(id);
    return entry ? PictureFolder(entry->kind) + id + ".png" : std::string();
}

void RegisterBuildingTemplate(const std::string& id, BuildingKind kind, engine::Vector2Int size) {
    SetBuildingKind(id, kind);
    const MapTemplate entry{MapObjectKind::Building, size};
    engine::Engine::Current().RegisterTemplate(
        id, [id, entry](engine::GameObject* parent) { return Build(id, entry, parent); });
}

void RegisterMapTemplates() {
    HarvestableObject::buildBubble = [](HarvestableObject& owner, float height) {
        engine::GameObject* root = owner.gameObject();
        HarvestMineralUI* bubble =
            BuildHarvestBubble(root, height, root->GetComponent<engine::BoxCollider2D>());
        bubble->onClick = [weak = engine::WeakRef<HarvestableObject>(&owner)] {
            if (HarvestableObject* live = weak.Get()) live->OnClickHarvest();
        };
        return bubble;
    };
    RegisterFarmTemplates();
    for (const auto& [id, entry] : Catalogue()) {
        engine::Engine::Current().RegisterTemplate(
            id, [id = id, entry = entry](engine::GameObject* parent) { return Build(id, entry, parent); });
    }
    RegisterMineralVariantTemplates();
}

} // namespace game
