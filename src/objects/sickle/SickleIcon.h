// The sickle's icon: pressed and dragged off its resting place it follows the finger over the map and,
// on the first dragging frame and every 6th after, harvests the minerals under the finger; released, it
// flies back to its resting place. While dragged it blocks the camera and the tap routing.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

namespace engine {
class GameObject;
}

namespace game {

class Mineral;

class SickleIcon : public engine::Component {
public:
    static constexpr int SWEEP_EVERY = 6; // frames
    static constexpr double RETURN_SECONDS = 0.5;

    // Template data: an invisible picture that catches the finger while the icon rests.
    engine::WeakRef<engine::GameObject> invisibleRaycastImage;

    // Run time.
    bool isActive = false; // being dragged
    bool isMouseDown = false;
    int countDown = 0; // frames to the next sweep

    // The icon's pointer events: pressed on it, released on it, the pointer leaving it.
    void OnDown();
    void OnUpAsButton();
    void OnExit();

    // Whether a sweep takes the mineral now: an energy-cost mineral the player may harvest and whose
    // energy the player holds.
    static bool CanSweep(const Mineral& mineral);
    // Harvests every mineral the sweep takes under the pointer.
    static void Sweep();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void StopDragging();
};

} // namespace game
