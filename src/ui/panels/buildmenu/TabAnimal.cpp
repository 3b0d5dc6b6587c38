// The animal page's cards.
#include "ui/panels/buildmenu/TabAnimal.h"

#include "data/tables/ConfigWrapperAnimal.h"
#include "ui/panels/buildmenu/AnimalElement.h"
#include "ui/panels/buildmenu/CardPage.h"

namespace game {

// Makes the animal cards on the first enable and refreshes them on each one, with the shared
// cardpage helpers doing the making, finding and refreshing.
AnimalElement* TabAnimal::FindElement(const std::string& id) const {
    return cardpage::Find(elements, id);
}

void TabAnimal::OnEnable() {
    if (!created_) {
        // Set whatever Make achieves, so a failed attempt is not repeated at the next show.
        created_ = true;
        cardpage::Make(elements, animalUITemplate, elementHolder.Get(), ConfigWrapperAnimal::GetAllAnimals(),
                       "build menu: the animal page has no animal card template");
    }
    cardpage::Refresh(elements);
}

} // namespace game
