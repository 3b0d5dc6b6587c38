// The build menu's animal page: one card per animal of the sheet, made the first time the page shows and
// refreshed every time.
#pragma once

#include "core/pool/ObjectPool.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

#include <string>
#include <utility>
#include <vector>

namespace game {

class AnimalElement;

class TabAnimal : public engine::Component {
public:
    // Scene data.
    ObjectTemplate animalUITemplate; // an AnimalElement card
    engine::WeakRef<engine::GameObject> elementHolder;
    // Cards by animal id, in sheet order.
    std::vector<std::pair<std::string, engine::WeakRef<AnimalElement>>> elements;

    AnimalElement* FindElement(const std::string& id) const;
    void OnEnable() override;

private:
    bool created_ = false;
};

} // namespace game
