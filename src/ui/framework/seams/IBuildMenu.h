// The build menu as the offers above the map open it on a tab.
#pragma once

namespace game {

class IBuildMenu {
public:
    virtual ~IBuildMenu() = default;
    // Opens the menu on the tab (the build menu's numbering: 2 is energy).
    virtual void ShowTab(int tab) = 0;
};

} // namespace game
