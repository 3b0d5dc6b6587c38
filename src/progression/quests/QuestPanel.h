// The HUD list of the island's active main quests, and the hand that points at its top row. The rows
// themselves, their presentation queues and the quest events come with the quest list's own step. Scene
// service of the map scene: one live instance, reached through Instance().
#pragma once

#include "core/container/SceneService.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"

namespace game {

class QuestPanel : public SceneService<QuestPanel> {
public:
    static constexpr float HAND_SECONDS = 2.0f;

    // Scene data.
    engine::WeakRef<engine::GameObject> elementHolder; // parent of the rows; the first child is the top
    engine::WeakRef<engine::GameObject> hand;

    // Run time: the timer that hides the hand.
    engine::RoutineHandle handDelayDisappear;

    // With at least one active row: the hand moves onto the top row, shows, and hides HAND_SECONDS of real
    // time after the latest call. Whether it pointed: with no rows nothing happens.
    bool PointAtFirstQuest();

    void Start() override;
};

} // namespace game
