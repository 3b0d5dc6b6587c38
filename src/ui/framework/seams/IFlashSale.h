// The energy flash sale as a harvest refused for lack of energy offers it.
#pragma once

namespace game {

class IFlashSale {
public:
    virtual ~IFlashSale() = default;
    // Opens the offer when the player may see it now (see FlashSale).
    virtual void CheckSpawn() = 0;
};

} // namespace game
