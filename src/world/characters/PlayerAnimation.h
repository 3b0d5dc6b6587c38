// The figure's animations; each is played by its name, which the figure's states carry exactly.
#pragma once

namespace game {

enum class PlayerAnimation : int {
    Chop = 0,
    Farm = 1,
    Idle = 2,
    Walk = 3,
    Touch = 4,
    Dig = 5,
    Eat = 6,
    IdleNotLoop = 7,
};

// "Chop", "Farm", "Idle", ...; "Idle" for a value outside the list.
constexpr const char* AnimationName(PlayerAnimation animation) {
    switch (animation) {
    case PlayerAnimation::Chop:
        return "Chop";
    case PlayerAnimation::Farm:
        return "Farm";
    case PlayerAnimation::Idle:
        return "Idle";
    case PlayerAnimation::Walk:
        return "Walk";
    case PlayerAnimation::Touch:
        return "Touch";
    case PlayerAnimation::Dig:
        return "Dig";
    case PlayerAnimation::Eat:
        return "Eat";
    case PlayerAnimation::IdleNotLoop:
        return "IdleNotLoop";
    }
    return "Idle";
}

} // namespace game
