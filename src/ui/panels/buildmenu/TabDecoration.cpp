// The decoration page's cards.
#include "ui/panels/buildmenu/TabDecoration.h"

#include "data/tables/ConfigWrapperDecoration.h"
#include "ui/panels/buildmenu/CardPage.h"
#include "ui/panels/buildmenu/DecorationElement.h"
#include "ui/panels/buildmenu/UnlockOrder.h"

namespace game {

// Sorts the decoration rows by unlock level, makes their cards on the first enable and refreshes
// them on each one. Making, finding and refreshing are left to the shared cardpage helpers.
std::vector<DecorationData> TabDecoration::SortDataByUnlockLevel(const std::vector<DecorationData>& rows) {
    return SortByUnlockLevel(rows, [](const DecorationData& row) { return row.unlockLevel; });
}

DecorationElement* TabDecoration::FindElement(const std::string& id) const {
    return cardpage::Find(elements, id);
}

void TabDecoration::OnEnable() {
    if (!created_) {
        // Set before Make, so the sheet is sorted and the cards are made in one attempt only;
        // later shows keep that order.
        created_ = true;
        cardpage::Make(elements, decorationUITemplate, elementHolder.Get(),
                       SortDataByUnlockLevel(ConfigWrapperDecoration::GetAllDecorationData()),
                       "build menu: the decoration page has no decoration card template");
    }
    cardpage::Refresh(elements);
}

} // namespace game
