// The building kinds of the catalogue and the scene parts of their templates.
#include "content/templates/BuildingKindTemplates.h"

#include "content/scenes/SceneParts.h"
#include "core/pool/AnimatorSkeletonController.h"
#include "data/records/sheets/BuildingData.h"
#include "data/tables/ConfigWrapperBuilding.h"
#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Text.h"
#include "engine/world2d/BoxCollider2D.h"
#include "engine/world2d/SpriteLibrary.h"
#include "engine/world2d/SpriteRenderer.h"
#include "liveops/wheel/PirateWheelNoti.h"
#include "objects/buildings/BuildingButton.h"
#include "objects/buildings/CaveBuilding.h"
#include "objects/buildings/CaveQuestTable.h"
#include "objects/buildings/NonFunctionalBuilding.h"
#include "objects/buildings/Obstacle.h"
#include "objects/buildings/SingleRewardBuilding.h"
#include "objects/buildings/StorageBuilding.h"
#include "objects/buildings/WheelBuilding.h"
#include "objects/buildings/WishingBuilding.h"
#include "objects/buildings/production/CookingBuilding.h"
#include "objects/buildings/production/CraftingBuilding.h"
#include "objects/buildings/production/EatingBuilding.h"
#include "objects/buildings/production/HarvestTool.h"
#include "objects/buildings/production/SalvageBuilding.h"
#include "objects/buildings/timed/EnergyBuilding.h"
#include "objects/buildings/timed/EnergyTradeBuilding.h"
#include "objects/buildings/timed/GiftBuilding.h"
#include "objects/buildings/timed/HarvestBuilding.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <type_traits>

