// The object follower's frame.
#include "progression/tutorial/FollowObjectTut.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

// While the target lives, its position plus the offset overwrites the content's own, so moves made
// elsewhere do not last.
void FollowObjectTut::LateUpdate() {
    const engine::GameObject* followed = target.Get();
    if (followed == nullptr) return;
    transform().SetPosition(followed->transform().position() + offset);
}

} // namespace game
