// A trigger cloud laid out on the island: it vanishes when its game event happens (a resource mined at a
// cell, a building or bridge reaching a level, a quest or tutorial completed, a player level reached),
// or at once when that happened before the island came up or the tutorials are skipped.
#pragma once

#include "core/container/IMessageHandle.h"
#include "core/container/ZelMessageType.h"
#include "engine/math/Vector2Int.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

#include <string>

namespace game {

class CloudDisappear : public engine::Component, public IMessageHandle {
public:
    // OnMiningResource, OnBuildHouse, OnCompleteQuest, OnLevelUp or OnCompleteTutorial.
    ZelMessageType eventToDisappear = ZelMessageType::OnMiningResource;
    std::string id;          // building, bridge ("br_..."), quest or tutorial id
    int value = 0;           // the level for OnBuildHouse and OnLevelUp
    engine::Vector2Int cell; // the resource cell for OnMiningResource

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Handle(const Message& message) override;

    bool subscribed() const { return subscribed_; }

private:
    engine::Routine StartRoutine();
    // Whether the event already happened.
    bool HasHappened() const;
    void Disappear();
    void Subscribe();
    void Unsubscribe();

    bool subscribed_ = false;
};

} // namespace game
