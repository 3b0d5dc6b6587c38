// What the crafting, salvage and cooking buildings share: the clip their panels play, the slot bubbles and
// the canvas that holds them over the current skin, the once-per-second check of what they show, and the
// camera move and zoom that open their panels.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "objects/buildings/BuildingObject.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class HarvestTool;

class ProductionBuilding : public BuildingObject {
public:
    // Opening a panel: the camera travels to the building and zooms in, both over this long.
    static constexpr float CAMERA_SECONDS = 1.0f;
    static constexpr float PANEL_ZOOM = 5.0f;
    static constexpr double CHECK_SECONDS = 1.0;

    // Scene data.
    engine::AudioClipPtr craftingClip; // the panels play it when they start a job
    // One bubble per queue position, at least as many as a queue holds.
    std::vector<engine::WeakRef<HarvestTool>> listHarvest;
    engine::WeakRef<engine::GameObject> canvas; // holds the bubbles; optional
    // Whether any bound bubble still had time left at the last check.
    bool isCrafting = false;

protected:
    // Puts the canvas on the top centre of the current skin's touch shape (the nearest one up from the
    // first active skin), so the bubbles sit on the skin of the level shown.
    void PlaceBubbles();
    // Starts the check: once now, then after every second of real time while the building is active.
    void StartCheck();
    virtual void Check() = 0;
    // The camera to the scene object of the building's first sorting group (the building's own when it
    // has none), with `offset`, and the zoom.
    void MoveCameraToBuilding(engine::Vector3 offset);
    // "Working" or "Idle" on the current skin (nothing without one).
    void PlayWorkingOrIdle(bool working);

private:
    engine::Routine CheckLoop();
    engine::RoutineHandle check_;
};

} // namespace game
