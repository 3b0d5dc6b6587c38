// The loading circle.
#include "core/widgets/CircleLoading.h"

#include "core/widgets/Rotate.h"

namespace game {

void CircleLoading::Update() {
    Rotate::TurnClockwise(*this, DEGREES_PER_SECOND);
}

} // namespace game