namespace game {

namespace {

// The kinds of the shipped buildings ("b_20" and "b_40" have no kind of their own yet: the base alone).
std::map<std::string, BuildingKind>& Kinds() {
    using enum BuildingKind;
    // Built on the first call and kept for the life of the program. The map is handed out by
    // mutable reference, so what SetBuildingKind() writes here is what BuildingKindOf() later
    // reads.
    static std::map<std::string, BuildingKind> kinds = {
        {"b_02", NonFunctional},   {"b_03", Storage},      {"b_05", Crafting},
        {"b_07", Crafting},        {"b_09", Crafting},     {"b_10", Eating},
        {"b_121", CaveQuestTable}, {"b_17", Salvage},      {"b_22", Cooking},
        {"b_23", Wishing},         {"b_24", Cave},         {"b_25", Obstacle},
        {"b_26", Obstacle},        {"b_27", SingleReward}, {"b_28", Energy},
        {"b_29", Harvest},         {"b_30", EnergyTrade},  {"b_31", Gift},
        {"b_504", Wheel},
    };
    return kinds;
}

// Obstacles that stand for a mineral: clearing one counts as a harvest of that mineral.
const std::map<std::string, std::string>& ObstacleVariants() {
    // An entry takes effect in DressBuildingKind() only when the same id is an Obstacle in
    // Kinds(), since only that case looks here. "b_26" is in both tables; "b_25" is an obstacle
    // without a mineral.
    static const std::map<std::string, std::string> variants = {{"b_26", "r_113"}};
    return variants;
}

// Picture() puts each part on this one layer, so among the parts the sorting order alone decides
// which is in front.
constexpr const char* PICTURE_LAYER = "Midground";
constexpr int PARTS_ORDER = 100; // in front of the skins
constexpr int SEATS = 6;         // one per listed character
// The player level from which the cave quest table opens: that of the first cave quests.
constexpr int CAVE_TABLE_UNLOCK_LEVEL = 8;

// `local` is in the parent's units, so a parent that Picture() has scaled also scales the offsets
// of its children. Left out, it puts the node on the parent's origin.
engine::GameObject* Node(const char* name, engine::GameObject* parent, engine::Vector3 local = {}) {
    auto* node = engine::GameObject::Create(name, parent);
    node->transform().localPosition = local;
    return node;
}

engine::SpriteRenderer* Picture(engine::GameObject* node, const std::string& address, float scale,
                                int order = PARTS_ORDER) {
    auto* renderer = node->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = engine::SpriteLibrary::Current().Load(address);
    renderer->sortingLayerName = PICTURE_LAYER;
    renderer->sortingOrder = order;
    node->transform().localScale = {scale, scale, 1};
    return renderer;
}

const engine::Color kInk(0.25f, 0.16f, 0.08f, 1);

// A countdown or a price over the building, on the world canvas above it.
engine::Text* Label(const char* name, engine::GameObject* parent, engine::Vector3 local) {
    // Only x and y of `local` are used; a z given by the caller is dropped.
    return sceneparts::WorldText(name, parent, local.XY(), 26, {240, 40}, kInk);
}

// A touchable part: its square runs `action` on the building it belongs to.
template <class Kind>
void MakeButton(engine::GameObject* node, Kind& building, void (Kind::*action)(), float size) {
    // `Kind` is deduced from both the object and the method, so the two must name the same class.
    // DressQueue() names HarvestTool outright because its bubble may be a derived type while the
    // method belongs to the base.
    auto* shape = node->AddComponent<engine::BoxCollider2D>();
    shape->SetSize({size, size});
    // The click handler may outlive the building, so it holds a weak reference and does nothing
    // once the target is gone.
    engine::WeakRef<Kind> owner(&building);
    node->AddComponent<BuildingButton>()->onClick = [owner, action] {
        if (Kind* target = owner.Get()) (target->*action)();
    };
}

// An item's picture over a map object, centred at `at` in its parent's units and `units` world units
// across whatever the parent's scale; it takes no touches.
engine::Image* WorldIcon(const char* name, engine::GameObject* parent, engine::Vector2 at, float units) {
    auto* go = sceneparts::UiObject(name, parent);
    auto& rt = engine::RectTransform::Of(go);
    rt.SetSizeDelta({units * sceneparts::WORLD_TEXT_UNITS, units * sceneparts::WORLD_TEXT_UNITS});
    rt.SetAnchoredPosition(at);
    // The parent's scale is read once, here, so the parent must have its final scale before the
    // icon is made; DressQueue() calls Picture() on the slot first for that reason. For 0.5 units
    // under a parent scaled to 0.8, the size is multiplied by the text units, divided by them and
    // by 0.8, then scaled by 0.8 again, which gives 0.5 in the world.
    const engine::Vector3 above = parent->transform().lossyScale();
    // A parent flattened to zero on an axis counts as 1 there, which keeps the divisions below
    // finite.
    const float sx = above.x != 0 ? above.x : 1, sy = above.y != 0 ? above.y : 1;
    go->transform().localScale = {1 / (sceneparts::WORLD_TEXT_UNITS * sx),
                                  1 / (sceneparts::WORLD_TEXT_UNITS * sy), 1};
    auto* image = go->AddComponent<engine::Image>();
    image->raycastTarget = false;
    return image;
}

// The queue bubbles over a crafting or salvage building, hidden until bound.
template <class Bubble> void DressQueue(QueueBuilding& building, float width) {
    // The row of bubbles hangs one picture width above the building's origin, and all three slots
    // are children of this canvas.
    auto* canvas = Node("Canvas", building.gameObject(), {0, width, 0});
    sceneparts::WorldCanvas(canvas);
    building.canvas = canvas;
    for (int i = 0; i < 3; ++i) {
        auto* slot = Node(("Slot_" + std::to_string(i)).c_str(), canvas);
        auto* bubble = slot->AddComponent<Bubble>();
        // The slot is created at the canvas's origin and the bubble then places itself. For a
        // width of 2 the three stand at x = -0.9, 0 and 0.9, the middle one straight over the
        // building.
        bubble->SetPos({(static_cast<float>(i) - 1.0f) * 0.45f * width, 0});
        // This must come before the icons below: it sets the slot's scale, which WorldIcon()
        // measures and cancels out.
        Picture(slot, "Gameplay/bubble_blue.png", 0.4f * width);
        // The two faces are separate nodes, so the waiting look and the finished look can be
        // switched without touching the slot. Only the active face carries a time.
        bubble->panelActive = Node("Active", slot);
        bubble->panelComplete = Node("Complete", slot);
        bubble->textTime = Label("Time", bubble->panelActive.Get(), {0, -0.3f, 0});
        // The item in the bubble's face, over its drawn mark.
        bubble->iconActive = WorldIcon("Icon", bubble->panelActive.Get(), {0, 0.55f}, 0.5f);
        bubble->iconComplete = WorldIcon("Icon", bubble->panelComplete.Get(), {0, 0.55f}, 0.5f);
        // The tap collects: a crafted item into the storage, a salvage result into the panel's reward box.
        MakeButton<HarvestTool>(slot, *bubble, &HarvestTool::OnClickHarvest, 0.4f * width);
        slot->SetActive(false);
        // The list is filled from left to right, so an index in it is also the slot's place in the
        // row.
        building.listHarvest.emplace_back(bubble);
    }
}

// The seats of the eating scene around the table, and one plate arrangement per level with a spot per
// food unit that level holds.
void DressTable(EatingBuilding& table, float width) {
    auto* seats = Node("EatingPos", table.gameObject());
    for (int i = 0; i < SEATS; ++i) {
        // 6.2831853 is a full turn, shared evenly among the seats. They lie on an ellipse 0.6
        // widths to each side and 0.3 up and down, centred a quarter width above the origin. For a
        // width of 2, seat 0 is at (1.2, 0.5) and seat 3 opposite it at (-1.2, 0.5).
        const float angle = 6.2831853f * static_cast<float>(i) / SEATS;
        Node(("Seat_" + std::to_string(i)).c_str(), seats,
             {0.6f * width * std::cos(angle), 0.3f * width * std::sin(angle) + 0.25f * width, 0});
    }
    table.eatingPos = seats;
    auto* holder = Node("FoodPlacement", table.gameObject(), {0, 0.55f * width, 0});
    // Both lookups go by the table's id, so the id must be set before dressing. The lower bound of
    // 1 makes a "Level_1" arrangement even when the configuration reports no levels.
    const int levels = std::max(ConfigWrapperBuilding::GetBuildingMaxLevel(table.ID()), 1);
    constexpr int kColumns = 5;
    for (int level = 1; level <= levels; ++level) {
        auto* arrangement = Node(("Level_" + std::to_string(level)).c_str(), holder);
        const BuildingData* row = ConfigWrapperBuilding::GetBuildingData(table.ID(), level);
        // A level without a row still gets its arrangement, only without plates. That keeps the
        // children of the holder in step with the levels: level n is child n - 1.
        const int spots = row != nullptr ? row->maxFood : 0;
        for (int k = 0; k < spots; ++k) {
            // Plates fill rows of five from the left, and subtracting 2 centres the row. With a
            // width of 2, plate 0 is at (-0.6, 0) and plate 7 falls in column 2 of the second row,
            // at (0, 0.2).
            const float x = (static_cast<float>(k % kColumns) - 2.0f) * 0.15f * width;
            // The integer division is intended: it gives the row number, so five plates in a row
            // share one height.
            const float y = static_cast<float>(k / kColumns) * 0.1f * width;
            auto* spot = Node(("Plate_" + std::to_string(k)).c_str(), arrangement, {x, y, 0});
            Picture(spot, "Gameplay/plate.png", 0.14f * width);
            // Each plate starts hidden, so a freshly built table shows no food.
            spot->SetActive(false);
        }
        // Only the first level's arrangement is switched on, to match a building that starts at
        // level 1; the others wait in the holder.
        arrangement->SetActive(level == 1);
    }
    table.foodPlacementHolder = holder;
}

// The countdown panel with its gem button and the ready marker of a timed-reward building.
void DressTimedReward(TimedRewardBuilding& building, float width) {
    // Everything of the countdown is below this one node, so switching the panel also switches the
    // time, the gem button and the price.
    auto* panel = Node("CountDownPanel", building.gameObject(), {0, 1.2f * width, 0});
    // The picture scales the whole panel, so the offsets below are fractions of the bubble and not
    // world units. For a width of 2 the scale is 1.2, and the 0.15 of the countdown text becomes
    // 0.18.
    Picture(panel, "Gameplay/bubble_blue.png", 0.6f * width);
    sceneparts::WorldCanvas(panel);
    building.textCountDown = Label("TextCountDown", panel, {0, 0.15f, 0});
    auto* gem = Node("ButtonGem", panel, {0, -0.2f, 0});
    // The gem node has no picture of its own and carries only the touch square; its icon and price
    // are children, so they can be changed or hidden while the button keeps working.
    MakeButton(gem, building, &TimedRewardBuilding::OnClickComplete, 0.5f);
    building.iconGem = Node("IconGem", gem, {-0.15f, 0, 0});
    // One order higher than the bubble, which is on the same layer and would otherwise tie with
    // the icon.
    Picture(building.iconGem.Get(), "Icons/ss_001.png", 0.3f, PARTS_ORDER + 1);
    building.textGem = Label("TextGem", gem, {0.1f, 0, 0});
    panel->SetActive(false);
    building.energyCountDownPanel = panel;

    // The marker hangs on the building and not on the panel, so it can be shown while the
    // countdown is hidden.
    auto* marker = Node("ButtonCollect", building.gameObject(), {0, 1.1f * width, 0});
    Picture(marker, "Gameplay/collect.png", 0.4f * width);
    // The marker collects the finished reward through OnClickHarvest(), while the gem button above
    // calls OnClickComplete(); the two must not be swapped.
    MakeButton(marker, building, &TimedRewardBuilding::OnClickHarvest, 0.4f * width);
    marker->SetActive(false);
    building.buttonCollectEnergy = marker;
}

// The harvest building shows a waiting skin (1) and a ready skin (2): a sheet with fewer levels still
// gets both.
void EnsureHarvestSkins(BuildingObject& building) {
    engine::GameObject* avatar = building.avatarHolder.Get();
    // New skins are copied from the first one and hung on the avatar, so without either there is
    // nothing to do and the building is left as it is.
    if (avatar == nullptr || building.skeletons.empty()) return;
    // This points at the controller itself and not at the list's element, so it stays valid when
    // the list grows in the loop.
    const AnimatorSkeletonController* first = building.skeletons.front().Get();
    // Index 0 is the construction site, so three entries are needed for indices 1 and 2 to exist.
    // A sheet with one skin gains "Skin_1" and "Skin_2"; one with three or more gains none.
    while (building.skeletons.size() < 3 && first != nullptr) {
        const std::size_t index = building.skeletons.size();
        auto* skin = Node(("Skin_" + std::to_string(index)).c_str(), avatar);
        // The copy plays the same state machine as the first skin. If that skin has no animator,
        // neither does the copy.
        if (const auto* machine = first->gameObject()->GetComponent<engine::Animator>())
            skin->AddComponent<engine::Animator>()->controllerName = machine->controllerName;
        building.skeletons.emplace_back(skin->AddComponent<AnimatorSkeletonController>());
        // The same picture as the construction site's, which the art table may replace by address.
        for (const auto& child : first->gameObject()->children())
            if (auto* source = child->GetComponent<engine::SpriteRenderer>()) {
                // Position and scale are copied along with the picture, so the new skin covers
                // exactly the place of the old one.
                auto* picture = Node("Sprite", skin, child->transform().localPosition);
                picture->transform().localScale = child->transform().localScale;
                auto* renderer = picture->AddComponent<engine::SpriteRenderer>();
                renderer->sprite = source->sprite;
                renderer->sortingLayerName = source->sortingLayerName;
            }
        // Added skins start hidden, otherwise they would be drawn on top of the skin already
        // showing.
        skin->SetActive(false);
    }
}

} // namespace

// Uses find() and not the index operator, so asking about an unknown id does not add it to the
// table. "b_20", for example, is absent and comes back as Plain.
BuildingKind BuildingKindOf(const std::string& id) {
    const auto& kinds = Kinds();
    const auto it = kinds.find(id);
    return it != kinds.end() ? it->second : BuildingKind::Plain;
}

// The empty string is the "no mineral" answer, which DressBuildingKind() tests for; "b_26" gives
// "r_113".
std::string ObstacleVariantBase(const std::string& id) {
    const auto variant = ObstacleVariants().find(id);
    return variant != ObstacleVariants().end() ? variant->second : std::string();
}

// Adds the id or replaces its kind, a shipped one included, and the last call wins. It affects
// later lookups only: a building that already has its component keeps it, so register before the
// building is made.
void SetBuildingKind(const std::string& id, BuildingKind kind) {
    Kinds()[id] = kind;
}

// The component chosen here fixes what DressBuildingKind() may cast to, so both calls must get the
// same kind. The switch lists each kind without a default, which lets the compiler warn when a new
// one is added and not handled.
BuildingObject* AddBuildingKind(engine::GameObject* root, BuildingKind kind) {
    switch (kind) {
    case BuildingKind::Plain:
        return root->AddComponent<BuildingObject>();
    case BuildingKind::Crafting:
        return root->AddComponent<CraftingBuilding>();
    case BuildingKind::Salvage:
        return root->AddComponent<SalvageBuilding>();
    case BuildingKind::Cooking:
        return root->AddComponent<CookingBuilding>();
    case BuildingKind::Eating:
        return root->AddComponent<EatingBuilding>();
    case BuildingKind::Cave:
        return root->AddComponent<CaveBuilding>();
    case BuildingKind::NonFunctional:
        return root->AddComponent<NonFunctionalBuilding>();
    case BuildingKind::Obstacle:
        return root->AddComponent<Obstacle>();
    case BuildingKind::SingleReward:
        return root->AddComponent<SingleRewardBuilding>();
    case BuildingKind::Storage:
        return root->AddComponent<StorageBuilding>();
    case BuildingKind::Wishing:
        return root->AddComponent<WishingBuilding>();
    case BuildingKind::Energy:
        return root->AddComponent<EnergyBuilding>();
    case BuildingKind::EnergyTrade:
        return root->AddComponent<EnergyTradeBuilding>();
    case BuildingKind::Gift:
        return root->AddComponent<GiftBuilding>();
    case BuildingKind::CaveQuestTable:
        return root->AddComponent<CaveQuestTable>();
    case BuildingKind::Wheel:
        return root->AddComponent<WheelBuilding>();
    case BuildingKind::Harvest:
        return root->AddComponent<HarvestBuilding>();
    }
    // Reached only by a value outside the enumeration, such as a number cast to it; it then gets
    // the plain base.
    return root->AddComponent<BuildingObject>();
}

// The casts below are not checked at run time: `building` must be what AddBuildingKind() made for
// this same `kind`. Its id must be set as well, because the obstacle and eating cases look up data
// by it.
void DressBuildingKind(BuildingObject& building, BuildingKind kind, float width) {
    switch (kind) {
    case BuildingKind::Crafting:
        // Crafting and salvage share the layout and differ only in the bubble component that each
        // slot receives.
        DressQueue<HarvestTool>(static_cast<QueueBuilding&>(building), width);
        break;
    case BuildingKind::Salvage:
        DressQueue<SalvageHarvestTool>(static_cast<QueueBuilding&>(building), width);
        break;
    case BuildingKind::Cooking:
        // Cooking gets an empty world canvas at the height of the queue bubbles, without slots.
        static_cast<CookingBuilding&>(building).canvas = Node("Canvas", building.gameObject(), {0, width, 0});
        sceneparts::WorldCanvas(static_cast<CookingBuilding&>(building).canvas.Get());
        break;
    case BuildingKind::Eating:
        DressTable(static_cast<EatingBuilding&>(building), width);
        break;
    case BuildingKind::Obstacle: {
        auto& obstacle = static_cast<Obstacle&>(building);
        obstacle.canMove = false;
        // For "b_26" this marks the obstacle as a variant of "r_113". For "b_25" the lookup is
        // empty and both fields keep their defaults.
        if (std::string base = ObstacleVariantBase(building.ID()); !base.empty()) {
            obstacle.isBuildingVariant = true;
            obstacle.buildingBaseId = std::move(base);
        }
        auto* hint = Node("UpgradeableNoti", building.gameObject(), {0, 1.1f * width, 0});
        Picture(hint, "Gameplay/arrow_find.png", 0.3f * width);
        // The hint is built hidden and handed to the obstacle, which holds the only reference kept
        // here.
        hint->SetActive(false);
        obstacle.upgradeableNoti = hint;
        break;
    }
    case BuildingKind::SingleReward: {
        auto& single = static_cast<SingleRewardBuilding&>(building);
        single.canMove = false;
        auto* button = Node("ButtonCollect", building.gameObject(), {0, 1.1f * width, 0});
        Picture(button, "Gameplay/collect.png", 0.4f * width);
        // The method is SingleRewardBuilding's own, as this kind is not dressed as a timed-reward
        // building, although the marker has the same picture and place.
        MakeButton(button, single, &SingleRewardBuilding::OnClickHarvest, 0.4f * width);
        button->SetActive(false);
        single.buttonCollect = button;
        break;
    }
    case BuildingKind::Harvest:
        // The skins loaded from the sheet must already be in the building's list, since the
        // missing ones are copied from the first of them.
        EnsureHarvestSkins(building);
        DressTimedReward(static_cast<TimedRewardBuilding&>(building), width);
        break;
    case BuildingKind::Energy:
    // These three kinds need nothing beyond the shared countdown panel and marker.
    case BuildingKind::EnergyTrade:
    case BuildingKind::Gift:
        DressTimedReward(static_cast<TimedRewardBuilding&>(building), width);
        break;
    case BuildingKind::CaveQuestTable: {
        auto& table = static_cast<CaveQuestTable&>(building);
        table.canMove = false;
        // The level is set on each table as it is dressed, replacing whatever default the
        // component has.
        table.unlockLevel = CAVE_TABLE_UNLOCK_LEVEL;
        auto* dot = Node("Noti", building.gameObject(), {0.3f * width, 1.0f * width, 0});
        Picture(dot, "UI/dot_red.png", 0.15f * width);
        dot->SetActive(false);
        table.noti = dot;
        break;
    }
    case BuildingKind::Wheel: {
        // The wheel's red dot over the building: a new day's free spin waits.
        auto* holder = Node("PirateWheelNoti", building.gameObject(), {0.3f * width, 1.0f * width, 0});
        auto* dot = Node("Dot", holder);
        Picture(dot, "UI/dot_red.png", 0.15f * width);
        dot->SetActive(false);
        // The component sits on the holder and not on the dot, so hiding the dot does not
        // deactivate the object that decides when to show it.
        holder->AddComponent<PirateWheelNoti>()->dot = dot;
        break;
    }
    // These kinds carry no extra parts. They are named here rather than left to a default, so a
    // newly added kind can still raise a compiler warning.
    case BuildingKind::Plain:
    case BuildingKind::Cave:
    case BuildingKind::NonFunctional:
    case BuildingKind::Storage:
    case BuildingKind::Wishing:
        break;
    }
}

} // namespace game
