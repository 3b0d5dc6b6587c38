// The building kinds of the island's catalogue: which component a building id gets, and the scene parts each
// kind's template carries (slot bubbles, countdown panel and ready marker, plates and seats, hints).
#pragma once

#include "engine/math/Vector2Int.h"

#include <string>

namespace engine {
class GameObject;
}

namespace game {

class BuildingObject;

enum class BuildingKind {
    Plain, // the building base alone: its upgrade
    Crafting,
    Salvage,
    Cooking,
    Eating,
    Cave,
    NonFunctional,
    Obstacle,
    SingleReward,
    Storage,
    Wishing,
    Energy,
    EnergyTrade,
    Gift,
    Harvest,
    CaveQuestTable,
    Wheel, // the pirate wheel's building
};

// The kind of a building id: the shipped buildings' own, one registered for the id, else Plain.
BuildingKind BuildingKindOf(const std::string& id);
// The mineral an obstacle variant stands for (its clearing counts as that mineral's harvest); empty for any
// other id.
std::string ObstacleVariantBase(const std::string& id);
// Gives the id a kind (a building of an island's design that the shipped table does not know).
void SetBuildingKind(const std::string& id, BuildingKind kind);

// The component of the kind on a building's root.
BuildingObject* AddBuildingKind(engine::GameObject* root, BuildingKind kind);
// The kind's scene parts over a building whose skins and touch shape stand; `width` is the picture's.
void DressBuildingKind(BuildingObject& building, BuildingKind kind, float width);

} // namespace game
