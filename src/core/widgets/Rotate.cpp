// Spinners turn with game time, so a paused game freezes them.
#include "core/widgets/Rotate.h"

#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace game {

void Rotate::Update() {
    TurnClockwise(*this, DEGREES_PER_SECOND);
}

void Rotate::TurnClockwise(engine::Component& component, float degreesPerSecond) {
    // The transform's angle counts counter-clockwise; a turn about (0, 0, -1) lowers it.
    component.transform().localRotationZ -= degreesPerSecond * static_cast<float>(engine::Time::deltaTime());
}

} // namespace game
