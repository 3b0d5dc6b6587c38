// A building that pays one reward, once, at its highest level; it cannot be picked up.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/WeakRef.h"
#include "objects/buildings/BuildingObject.h"

namespace engine {
class GameObject;
}

namespace game {

class SingleRewardBuilding final : public BuildingObject {
public:
    static constexpr float HIDE_DELAY = 0.1f;

    // Template values.
    engine::WeakRef<engine::GameObject> buttonCollect; // the rewards fly from it
    engine::AudioClipPtr collectClip;
    // The level that pays; set to the building's highest level at restore.
    int levelToReceiveReward = 1;

    void Init(engine::Vector2Int cell) override;
    void OnPressDown() override {}
    void OnPressUp() override {}
    void OpenFunctionPanel() override;
    void LevelUp() override;

    // Pays the reward and marks it taken; also the collect button's action. Once taken (or below the paying
    // level) it pays nothing, so a second press before the button hides changes nothing.
    void OnClickHarvest();
    bool IsCollected() const;

private:
    void UpdateButton();
};

} // namespace game
