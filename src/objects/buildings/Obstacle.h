// A building that blocks the walkers' way until it is upgraded to `levelToNotBeObstacle`; each of its
// level-ups counts as a harvest of its id (or of its base building's, for a variant), and an optional hint
// shows while it can be upgraded.
#pragma once

#include "core/container/BusSubscription.h"
#include "engine/scene/WeakRef.h"
#include "objects/buildings/BuildingObject.h"

#include <string>

namespace engine {
class GameObject;
}

namespace game {

class Obstacle final : public BuildingObject {
public:
    // Template values.
    bool isBuildingVariant = false;
    std::string buildingBaseId; // the id a variant's clearing counts under
    int levelToNotBeObstacle = 1;
    int minLevelToShowUpgradeNoti = 1;
    engine::WeakRef<engine::GameObject> upgradeableNoti; // optional

    void Init(engine::Vector2Int cell) override;
    // Every cell of the footprint, not only the inner ones.
    void SubscribeObstacle() override { MapGridObject::SubscribeObstacle(); }
    void UnsubscribeObstacle() override { MapGridObject::UnsubscribeObstacle(); }
    void Handle(const Message& message) override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OpenFunctionPanel() override { OpenUpgradeOrRefuse(); }
    void LevelUp() override;
    // The quest and level refusals as usual; any other refusal is silent and stops the bounce at scale 1.
    void OnNotOpenFunctionPanel(int rejectId) override;

    // The id its clearing counts under.
    const std::string& ReportedId() const { return isBuildingVariant ? buildingBaseId : id; }

private:
    void UpdateHint();
    void SetHint(bool shown);

    BusSubscription hintMessages_{this,
                                  {ZelMessageType::OnCompleteQuest, ZelMessageType::OnLevelUp,
                                   ZelMessageType::OnCompleteTutorial, ZelMessageType::OnOpenTutorial}};
};

} // namespace game
