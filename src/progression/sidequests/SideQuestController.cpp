// The pass panel opened last.
#include "progression/sidequests/SideQuestController.h"

#include "progression/sidequests/SideQuestPanel.h"

namespace game {

void SideQuestController::ScrollToNewest() {
    SideQuestPanel* panel = panelActive.Get();
    if (panel == nullptr || !panel->gameObject()->activeInHierarchy()) return;
    panel->StartScrollToNewest();
}

} // namespace game
