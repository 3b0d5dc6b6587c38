// The persistent manager that loads every design table, then applies the islands' remote override blocks.
#pragma once

#include "core/container/GameManager.h"
#include "data/tables/BaseConfigWrapper.h"

#include <memory>
#include <typeindex>
#include <vector>

namespace game {

class ConfigController : public GameManager {
public:
    // The tables to load, in order (scene data).
    std::vector<std::shared_ptr<BaseConfigWrapper>> configHolders;

    // Every table of the game, in the order they load.
    static std::vector<std::shared_ptr<BaseConfigWrapper>> AllConfigHolders();

    void Initialize() override;
    std::type_index GetManagerType() const override { return typeid(ConfigController); }

    // Applies "map_config_<id>" of every island but island 1, in ascending island order, to every table;
    // a block that is empty, "{}" or unreadable (logged) changes nothing.
    void UpdateRemoteConfigMap();
};

} // namespace game
