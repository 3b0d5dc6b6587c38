// The build menu's building page: one card per buildable building type, and the tutorial hand.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

#include <string>
#include <utility>
#include <vector>

namespace game {

class TabBuilding : public engine::Component {
public:
    // Scene data.
    engine::WeakRef<engine::GameObject> elementHolder;
    engine::WeakRef<engine::GameObject> handTut;
    // Cards by building row id, in insertion order, and the ids that have one.
    std::vector<std::pair<std::string, engine::WeakRef<engine::GameObject>>> elements;
    std::vector<std::string> spawnIds;

    // Puts the tutorial hand on the card of that building; nothing when the page has no such card.
    void ShowHandAtBuilding(const std::string& buildingId);
    // The card of a building row id, or none.
    engine::GameObject* FindElement(const std::string& buildingId) const;

    void OnDisable() override;
};

} // namespace game
