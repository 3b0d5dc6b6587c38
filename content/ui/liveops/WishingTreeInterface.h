// The wishing-tree game's popup (its board of 24 cards, the clock, the plays, the time-out screen, the
// tutorial and the prize box) as scene data, and the start-up component of the map.
#pragma once

#include "ui/framework/PopupHooks.h"

namespace game {

// Registers the templates "WishingTreePanel" and "WishingTreeTutAnim".
void RegisterWishingTreeInterfaceTemplates();
// The popup holder's entry of the game.
PopupTemplate WishingTreePopupTemplate();
// The map's wishing-tree component, under the scene root.
void BuildWishingTreeController();

} // namespace game
