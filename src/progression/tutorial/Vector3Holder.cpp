// The point holder's move of its own object.
#include "progression/tutorial/Vector3Holder.h"

#include "engine/scene/Transform.h"

namespace game {

void Vector3Holder::SetPosition() {
    transform().SetPosition(vector);
}

} // namespace game
