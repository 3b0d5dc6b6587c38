// The build menu's building page: one card per buildable building type that is not on the island yet, in
// unlock order, made the first time the page shows and refreshed every time; and the tutorial hand, which
// points at the crafting workshop's card while it is not built.
#pragma once

#include "core/pool/ObjectPool.h"
#include "data/records/sheets/BuildingData.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

#include <string>
#include <utility>
#include <vector>

namespace game {

class TabBuilding : public engine::Component {
public:
    // The building the hand points at, and the one never offered.
    static constexpr const char* HAND_BUILDING = "b_07";
    static constexpr const char* NEVER_OFFERED = "b_121";

    // Scene data.
    ObjectTemplate houseUITemplate; // a HouseElement card
    engine::WeakRef<engine::GameObject> elementHolder;
    engine::WeakRef<engine::GameObject> handTut;
    // Cards by building row id, in insertion order, and the ids that have one.
    std::vector<std::pair<std::string, engine::WeakRef<engine::GameObject>>> elements;
    std::vector<std::string> spawnIds;

    // Puts the tutorial hand on the card of that building; nothing when the page has no such card.
    void ShowHandAtBuilding(const std::string& buildingId);
    // The card of a building row id, or none.
    engine::GameObject* FindElement(const std::string& buildingId) const;
    static bool HasBuildingOnMap(const std::string& id);
    static std::vector<BuildingData> SortBuildingByUnlockLevel(const std::vector<BuildingData>& rows);

    void OnEnable() override;
    void OnDisable() override;

private:
    void CreateCards();
    bool created_ = false;
};

} // namespace game
