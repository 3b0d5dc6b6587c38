// Base of the persistent managers: created with the splash scene's data, alive for the whole run.
#pragma once

#include <typeindex>

namespace game {

class GameManager {
public:
    virtual ~GameManager() = default;
    // Prepares the manager; the container calls it once per run, group by group.
    virtual void Initialize() = 0;
    // The type the manager is registered under: each manager answers its own class.
    virtual std::type_index GetManagerType() const = 0;
};

} // namespace game
