// The salvage panel as its building and the building's bubbles reach it.
#pragma once

#include "data/records/saved/CountObject.h"

#include <string>
#include <vector>

namespace game {

class ISalvagePanel {
public:
    virtual ~ISalvagePanel() = default;
    // Opens the panel on that building.
    virtual void Init(const std::string& building) = 0;
    // A result collected on the map: the camera goes to the salvage building, whose panel opens only to
    // show the drawn set in its reward box.
    virtual void EarnRewardOutside(const std::vector<CountObject>& rewards) = 0;
};

} // namespace game
