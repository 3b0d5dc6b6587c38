// The purchase overlay of the island scene, and the flying icons of a granted purchase.
#pragma once

namespace game {

// The overlay's canvas (above the popups, the dialogs and the tutorials) with its shade, headline and
// detail line, and the purchase icons' lookups: the shop's gems to the shop's gem icon, other goods to
// their HUD counters.
void BuildPurchaseInterface();

} // namespace game
