// The timed sales on the island's interface: the sale collection popup with its tabs and sale bodies.
#pragma once

namespace game {

// Registers the template "SaleCollectionPanel".
void RegisterSaleInterfaceTemplates();

} // namespace game
