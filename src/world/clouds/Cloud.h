// One fog tile of the island: it finds its cell when it becomes active, shows exactly while its saved
// record is active, and plays its disappearing animation when it is cleared.
#pragma once

#include "engine/math/Vector2Int.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

#include <string>

namespace engine {
class Animator;
}

namespace game {

struct CloudState;

class Cloud : public engine::Component {
public:
    // How long the disappearing animation plays before the tile hides.
    static constexpr float kDisappearTime = 0.4f;

    std::string id;
    engine::WeakRef<engine::Animator> animator; // plays "Disappear"; off while the tile rests

    engine::Vector2Int CellPos() const { return cell_; }
    // The record of the current island at `position`, created active when missing.
    static CloudState* SubscribeCloudState(const std::string& cloudId, engine::Vector2Int position);

    void OnEnable() override;
    // Clears the tile: its record goes inactive, it plays "Disappear" and hides 0.4 s later. The caller
    // saves.
    void Deactivate();

private:
    engine::Vector2Int cell_;
};

} // namespace game
