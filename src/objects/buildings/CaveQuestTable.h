// The cave quest table: the building that holds the cave quest panel. It creates the panel when the scene
// starts (so the cave quests count from then on, opened or not), shows a red dot while a cave quest waits
// for its claim, and opens the panel once the player's level and its unlock quest allow it.
#pragma once

#include "core/container/BusSubscription.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "objects/buildings/BuildingObject.h"

#include <string>

namespace game {

class ICaveQuestPanel;

class CaveQuestTable final : public BuildingObject {
public:
    // Template values.
    std::string idQuest;                      // the main quest that counts opening the table
    int unlockLevel = 0;                      // the player level from which the table opens
    std::string unlockQuestId;                // the main quest that must be completed first (empty: none)
    engine::WeakRef<engine::GameObject> noti; // the red dot

    // Run time: the panel's root once created.
    engine::WeakRef<engine::GameObject> panel;

    void Start() override;
    void OnDestroy() override;
    void Init(engine::Vector2Int cell) override { BuildingObject::Init(cell); }
    // Every cell of the footprint, not only the inner ones.
    void SubscribeObstacle() override { MapGridObject::SubscribeObstacle(); }
    void UnsubscribeObstacle() override { MapGridObject::UnsubscribeObstacle(); }
    void Handle(const Message& message) override;
    void OpenFunctionPanel() override;

    // The player's level has reached `unlockLevel` and `unlockQuestId` is completed.
    bool CanUnlock() const;
    // The panel behind `panel`; none before it was created or once it is gone.
    ICaveQuestPanel* Panel() const;

private:
    void SetNoti(bool shown);

    BusSubscription caveMessages_{this,
                                  {ZelMessageType::OnDoneCaveQuest, ZelMessageType::OnCompleteCaveQuest}};
};

} // namespace game
