// The wishing-tree game as the wishing building reaches it.
#pragma once

namespace game {

class IWishingTreePanel {
public:
    virtual ~IWishingTreePanel() = default;
    // Opens the game: the board, the clock and the plays the player has left.
    virtual void Show() = 0;
};

} // namespace game
