// The crafting panel as its building opens it.
#pragma once

#include <string>

namespace game {

class ICraftingPanel {
public:
    virtual ~ICraftingPanel() = default;
    // Opens the panel on that building.
    virtual void Init(const std::string& building) = 0;
};

} // namespace game
