// The HUD shown and hidden whole, as the live-operation popups that cover it (the gem shop) ask for it.
#pragma once

namespace game {

class IHudVisibility {
public:
    virtual ~IHudVisibility() = default;
    // The whole HUD at once, without a fade and without changing whether its controls take taps.
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

} // namespace game
