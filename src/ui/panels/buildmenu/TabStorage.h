// The build menu's storage page: one card per stored decoration (or building), in unlock order; cards are
// made as the list grows and reused, and those beyond the list are hidden.
#pragma once

#include "core/pool/ObjectPool.h"
#include "data/records/saved/CountObject.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

#include <vector>

namespace game {

class StorageElement;

class TabStorage : public engine::Component {
public:
    // Scene data.
    ObjectTemplate storageUITemplate; // a StorageElement card
    engine::WeakRef<engine::GameObject> elementHolder;
    std::vector<engine::WeakRef<StorageElement>> elements;

    static std::vector<CountObject> SortDataByUnlockLevel(const std::vector<CountObject>& entries);
    void OnEnable() override;
};

} // namespace game
