// The building page's tutorial hand.
#include "ui/panels/TabBuilding.h"

namespace game {

// Finds a building's card by walking the list and puts the tutorial hand on it, hiding the hand
// when the page is disabled.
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
    // Set after the reparenting, so position and scale are relative to the card.
    hand->transform().localPosition = {};
    hand->transform().SetLocalScale(1);
}

void TabBuilding::OnDisable() {
    if (auto* hand = handTut.Get()) hand->SetActive(false);
}

} // namespace game
