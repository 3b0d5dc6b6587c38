// The building upgrade panel as the buildings open it.
#pragma once

#include <string>

namespace game {

class IUpgradePanel {
public:
    virtual ~IUpgradePanel() = default;
    virtual void Init(const std::string& buildingId, bool shouldPlayAnimation) = 0;
    // Whether the panel is shown (still so while it scales out).
    virtual bool IsOpen() const = 0;
};

} // namespace game
