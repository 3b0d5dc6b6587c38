// A skeleton drawn inside the interface: an interface graphic (its colour tints the skeleton) playing
// named animations on the tracks of its animation state.
#pragma once

#include "engine/animation/SkeletonPlayer.h"
#include "engine/ui/canvas/Graphic.h"

namespace engine {

class SkeletonGraphic : public Graphic, public SkeletonPlayer {
public:
    // Rebuilds the drawn mesh at once (after a skin change, before the next frame draws).
    void UpdateMesh() { ++meshBuilds_; }
    int meshBuilds() const { return meshBuilds_; }

    void Awake() override;
    void Update() override;

protected:
    void OnInitialized() override { UpdateMesh(); }

private:
    int meshBuilds_ = 0;
};

} // namespace engine
