// The salvage panel as its building opens it.
#pragma once

#include <string>

namespace game {

class ISalvagePanel {
public:
    virtual ~ISalvagePanel() = default;
    // Opens the panel on that building.
    virtual void Init(const std::string& building) = 0;
};

} // namespace game
