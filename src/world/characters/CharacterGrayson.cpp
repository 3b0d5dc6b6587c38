// The heading of the story character drawn facing the other way.
#include "world/characters/CharacterGrayson.h"

#include "engine/scene/GameObject.h"

namespace game {

void CharacterGrayson::ChangePose(engine::Vector3 direction) {
    const float directionY = DirectionY(direction);
    SetAnimatorFloat("DirectionY", directionY);
    const bool up = directionY > 0;
    const float scaleX = direction.x > 0 ? (up ? 1.0f : -1.0f) : (up ? -1.0f : 1.0f);
    if (engine::GameObject* figure = Figure()) figure->transform().localScale = {scaleX, 1, 1};
}

} // namespace game
