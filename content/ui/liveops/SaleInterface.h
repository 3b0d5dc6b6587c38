// The timed sales on the island's interface: the sale collection popup with its tabs and sale bodies, the
// energy flash sale, and the HUD's sale icon.
#pragma once

#include "ui/framework/PopupHooks.h"

namespace engine {
class GameObject;
}

namespace game {

// Registers the templates "SaleCollectionPanel" and "FlashSale".
void RegisterSaleInterfaceTemplates();
// The popup holder's entry of the flash sale.
PopupTemplate FlashSalePopupTemplate();
// The sale icon and its controller on the HUD's top bar.
void BuildSaleIcon(engine::GameObject* topBar);

} // namespace game
