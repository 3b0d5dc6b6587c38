// The three tab contents of the storage popup (materials, special items, tools): each makes one cell per
// item of its sheet, sorted by unlock level, and refreshes them whenever it is shown.
#pragma once

#include "core/pool/ObjectPool.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "ui/panels/inventory/EleInventoryUI.h"

#include <string>
#include <utility>
#include <vector>

namespace game {

class ITabInventory {
public:
    virtual ~ITabInventory() = default;
    virtual void SpawnItems() = 0;
};

class TabInventory : public engine::Component, public ITabInventory {
public:
    // Scene data.
    ObjectTemplate eleStorageTemplate;
    engine::WeakRef<engine::GameObject> elementHolder;
    // The cells made, in order.
    std::vector<engine::WeakRef<EleInventoryUI>> elements;

    void SpawnItems() override;
    void OnEnable() override;

    // Ids in ascending unlock level, sheet order within a level.
    static std::vector<std::string> SortedByUnlockLevel(std::vector<std::pair<std::string, int>> rows);

protected:
    // The ids this tab makes cells for, sorted.
    virtual std::vector<std::string> Items() const = 0;
};

class TabResourceInventory final : public TabInventory {
protected:
    std::vector<std::string> Items() const override;
};

class TabSpecialInventory final : public TabInventory {
protected:
    std::vector<std::string> Items() const override;
};

class TabToolInventory final : public TabInventory {
protected:
    std::vector<std::string> Items() const override;
};

} // namespace game
