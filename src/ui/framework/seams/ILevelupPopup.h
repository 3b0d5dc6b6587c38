// The level-up popup as the dialogs see it: whether it is open, and the one action it runs when it
// closes. A dialog asked while it is open waits there.
#pragma once

#include <functional>

namespace game {

class ILevelupPopup {
public:
    virtual ~ILevelupPopup() = default;
    // The popup exists and is shown.
    virtual bool IsShown() const = 0;
    // Replaces the action run when the popup closes.
    virtual void SetOnClose(std::function<void()> onClose) = 0;
};

} // namespace game
