// The popup that offers one missing item for gems, as the minerals and chests open it.
#pragma once

#include <functional>
#include <string>

namespace game {

class IMissingItemPanel {
public:
    virtual ~IMissingItemPanel() = default;
    // `onClick` runs after a purchase; hides the popup when `amount` is 0 or less.
    virtual void Show(const std::string& itemId, int amount, std::function<void()> onClick) = 0;
};

} // namespace game
