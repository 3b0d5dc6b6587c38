// The building page: its cards and the tutorial hand.
#include "ui/panels/buildmenu/TabBuilding.h"

#include "data/tables/ConfigWrapperBuilding.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "progression/TutorialController.h"
#include "ui/panels/buildmenu/HouseElement.h"
#include "ui/panels/buildmenu/UnlockOrder.h"
#include "world/map/MapManager.h"

#include <algorithm>

namespace game {

// Makes the cards on the first enable, then on each enable lets them refresh themselves and
// decides whether the tutorial hand appears. Which rows get a card is settled only once: a
// building that stands on the map at that moment gets none later, while one built afterwards keeps
// its card, which Init then hides. `elements` holds weak references, so lookups and loops must
// expect null for a card that is gone.
engine::GameObject* TabBuilding::FindElement(const std::string& buildingId) const {
    for (const auto& [id, card] : elements) {
        if (id == buildingId) return card.Get();
    }
    return nullptr;
}

void TabBuilding::ShowHandAtBuilding(const std::string& buildingId) {
    engine::GameObject* card = FindElement(buildingId);
    engine::GameObject* hand = handTut.Get();
    if (card == nullptr || hand == nullptr) return;
    hand->SetActive(true);
    hand->SetParent(card);
    // Position and scale are relative to the parent, so after the move to the card both are reset;
    // otherwise the hand would keep offsets meant for its former parent.
    hand->transform().localPosition = {};
    hand->transform().SetLocalScale(1);
}

// Without a map the answer is false, so nothing counts as built.
bool TabBuilding::HasBuildingOnMap(const std::string& id) {
    const MapManager* map = MapManager::Instance();
    return map != nullptr && map->GetBuildingById(id) != nullptr;
}

std::vector<BuildingData> TabBuilding::SortBuildingByUnlockLevel(const std::vector<BuildingData>& rows) {
    return SortByUnlockLevel(rows, [](const BuildingData& row) { return row.unlockLevel; });
}

void TabBuilding::CreateCards() {
    // Set before any check, so a missing or wrong template is logged once and not at each show.
    created_ = true;
    if (houseUITemplate.empty()) {
        engine::Log::Error("build menu: the building page has no card template");
    } else {
        for (const BuildingData& row : SortBuildingByUnlockLevel(ConfigWrapperBuilding::GetAllBuildings())) {
            // `spawnIds` also catches an id that occurs twice in the sheet: the row that comes
            // first in unlock order makes the card and the second is skipped.
            if (std::find(spawnIds.begin(), spawnIds.end(), row.id) != spawnIds.end() ||
                HasBuildingOnMap(row.id) || !row.buildable || row.id == NEVER_OFFERED)
                continue;
            engine::GameObject* made =
                engine::Engine::Current().Instantiate(houseUITemplate.name, elementHolder.Get());
            HouseElement* card = made != nullptr ? made->GetComponent<HouseElement>() : nullptr;
            if (card == nullptr) {
                engine::Log::Error("build menu: the template \"" + houseUITemplate.name +
                                   "\" is no building card");
                if (made != nullptr) engine::Object::Destroy(made);
                // The remaining rows use the same template and would fail in the same way.
                break;
            }
            made->SetName(row.id); // reached by its id in scripts and tests
            elements.emplace_back(row.id, made);
            spawnIds.push_back(row.id);
            // Sets only the id and picture; the lock state follows from the Init loop in OnEnable,
            // which runs right after creation.
            card->InitData(row);
        }
    }
    if (engine::GameObject* hand = handTut.Get()) hand->SetActive(false);
}

void TabBuilding::OnEnable() {
    if (!created_) CreateCards();
    for (const auto& [id, object] : elements)
        if (engine::GameObject* go = object.Get())
            if (HouseElement* card = go->GetComponent<HouseElement>()) card->Init();
    const TutorialController* tutorials = TutorialController::Instance();
    const bool tutorialRuns = tutorials != nullptr && !tutorials->ActiveTutorial().empty();
    // A missing tutorial controller counts as no tutorial running. While one does run, this page
    // leaves the hand alone.
    if (!HasBuildingOnMap(HAND_BUILDING) && !tutorialRuns) ShowHandAtBuilding(HAND_BUILDING);
}

// Puts the hand away with the page, so the next show decides afresh and leaves it off once the
// building stands.
void TabBuilding::OnDisable() {
    if (auto* hand = handTut.Get()) hand->SetActive(false);
}

} // namespace game
