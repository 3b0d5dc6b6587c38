// Where a gem or energy shortfall sends the player: the HUD's paths, for the map objects that find one.
#pragma once

namespace game {

class IShortfallPaths {
public:
    virtual ~IShortfallPaths() = default;
    virtual void OnClickAddGem() = 0;
    virtual void OnClickAddEnergy() = 0;
};

} // namespace game
