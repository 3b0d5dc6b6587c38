// What a tutorial step's content is put together from: the helper whose actions the step's buttons and
// lists call, and the pointing hand that presses at one point and moves on to another.
#pragma once

#include "engine/math/Vector2.h"

#include <array>

namespace engine {
class GameObject;
}

namespace game {

class TutorialHelper;

namespace tutorialparts {

// The hand's picture, in reference pixels.
inline constexpr float HAND_SIZE = 72;

// The helper of `content`: camera targets given as objects are offset by `focusOffset`, and the camera
// moves and zooms over `moveSeconds`.
TutorialHelper* AddHelper(engine::GameObject* content, engine::Vector2 focusOffset = {},
                          float moveSeconds = 1);

// A hand under `parent` that presses at `press` and moves on to `release` (positions from the parent's
// centre), joined to the helper's hands; answers its two position holders, press first, so that content
// can keep them on a point of the island.
std::array<engine::GameObject*, 2> AddHand(TutorialHelper& helper, engine::GameObject* parent,
                                           engine::Vector2 press, engine::Vector2 release);

} // namespace tutorialparts
} // namespace game
