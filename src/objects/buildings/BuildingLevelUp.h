// The level-up of a building: one door for every way the player completes an upgrade (the upgrade panel's
// last delivery, from the inventory or paid with gems, and its reopening with every row delivered).
#pragma once

namespace game {

class BuildingObject;

class BuildingLevelUp {
public:
    // The level-up's notice (OnBuildHouse) goes out this long after it, once the upgrade panel has closed.
    static constexpr float NOTICE_DELAY = 0.48f;

    // One level up, in this order: the saved level raised and its deliveries cleared, the notice sent
    // after NOTICE_DELAY, the kind's own level-up (BuildingObject::LevelUp), the BuildHouse count set to
    // the new level, the save. False, with nothing done, when the building has no saved state.
    static bool Apply(BuildingObject& building);
};

} // namespace game
