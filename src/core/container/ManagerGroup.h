// Managers initialised in the same frame of the container's start-up.
#pragma once

#include "core/container/GameManager.h"

#include <memory>
#include <vector>

namespace game {

struct ManagerGroup {
    std::vector<std::shared_ptr<GameManager>> managers;
};

} // namespace game
