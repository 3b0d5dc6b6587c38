// The storage page's cards.
#include "ui/panels/buildmenu/TabStorage.h"

#include "data/accessors/player/DataWrapperStorage.h"
#include "data/tables/ConfigWrapperBuilding.h"
#include "data/tables/ConfigWrapperDecoration.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "ui/panels/buildmenu/StorageElement.h"
#include "ui/panels/buildmenu/UnlockOrder.h"

namespace game {

// Fills the storage page with stored objects in unlock order. On enabling, the stored entries are
// sorted by a level looked up from the first letter of their id, dead cards are dropped, and cards
// are made until there is one per entry. Card k is then bound to entry k and surplus cards are
// hidden, so the order of the sorted list is the order on the page.
std::vector<CountObject> TabStorage::SortDataByUnlockLevel(const std::vector<CountObject>& entries) {
    return SortByUnlockLevel(entries, [](const CountObject& entry) {
        if (entry.id.starts_with("b")) {
            const BuildingData* row = ConfigWrapperBuilding::GetBuildingData(entry.id, 1);
            return row != nullptr ? row->unlockLevel : 0;
        }
        // An id that no table knows gets level 0 and so sorts ahead of level 1. The sort asks for
        // the level twice per entry, and both answers must agree, since the first pass sizes the
        // buckets that the second one indexes.
        if (entry.id.starts_with("d"))
            for (const DecorationData& row : ConfigWrapperDecoration::GetAllDecorationData())
                if (row.id == entry.id) return row.unlockLevel;
        return 0;
    });
}

void TabStorage::OnEnable() {
    const std::vector<CountObject> entries =
        SortDataByUnlockLevel(DataWrapperStorage::GetAllObjectsInStorage());
    // Runs before the sizes are compared: a destroyed card would count as present, and the last
    // loop uses its cards without a null test.
    std::erase_if(elements,
                  [](const engine::WeakRef<StorageElement>& card) { return card.Get() == nullptr; });
    while (elements.size() < entries.size()) {
        engine::GameObject* made =
            storageUITemplate.empty()
                ? nullptr
                : engine::Engine::Current().Instantiate(storageUITemplate.name, elementHolder.Get());
        StorageElement* card = made != nullptr ? made->GetComponent<StorageElement>() : nullptr;
        if (card == nullptr) {
            engine::Log::Error("build menu: the storage page has no stored-object card template");
            if (made != nullptr) engine::Object::Destroy(made);
            // The list did not grow, so going on would loop forever. With 5 entries and 3 cards,
            // the first 3 entries are still shown.
            break;
        }
        elements.emplace_back(card);
    }
    for (std::size_t k = 0; k < elements.size(); ++k) {
        StorageElement* card = elements[k].Get();
        if (k < entries.size())
            card->InitData(entries[k].id, entries[k].count);
        else
            card->gameObject()->SetActive(false);
    }
}

} // namespace game
